#include "framework/foundation/FThread.h"

#include "framework/widgets/FThreadWx.h"

FThread::~FThread() {
  std::lock_guard<std::mutex> lock(m_link->mutex);
  // A detached thread that never ran is deleted by its owner; a running one deletes itself.
  if (m_link->peer && !m_started) delete m_link->peer;
  m_link->peer = nullptr;
}

void FThread::build() {
  std::lock_guard<std::mutex> lock(m_link->mutex);
  if (m_link->peer && !m_started) delete m_link->peer;
  m_started = false;
  // The system thread is made by start: a toolkit thread made and never run cannot be ended.
  m_link->peer = new FThreadWx(this, m_link);
}

void FThread::start() {
  std::lock_guard<std::mutex> lock(m_link->mutex);
  if (!m_link->peer || m_started) return;
  FThreadWx* peer = m_link->peer;
  peer->countAsRunning();
  m_started = peer->Create() == wxTHREAD_NO_ERROR && peer->Run() == wxTHREAD_NO_ERROR;
  if (!m_started) {
    delete peer;
    m_link->peer = nullptr;
  }
}

int FThread::getPriority() const {
  std::lock_guard<std::mutex> lock(m_link->mutex);
  return m_link->peer ? static_cast<int>(m_link->peer->GetPriority()) : 50;
}

void FThread::setPriority(int priority) {
  std::lock_guard<std::mutex> lock(m_link->mutex);
  if (m_link->peer) m_link->peer->SetPriority(static_cast<unsigned int>(priority));
}

bool FThread::hasPeer() const {
  std::lock_guard<std::mutex> lock(m_link->mutex);
  return m_link->peer != nullptr;
}
