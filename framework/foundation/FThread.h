#pragma once

#include "core/MultiRefObject.h"

#include <memory>
#include <mutex>

class FThreadWx;

// What a thread and its peer share: the peer clears it as its system thread ends, so the thread
// never reaches a peer that deleted itself.
struct FThreadLink {
  std::mutex mutex;
  FThreadWx* peer = nullptr;
};

// A worker thread: the derived class supplies the work, which runs on a detached toolkit thread
// (the peer) made by build and run by start. The peer deletes itself when the work returns. The
// object must outlive its work; the framework takes no lock for what the work shares. Built and
// started once.
class FThread : public virtual MultiRefObject {
public:
  FThread() = default;
  FThread(const FThread&) = delete;
  FThread& operator=(const FThread&) = delete;

  // Makes the peer; it does not run yet. A peer built before and never started is deleted
  // first.
  virtual void build();
  // Makes the peer's system thread (default stack size) and runs it; nothing before build, or
  // a second time. A thread that cannot be made leaves no peer.
  virtual void start();
  // The work, on the new thread.
  virtual void run() = 0;
  // 0 to 100; 50 (the toolkit's default) while there is no peer.
  virtual int getPriority() const;
  // Ignored while there is no peer.
  virtual void setPriority(int priority);

  bool isStarted() const { return m_started; }
  // False once the work has ended (or before build).
  bool hasPeer() const;

protected:
  // An unstarted peer is deleted with the object.
  ~FThread() override;

private:
  std::shared_ptr<FThreadLink> m_link = std::make_shared<FThreadLink>();
  bool m_started = false;
};
