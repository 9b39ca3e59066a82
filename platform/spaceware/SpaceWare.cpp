#include "platform/spaceware/SpaceWare.h"

#include <dlfcn.h>
#include <poll.h>
#include <spnav.h>
#include <sys/socket.h>

#include <cerrno>

namespace spaceware {

bool toSiEvent(const SpnavRecord& record, SiEvent& event) {
  event = SiEvent();
  if (record.type == SPNAV_EVENT_MOTION) {
    bool rest = true;
    for (int i = 0; i < 6; ++i) {
      event.motion[i] = record.motion[i];
      rest = rest && record.motion[i] == 0;
    }
    event.type = rest ? kZeroEvent : kMotionEvent;
    return true;
  }
  if (record.type == SPNAV_EVENT_BUTTON) {
    // A negative or huge number from a confused daemon is no button of a device.
    if (record.button < 0 || record.button > 255) return false;
    event.type = kButtonEvent;
    event.button = record.press ? record.button + 1 : kNoButton;
    return true;
  }
  return false;
}

namespace {

// The libspnav entry points, looked up by name in the library loaded at run time.
struct SpnavLibrary {
  void* handle = nullptr;
  int (*open)() = nullptr;
  int (*close)() = nullptr;
  int (*fd)() = nullptr;
  int (*pollEvent)(spnav_event*) = nullptr;
  int (*clientName)(const char*) = nullptr;  // absent before libspnav 1.0

  bool load() {
    static void* const loaded = dlopen("libspnav.so.0", RTLD_NOW | RTLD_LOCAL);
    handle = loaded;
    if (!handle) return false;
    open = reinterpret_cast<int (*)()>(dlsym(handle, "spnav_open"));
    close = reinterpret_cast<int (*)()>(dlsym(handle, "spnav_close"));
    fd = reinterpret_cast<int (*)()>(dlsym(handle, "spnav_fd"));
    pollEvent = reinterpret_cast<int (*)(spnav_event*)>(dlsym(handle, "spnav_poll_event"));
    clientName = reinterpret_cast<int (*)(const char*)>(dlsym(handle, "spnav_client_name"));
    if (open && close && fd && pollEvent) return true;
    unload();
    return false;
  }
  // libspnav stays loaded once loaded: what it keeps of a connection that failed is reachable
  // only through its own globals, and would be lost with them.
  void unload() { *this = SpnavLibrary(); }
};

class SpnavDevice : public SiDevice {
public:
  explicit SpnavDevice(SpnavLibrary library) : m_library(library), m_fd(library.fd()) {}
  ~SpnavDevice() override {
    m_library.close();
    m_library.unload();
  }

  int descriptor() const override { return m_lost ? -1 : m_fd; }
  bool isLost() const override { return m_lost; }

  bool nextEvent(SiEvent& event) override {
    while (!m_lost) {
      spnav_event raw{};
      if (m_library.pollEvent(&raw) == 0) {
        checkConnection();
        return false;
      }
      SpnavRecord record;
      record.type = raw.type;
      if (raw.type == SPNAV_EVENT_MOTION) {
        const int values[6] = {raw.motion.x,  raw.motion.y,  raw.motion.z,
                               raw.motion.rx, raw.motion.ry, raw.motion.rz};
        for (int i = 0; i < 6; ++i) record.motion[i] = values[i];
      } else if (raw.type == SPNAV_EVENT_BUTTON) {
        record.press = raw.button.press != 0;
        record.button = raw.button.bnum;
      }
      if (toSiEvent(record, event)) return true;
    }
    return false;
  }

private:
  // libspnav answers "no event" both when nothing came and when the daemon went away; a
  // descriptor that reads as ready while the socket holds nothing (end of stream) or fails
  // means the daemon is gone, and the device with it.
  void checkConnection() {
    pollfd p{m_fd, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0) return;
    if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) {
      m_lost = true;
      return;
    }
    char byte = 0;
    const ssize_t n = ::recv(m_fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
      m_lost = true;
  }

  SpnavLibrary m_library;
  int m_fd = -1;
  bool m_lost = false;
};

}  // namespace

std::unique_ptr<SiDevice> openSpnavDevice(const char* applicationName) {
  SpnavLibrary library;
  if (!library.load()) return nullptr;
  if (library.open() == -1) {
    library.unload();
    return nullptr;
  }
  if (library.clientName && applicationName) library.clientName(applicationName);
  if (library.fd() < 0) {
    library.close();
    library.unload();
    return nullptr;
  }
  return std::make_unique<SpnavDevice>(library);
}

}  // namespace spaceware
