/*
 * Downloads the resource behind a URL into an open file, through an internet library that may be
 * absent. TWininet forwards its calls to the library only while that is ready, and otherwise
 * answers null, 0 or false. FInternetSessionWin opens one session handle when constructed, uses it
 * for its downloads and closes it when destroyed.
 */
#include "framework/widgets/FInternetSession.h"

#include "framework/foundation/MessageFunctions.h"
#include "kernel/KMessageServer.h"
#include "platform/wininet/Wininet.h"

#include <wx/file.h>

#include <stdexcept>
#include <unistd.h>
#include <vector>

TWininet::TWininet() : m_module(std::make_unique<wininet::Library>()) {}
TWininet::~TWininet() = default;

bool TWininet::IsWininetDllReady() const { return m_module && m_module->isReady(); }

void* TWininet::InternetOpenW() {
  return IsWininetDllReady() ? m_module->openSession("Ondrova") : nullptr;
}

void TWininet::InternetCloseHandle(void* handle) {
  if (IsWininetDllReady()) m_module->closeSession(handle);
}

bool TWininet::HasInternetConnection() {
  uint32_t flags = 0;
  // The flags are tested only after the call has succeeded, so their initial 0 is not taken for a
  // connection.
  return IsWininetDllReady() && m_module->getConnectedState(flags) &&
         (flags & wininet::kOffline) == 0;
}

wininet::Request* TWininet::InternetOpenUrlW(void* session, const char* url) {
  return IsWininetDllReady() ? m_module->openUrl(session, url, wininet::kNoUi) : nullptr;
}

long TWininet::HttpStatus(const wininet::Request* request) {
  return IsWininetDllReady() ? m_module->statusOf(request) : 0;
}

int TWininet::InternetReadFile(wininet::Request* request, void* buffer, uint32_t size,
                               uint32_t* read) {
  // The local count lets callers pass a null read, and gives them 0 when the library is not ready.
  uint32_t n = 0;
  const bool ok = IsWininetDllReady() && m_module->readFile(request, buffer, size, n);
  if (read) *read = n;
  return ok ? 1 : 0;
}

void TWininet::InternetCloseUrl(wininet::Request* request) {
  if (IsWininetDllReady()) m_module->closeRequest(request);
}

FInternetSessionWin::FInternetSessionWin(const wxString& name) : FInternetSession(name) {
  // A failure to load is logged and not passed on: the object stays usable, but without a session
  // its downloads return false.
  try {
    m_library = std::make_unique<TWininet>();
    if (m_library->IsWininetDllReady()) m_session = m_library->InternetOpenW();
  } catch (const std::exception& e) {
    KMessageServer::displayLogException(e);
    printLog(L"Caught exception when trying to initialize the internet dll");
    m_session = nullptr;
  }
}

FInternetSessionWin::~FInternetSessionWin() {
  // The handle is closed here because m_library is destroyed only after this body has run.
  if (m_library && m_library->IsWininetDllReady()) m_library->InternetCloseHandle(m_session);
}

void FInternetSessionWin::setTimeouts(long connectSeconds, long silenceSeconds) {
  if (m_library && m_library->getLibrary()) m_library->getLibrary()->setTimeouts(connectSeconds, silenceSeconds);
  // The session keeps the timeouts it was opened with: open it again with the new ones.
  if (m_library && m_library->IsWininetDllReady()) {
    // This closes the handle that downloads use, so none may be running during the call.
    m_library->InternetCloseHandle(m_session);
    m_session = m_library->InternetOpenW();
  }
}

bool FInternetSessionWin::hasInternetConnection() {
  return m_session && m_library && m_library->HasInternetConnection();
}

bool FInternetSessionWin::downloadFile(const wxString& url, wxFile& file) {
  if (!m_session || !m_library) return false;
  // ToAscii replaces characters outside ASCII, so such characters must already be percent-encoded
  // in the URL.
  const wxCharBuffer ascii = url.ToAscii();
  wininet::Request* request =
      m_library->IsWininetDllReady() ? m_library->InternetOpenUrlW(m_session, ascii.data()) : nullptr;
  if (!request) {
    printLog(L"invalid url Handle");
    return false;
  }
  // An error page is no resource: a status of 400 or more leaves the file untouched.
  if (m_library->HttpStatus(request) >= 400) {
    m_library->InternetCloseUrl(request);
    return false;
  }
  // The starting offset is where a failed transfer is cut back to. If it cannot be read, nothing
  // is transferred.
  const wxFileOffset start = file.Tell();
  std::vector<char> buffer(kReadSize, 0);
  bool whole = start != wxInvalidOffset;
  while (whole && m_library->IsWininetDllReady()) {
    uint32_t read = 0;
    if (!m_library->InternetReadFile(request, buffer.data(), kReadSize, &read)) {
      whole = false;
      break;
    }
    // A successful read of 0 bytes marks the end. With full reads, 80000 bytes arrive as 32512,
    // 32512 and 14976, then 0; an empty resource counts as whole.
    if (read == 0) break;
    // A short write, as on a full disk, makes the whole download fail.
    if (file.Write(buffer.data(), read) != read) whole = false;
  }
  m_library->InternetCloseUrl(request);
  if (!whole && start != wxInvalidOffset) {
    // A broken transfer leaves no half of a resource behind.
    if (::ftruncate(file.fd(), start) == 0) file.Seek(start);
  }
  return whole;
}
