#include "framework/widgets/FThreadWx.h"

#include "framework/foundation/FThread.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

std::mutex s_runningMutex;
std::condition_variable s_runningEnded;
int s_running = 0;
// The system ids of the threads that ran: the toolkit still runs its own clean-up on a thread
// after deleting the peer, so the wait goes on until the system thread itself is gone.
std::vector<pid_t> s_systemThreads;

bool systemThreadExists(pid_t id) {
  struct stat info;
  return stat(("/proc/self/task/" + std::to_string(id)).c_str(), &info) == 0;
}

}  // namespace

FThreadWx::~FThreadWx() {
  if (!m_counted) return;
  std::lock_guard<std::mutex> lock(s_runningMutex);
  if (--s_running == 0) s_runningEnded.notify_all();
}

void FThreadWx::countAsRunning() {
  if (m_counted) return;
  m_counted = true;
  std::lock_guard<std::mutex> lock(s_runningMutex);
  ++s_running;
}

bool FThreadWx::waitForRunningPeers(int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  std::unique_lock<std::mutex> lock(s_runningMutex);
  if (!s_runningEnded.wait_until(lock, deadline, [] { return s_running == 0; })) return false;
  for (pid_t id : s_systemThreads)
    while (systemThreadExists(id)) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  s_systemThreads.clear();
  return true;
}

wxThread::ExitCode FThreadWx::Entry() {
  {
    std::lock_guard<std::mutex> lock(s_runningMutex);
    s_systemThreads.push_back(gettid());
  }
  m_thread->run();
  return nullptr;
}

void FThreadWx::OnExit() {
  std::lock_guard<std::mutex> lock(m_link->mutex);
  if (m_link->peer == this) m_link->peer = nullptr;
}
