/*
 * Keeps a hash map from identifier to window, with one reference per entry. Each call reads the
 * identifier afresh, so a window must keep its identifier while it is listed.
 */
#include "framework/services/FWindowServer.h"

#include "framework/widgets/FWindow.h"

#include <wx/hashmap.h>

#include <unordered_map>

namespace {

using FWindowHashMap = std::unordered_map<wxString, FWindow*, wxStringHash, wxStringEqual>;

// 100 is the initial bucket count, not a limit.
FWindowHashMap& windows() {
  // Left to the process's end: the windows it refers to may outlive the toolkit.
  static auto* map = new FWindowHashMap(100);
  return *map;
}

}  // namespace

bool FWindowServer::addWindow(FWindow* window) {
  if (!window || window->getId().empty()) return false;
  // Taken before the old reference goes, so adding the same window twice cannot free it.
  window->ref();
  FWindow*& slot = windows()[window->getId()];
  FWindow* old = slot;
  slot = window;
  if (old) old->unref();
  return true;
}

bool FWindowServer::removeWindow(FWindow* window) {
  if (!window) return false;
  const auto it = windows().find(window->getId());
  if (it == windows().end()) return false;
  // The entry may hold another window with the same identifier; that one's reference is released.
  FWindow* kept = it->second;
  windows().erase(it);
  kept->unref();
  return true;
}

FWindow* FWindowServer::getWindow(const wxString& id) {
  const auto it = windows().find(id);
  return it == windows().end() ? nullptr : it->second;
}

int FWindowServer::getNumberOfWindows() { return static_cast<int>(windows().size()); }
