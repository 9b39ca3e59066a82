/*
 * Fetches http and https resources through a libcurl found at run time, with blocking calls on top
 * of its multi interface. The constructor resolves the entry points and sets m_ready, which guards
 * their later use. openUrl copies the session's settings into a new Request, then drive pumps the
 * transfer until receiveBody stores the first bytes or the transfer ends. readFile hands out the
 * stored bytes and drives again when none are left; closeRequest releases the libcurl handles
 * together with the Request.
 */
#include "platform/wininet/Wininet.h"

#include <curl/curl.h>
#include <dlfcn.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

namespace wininet {

// The libcurl entry points, looked up in the library loaded at run time.
struct Library::Api {
  void* handle = nullptr;
  CURLcode (*globalInit)(long) = nullptr;
  CURL* (*easyInit)() = nullptr;
  CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
  CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
  void (*easyCleanup)(CURL*) = nullptr;
  CURLM* (*multiInit)() = nullptr;
  CURLMcode (*multiAdd)(CURLM*, CURL*) = nullptr;
  CURLMcode (*multiRemove)(CURLM*, CURL*) = nullptr;
  CURLMcode (*multiPerform)(CURLM*, int*) = nullptr;
  CURLMcode (*multiPoll)(CURLM*, curl_waitfd*, unsigned int, int, int*) = nullptr;
  CURLMsg* (*multiInfoRead)(CURLM*, int*) = nullptr;
  CURLMcode (*multiCleanup)(CURLM*) = nullptr;

