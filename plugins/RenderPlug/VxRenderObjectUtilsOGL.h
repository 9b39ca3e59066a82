#pragma once

#include <cstdint>

class VxDisplayPrimitive;
class VxRenderObjectSegment;

// The layer between a drawer and the GPU. A display primitive's arrays are drawn from one of
// three caches, chosen afresh at every use (getCacheMode):
//   1  buffer objects, one per array kind, made at the first draw from the host copy, which is
//      then dropped: the buffer holds the only copy, so every release reads it back first
//      (unless the primitive is stale, that is rebuilt from scratch since);
//   2  display lists, entry e of the primitive's list cache, 8 slots (0-3 plain normals, 4-7
//      reversed normals);
//   0  plain client arrays.
// Buffer objects and display lists belong to the primitive; a drawer keeps copies of the ids.
//
// VxRenderObjectUtilsOGL is the mix-in of the drawers that bind a primitive's arrays; the static
// operations are the cache management the renderer's cache-clearing operations forward to. All
// need the view's OpenGL context current; a null primitive does nothing.
class VxRenderObjectUtilsOGL {
public:
  VxRenderObjectUtilsOGL();
  virtual ~VxRenderObjectUtilsOGL();

  // Bind one array for the next draw. noCreate: use existing buffers, make none (animated).
  virtual void bindIndexBuffer(VxDisplayPrimitive* primitive, bool noCreate);
  virtual void bindLowResIndexBuffer(VxDisplayPrimitive* primitive, bool noCreate);
  virtual void bindVertexArray(VxDisplayPrimitive* primitive, bool noCreate);
  virtual void bindUVArray(VxDisplayPrimitive* primitive, bool noCreate);
  // reversed: the negated normals, with front faces culled while back faces are hidden.
  virtual void bindNormalArray(VxDisplayPrimitive* primitive, bool enable, bool reversed,
                               bool noCreate);

  // The address for the array-pointer call: the host data, or 0 (offset 0 of the buffer object
  // now bound). Makes the buffer when allowed. Null for a kind above 5 or without data.
  const void* bindOrCreateBuffer(VxDisplayPrimitive* primitive, bool noCreate, int kind,
                                 int32_t& id);
  // Undoes the bindings of a draw: buffer 0 where one was bound, the client arrays disabled.
  void unbindArrays();

  // The segment drawers' cached drawing of entry 0, slot: in cache mode 2 a compiled list is
  // replayed, or (not animated) the segments are compiled and executed at once; otherwise the
  // segments are drawn plainly.
  static void drawSegmentsCached(VxRenderObjectSegment& segment, VxDisplayPrimitive* primitive,
                                 int slot, bool animated);

  bool usesBuffers() const { return m_useBuffers; }
  int32_t getBufferId(int kind) const { return m_ids[kind]; }

  // 1 when buffer objects are enabled, else 2 when display lists are, else 0.
  static int getCacheMode();
  // Whether the OpenGL implementation offers buffer objects; set when a driver is first bound.
  static bool isVBOSupported() { return s_vboSupported; }
  static void setVBOSupported(bool on) { s_vboSupported = on; }

  // glBufferSubData with its four arguments: the patch call-back of the primitives.
  static void uploadSubData(int target, int offset, int size, const void* data);

  // Reads the buffer back into the host copy (unless stale), then deletes it. A buffer that
  // cannot be mapped is kept, so no data is lost; false then.
  static bool releaseBuffer(VxDisplayPrimitive* primitive, int kind);
  static void releaseAllBuffers(VxDisplayPrimitive* primitive);
  static void releaseNormalBuffer(VxDisplayPrimitive* primitive);
  static void releaseReversedNormalBuffer(VxDisplayPrimitive* primitive);

  // Display lists of (entry, slot). An entry outside the primitive's list cache has no list:
  // callDisplayList and beginDisplayList give false and do nothing.
  static bool callDisplayList(VxDisplayPrimitive* primitive, int entry, int slot);
  // Starts compiling (GL_COMPILE_AND_EXECUTE) a new list into (entry, slot); when it gives true
  // the caller draws and calls glEndList.
  static bool beginDisplayList(VxDisplayPrimitive* primitive, int entry, int slot);
  static void deleteDisplayList(VxDisplayPrimitive* primitive, int entry, int slot);
  static void deleteAllDisplayLists(VxDisplayPrimitive* primitive);

  // Brings the primitive's caches in line with mode and refreshes a drawer's flag and ids.
  static void validatePrimitiveCaches(VxDisplayPrimitive* primitive, int mode, bool& useBuffers,
                                      int32_t* ids);

  static void clearAllCaches(VxDisplayPrimitive* primitive);
  static void clearCachesWithReversedNormals(VxDisplayPrimitive* primitive);
  static void clearCachesWithoutReversedNormals(VxDisplayPrimitive* primitive);

protected:
  bool m_useBuffers = false;
  int32_t m_ids[6] = {-1, -1, -1, -1, -1, -1};

private:
  // Binds the array of kind and enables the client state; false (state disabled) when there is
  // nothing to point at.
  bool enableArray(VxDisplayPrimitive* primitive, bool noCreate, int kind, unsigned state,
                   const void*& address);
  static void deleteDisplayListSlots(VxDisplayPrimitive* primitive, int firstSlot, int endSlot);

  static bool s_vboSupported;
};
