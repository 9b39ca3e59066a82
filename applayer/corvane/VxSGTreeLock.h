#pragma once

#include <cstdint>

// A scoped lock on the trees of the scene graphs, taken while the render objects are rebuilt
// from them. Locks nest (one process-wide count, main thread only). A scene change made while a
// lock is held is noted; when the outermost lock is released after such a change, the call-back
// of that lock runs once with its data, so that what changed meanwhile is shown too. A call-back
// that changes the scene again is not called back a second time from within itself.
class VxSGTreeLock {
public:
  using Callback = void (*)(void* data);

  VxSGTreeLock(Callback callback, void* data);
  ~VxSGTreeLock();
  VxSGTreeLock(const VxSGTreeLock&) = delete;
  VxSGTreeLock& operator=(const VxSGTreeLock&) = delete;

  static bool isLocked() { return s_depth > 0; }
  // Called by the scene graphs at every change that the render objects show.
  static void noteModified() {
    if (s_depth > 0) s_modified = true;
  }

private:
  Callback m_callback;
  void* m_data;

  static int32_t s_depth;
  static bool s_modified;
  static bool s_inCallback;
};