  // Looks up one symbol and casts it to the slot's own type; a missing symbol gives false, which
  // ends the && chain in the constructor.
  template <typename T>
  bool find(T& slot, const char* name) {
    slot = reinterpret_cast<T>(dlsym(handle, name));
    return slot != nullptr;
  }
};

// One open URL: the transfer, the bytes received and not yet read, and how it ended.
class Request {
public:
  CURL* easy = nullptr;
  CURLM* multi = nullptr;
  std::string agent;
  std::vector<char> pending;
  // Bytes before this offset are already handed out. It never passes pending.size(), so the
  // subtraction in readFile cannot wrap.
  size_t readPosition = 0;
  // Set by the first body bytes, not by header lines, so the headers of a redirect do not end the
  // wait in openUrl.
  bool headersDone = false;
  bool done = false;
  bool failed = false;
};

struct Session {
  std::string agent;
  long connectSeconds = 30;
  long silenceSeconds = 60;
};

namespace {

// libcurl aborts the transfer when the count returned differs from the count given, so the whole
// block is stored, however small the reader's buffer is.
size_t receiveBody(char* data, size_t size, size_t count, void* user) {
  auto* request = static_cast<Request*>(user);
  request->headersDone = true;
  request->pending.insert(request->pending.end(), data, data + size * count);
  return size * count;
}

// Header lines are dropped, yet their full length must be returned or libcurl would abort.
size_t receiveHeader(char*, size_t size, size_t count, void*) { return size * count; }

bool isHttpUrl(const char* url) {
  std::string lower(url);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}

}  // namespace

Library::Library() : m_api(std::make_unique<Api>()) {
  Api& a = *m_api;
  a.handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
  if (!a.handle) return;
  m_ready = a.find(a.globalInit, "curl_global_init") && a.find(a.easyInit, "curl_easy_init") &&
            a.find(a.easySetopt, "curl_easy_setopt") && a.find(a.easyGetinfo, "curl_easy_getinfo") &&
            a.find(a.easyCleanup, "curl_easy_cleanup") && a.find(a.multiInit, "curl_multi_init") &&
            a.find(a.multiAdd, "curl_multi_add_handle") &&
            a.find(a.multiRemove, "curl_multi_remove_handle") &&
            a.find(a.multiPerform, "curl_multi_perform") && a.find(a.multiPoll, "curl_multi_poll") &&
            a.find(a.multiInfoRead, "curl_multi_info_read") &&
            a.find(a.multiCleanup, "curl_multi_cleanup");
  // The global set-up has to succeed before any handle is created.
  if (m_ready) m_ready = a.globalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  if (!m_ready) {
    // Once the library is closed the slots point into unmapped code, so the table is reset with
    // it.
    dlclose(a.handle);
    *m_api = Api();
  }
}

// libcurl's global state stays: curl_global_cleanup is not safe while another user of the
// library in the process (the toolkit's, say) still works with it, so the library stays loaded.
Library::~Library() = default;

void* Library::openSession(const char* agent) {
  if (!m_ready) return nullptr;
  auto* session = new Session;
  session->agent = agent ? agent : "";
  session->connectSeconds = m_connectSeconds;
  session->silenceSeconds = m_silenceSeconds;
  return session;
}

// The cast gives delete the real type, so the agent string is destroyed too; null is allowed.
void Library::closeSession(void* session) { delete static_cast<Session*>(session); }

void Library::setTimeouts(long connectSeconds, long silenceSeconds) {
  // At least 1, because libcurl reads 0 as its default connect timeout and as no low-speed check
  // at all.
  m_connectSeconds = std::max(1L, connectSeconds);
  m_silenceSeconds = std::max(1L, silenceSeconds);
}

bool Library::getConnectedState(uint32_t& flags) const {
  if (!m_ready) return false;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool online = false;
  // An entry may come without an address, hence the null test. One interface that is up and not
  // loopback is enough.
  for (ifaddrs* i = list; i; i = i->ifa_next)
    if (i->ifa_addr && (i->ifa_flags & IFF_UP) && !(i->ifa_flags & IFF_LOOPBACK)) online = true;
  freeifaddrs(list);
  flags = online ? 0x01 : kOffline;
  return true;
}

namespace {

// Runs the transfer until until() holds, the transfer ends, or it fails; one wait at most a
// second at a time, so that libcurl's own timeouts bound the whole.
template <typename Until>
void drive(Library::Api& api, Request& r, Until until) {
  // until() is tested first, so a call whose bytes are already stored returns without touching the
  // network.
  while (!r.done && !until()) {
    int running = 0;
    if (api.multiPerform(r.multi, &running) != CURLM_OK) {
      r.failed = r.done = true;
      break;
    }
    int queued = 0;
    // The multi handle carries a single transfer, so a DONE message is always about this one.
    while (CURLMsg* m = api.multiInfoRead(r.multi, &queued))
      if (m->msg == CURLMSG_DONE) {
        r.done = true;
        r.failed = m->data.result != CURLE_OK;
      }
    // Tested again before the wait: bytes that multiPerform has just delivered should not sit
    // through a poll.
    if (r.done || until()) break;
    // Nothing runs and no result was queued: without this exit the loop would go on polling.
    if (running == 0) {
      r.done = true;
      break;
    }
    api.multiPoll(r.multi, nullptr, 0, 1000, nullptr);
  }
}

}  // namespace

Request* Library::openUrl(void* sessionHandle, const char* url, uint32_t) {
  auto* session = static_cast<Session*>(sessionHandle);
  if (!m_ready || !session || !url || !isHttpUrl(url)) return nullptr;
  Api& a = *m_api;
  auto* r = new Request;
  r->easy = a.easyInit();
  r->multi = a.multiInit();
  if (!r->easy || !r->multi) {
    // closeRequest copes with a half-built request, where one of the handles is null.
    closeRequest(r);
    return nullptr;
  }
  // The request has its own copy, so it does not depend on the session after this call.
  r->agent = session->agent;
  a.easySetopt(r->easy, CURLOPT_URL, url);
  a.easySetopt(r->easy, CURLOPT_USERAGENT, r->agent.c_str());
  // Only http and https, also where a redirect leads: a file:// or other answer is refused.
  // A libcurl too old to know these options would follow any scheme: then nothing is opened.
  if (a.easySetopt(r->easy, CURLOPT_PROTOCOLS_STR, "http,https") != CURLE_OK ||
      a.easySetopt(r->easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") != CURLE_OK) {
    closeRequest(r);
    return nullptr;
  }
  a.easySetopt(r->easy, CURLOPT_FOLLOWLOCATION, 1L);
  a.easySetopt(r->easy, CURLOPT_MAXREDIRS, 10L);
  // Keeps libcurl from using signals for its timeouts, which would disturb a program with several
  // threads.
  a.easySetopt(r->easy, CURLOPT_NOSIGNAL, 1L);
  a.easySetopt(r->easy, CURLOPT_CONNECTTIMEOUT, session->connectSeconds);
  // A server that sends nothing for silenceSeconds is given up.
  a.easySetopt(r->easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
  a.easySetopt(r->easy, CURLOPT_LOW_SPEED_TIME, session->silenceSeconds);
  a.easySetopt(r->easy, CURLOPT_WRITEFUNCTION, &receiveBody);
  // libcurl keeps this pointer, so the Request must stay at its address until closeRequest.
  a.easySetopt(r->easy, CURLOPT_WRITEDATA, r);
  a.easySetopt(r->easy, CURLOPT_HEADERFUNCTION, &receiveHeader);
  a.multiAdd(r->multi, r->easy);
  drive(a, *r, [r] { return r->headersDone; });
  // A finished transfer without a body is kept if it has a status, such as 204; an error status
  // such as 404 also gives a request. Status 0 means no answer came.
  if (r->failed || (r->done && statusOf(r) == 0)) {
    closeRequest(r);
    return nullptr;
  }
  return r;
}

long Library::statusOf(const Request* request) const {
  if (!m_ready || !request || !request->easy) return 0;
  long status = 0;
  m_api->easyGetinfo(request->easy, CURLINFO_RESPONSE_CODE, &status);
  return status;
}

bool Library::readFile(Request* r, void* buffer, uint32_t size, uint32_t& read) {
  read = 0;
  if (!m_ready || !r) return false;
  drive(*m_api, *r, [r] { return r->pending.size() > r->readPosition; });
  const size_t available = r->pending.size() - r->readPosition;
  // Stored bytes are handed out before a failure is reported, so false comes only after they are
  // used up.
  if (available == 0) return !r->failed;
  // With 5000 bytes stored and size 4096, this call gives 4096 and the next one 904, which empties
  // the buffer and resets the offset.
  const size_t n = std::min<size_t>(available, size);
  std::memcpy(buffer, r->pending.data() + r->readPosition, n);
  r->readPosition += n;
  if (r->readPosition == r->pending.size()) {
    r->pending.clear();
    r->readPosition = 0;
  }
  read = static_cast<uint32_t>(n);
  return true;
}

void Library::closeRequest(Request* r) {
  if (!r) return;
  if (m_ready) {
    // The order matters: the easy handle leaves the multi handle before it is cleaned up, and the
    // multi handle goes last.
    if (r->multi && r->easy) m_api->multiRemove(r->multi, r->easy);
    if (r->easy) m_api->easyCleanup(r->easy);
    if (r->multi) m_api->multiCleanup(r->multi);
  }
  delete r;
}

}  // namespace wininet
