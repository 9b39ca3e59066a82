#pragma once

#include <wx/thread.h>

#include <memory>

class FThread;
struct FThreadLink;

// The detached toolkit thread of an FThread: its entry runs the thread's work. The toolkit
// deletes it when the work returns; just before, it clears the link, so the thread then has no
// peer.
class FThreadWx : public wxThread {
public:
  FThreadWx(FThread* thread, std::shared_ptr<FThreadLink> link)
      : wxThread(wxTHREAD_DETACHED), m_thread(thread), m_link(std::move(link)) {}
  ~FThreadWx() override;

  // Counts this peer as running until the toolkit deletes it; called just before it is run.
  void countAsRunning();
  // Waits until the toolkit has deleted every peer that ran, at most timeoutMs milliseconds;
  // true when none is left. The toolkit must not be shut down before: a detached thread that is
  // still ending then reaches the toolkit's freed thread bookkeeping.
  static bool waitForRunningPeers(int timeoutMs);

protected:
  ExitCode Entry() override;
  void OnExit() override;

private:
  FThread* m_thread;
  std::shared_ptr<FThreadLink> m_link;
  bool m_counted = false;
};
