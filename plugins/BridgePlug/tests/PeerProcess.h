#pragma once

#include <functional>
#include <utility>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

// Another process playing the far side step by step, ending as a crash would: each step runs
// when the test asks for it (runStep gives its result), and after the last one finish() lets the
// process exit at once, without any clean-up of what it held.
class PeerProcess {
public:
  explicit PeerProcess(std::vector<std::function<bool()>> steps) {
    if (pipe(m_toChild) != 0 || pipe(m_toParent) != 0) return;
    m_child = fork();
    if (m_child != 0) return;
    char go;
    for (auto& step : steps) {
      if (read(m_toChild[0], &go, 1) != 1) _exit(1);
      const char result = step() ? 'y' : 'n';
      if (write(m_toParent[1], &result, 1) != 1) _exit(1);
    }
    (void)!read(m_toChild[0], &go, 1);
    _exit(0);
  }
  ~PeerProcess() {
    finish();
    for (int fd : {m_toChild[0], m_toChild[1], m_toParent[0], m_toParent[1]})
      if (fd >= 0) close(fd);
  }
  PeerProcess(const PeerProcess&) = delete;
  PeerProcess& operator=(const PeerProcess&) = delete;

  // Runs the next step; its result (false when the process is not there).
  bool runStep() {
    char result = 0;
    return m_child > 0 && write(m_toChild[1], "g", 1) == 1 && read(m_toParent[0], &result, 1) == 1 &&
           result == 'y';
  }
  // Lets the process end and waits for it.
  void finish() {
    if (m_child <= 0) return;
    (void)!write(m_toChild[1], "g", 1);
    int status = 0;
    waitpid(m_child, &status, 0);
    m_child = -1;
  }

private:
  int m_toChild[2] = {-1, -1};
  int m_toParent[2] = {-1, -1};
  pid_t m_child = -1;
};
