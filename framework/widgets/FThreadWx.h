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

protected:
  ExitCode Entry() override;
  void OnExit() override;

private:
  FThread* m_thread;
  std::shared_ptr<FThreadLink> m_link;
};
