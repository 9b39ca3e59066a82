#pragma once

#include "core/MultiRefObject.h"

#include <wx/string.h>

#include <cstdint>
#include <memory>

class wxFile;

namespace wininet {
class Library;
class Request;
}  // namespace wininet

// Reading a file from a URL: whether the computer is on line, and the resource behind a URL
// into an open file. Nothing in the framework makes a session; the application library does.
class FInternetSession : public virtual MultiRefObject {
public:
  explicit FInternetSession(const wxString& name) : m_name(name) {}
  ~FInternetSession() override = default;

  virtual bool hasInternetConnection() = 0;
  // Appends the resource to file, which must be open for writing. True only when the whole
  // resource arrived with a status below 400; otherwise the file is left as it was.
  virtual bool downloadFile(const wxString& url, wxFile& file) = 0;

  const wxString& getName() const { return m_name; }

private:
  wxString m_name;  // kept, never read: servers always see the agent name "Ondrova"
};

// The loader of the internet library: ready when the library and its entry points were found.
// The names follow the system library's 8-bit entry points.
class TWininet {
public:
  TWininet();
  ~TWininet();
  TWininet(const TWininet&) = delete;
  TWininet& operator=(const TWininet&) = delete;

  bool IsWininetDllReady() const;
  // A session with the agent name "Ondrova"; null when not ready.
  void* InternetOpenW();
  void InternetCloseHandle(void* handle);
  // True when the state can be read and lacks the off-line flag.
  bool HasInternetConnection();
  // The URL opened without user interface; null when not ready or it cannot be opened.
  wininet::Request* InternetOpenUrlW(void* session, const char* url);
  // The status code of the answer (0 when none).
  long HttpStatus(const wininet::Request* request);
  // 0 when the read failed or the library is not ready.
  int InternetReadFile(wininet::Request* request, void* buffer, uint32_t size, uint32_t* read);
  void InternetCloseUrl(wininet::Request* request);

  // The library itself, for its timeouts.
  wininet::Library* getLibrary() { return m_module.get(); }

private:
  std::unique_ptr<wininet::Library> m_module;
};

// The session over the internet library, loaded at run time: without it there is no connection
// and nothing downloads.
class FInternetSessionWin : public FInternetSession {
public:
  explicit FInternetSessionWin(const wxString& name);
  ~FInternetSessionWin() override;

  bool hasInternetConnection() override;
  bool downloadFile(const wxString& url, wxFile& file) override;

  // Connecting and the longest silence of a server, in seconds, for the downloads to come.
  void setTimeouts(long connectSeconds, long silenceSeconds);

  // The size of one read: 0x7F00 bytes.
  static constexpr uint32_t kReadSize = 32512;

private:
  void* m_session = nullptr;
  std::unique_ptr<TWininet> m_library;
};
