#include "framework/widgets/FThreadWx.h"

#include "framework/foundation/FThread.h"

wxThread::ExitCode FThreadWx::Entry() {
  m_thread->run();
  return nullptr;
}

void FThreadWx::OnExit() {
  std::lock_guard<std::mutex> lock(m_link->mutex);
  if (m_link->peer == this) m_link->peer = nullptr;
}
