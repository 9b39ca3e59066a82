#pragma once

#include <cstdint>
#include <memory>

// Stand-in for the system's internet library as the framework's internet session uses it: a
// session, the connected state, opening a URL and reading what it answers. Built on libcurl,
// loaded at run time ("libcurl.so.4"): without it the library is not ready and nothing connects.
// Only http and https are spoken, redirects included; a server that stays silent is given up
// after the session's timeouts.
namespace wininet {

// The connected state's off-line flag.
constexpr uint32_t kOffline = 0x20;
// Opening without any user interface (the only way this stand-in opens).
constexpr uint32_t kNoUi = 0x200;

class Request;

class Library {
public:
  Library();
  ~Library();
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  // True when libcurl was loaded and every entry point found.
  bool isReady() const { return m_ready; }

  // A session handle (never null while ready), with the agent name sent to servers.
  void* openSession(const char* agent);
  void closeSession(void* session);
  // The connected-state flags: kOffline when no network interface but loopback is up.
  bool getConnectedState(uint32_t& flags) const;

  // Opens url on the session and waits until the answer's headers have come (or the transfer
  // ended or failed); null when the URL cannot be opened: not http or https, no server, a
  // timeout. The request is owned by the caller until closeRequest.
  Request* openUrl(void* session, const char* url, uint32_t flags);
  // The answer's status code (0 when none came).
  long statusOf(const Request* request) const;
  // Reads up to size bytes; false when the transfer failed (a broken connection, a timeout).
  // read 0 with true: the resource has ended.
  bool readFile(Request* request, void* buffer, uint32_t size, uint32_t& read);
  void closeRequest(Request* request);

  // Timeouts of the sessions opened afterwards: connecting, and the longest wait for any byte.
  void setTimeouts(long connectSeconds, long silenceSeconds);

  // The entry points of the loaded library (defined where they are used).
  struct Api;

private:
  std::unique_ptr<Api> m_api;
  bool m_ready = false;
  long m_connectSeconds = 30;
  long m_silenceSeconds = 60;
};

}  // namespace wininet
