/*
 * Picks one registered window for a wheel event and hands the event to it. processMouseWheelEvent
 * gathers the showing windows under the pointer and takes the first registered, unless a later one
 * lives in another top-level window. It then rewrites the event's position and source for the
 * winner. Without a candidate, or while disabled, the event is left as it was.
 */
#include "framework/services/FMouseWheelEventServer.h"

#include "framework/foundation/FInputEvent.h"
#include "framework/services/FWorkspaceServer.h"
#include "framework/widgets/FWindow.h"

#include <algorithm>

bool FMouseWheelEventServer::m_enabled = true;
std::vector<FWindow*> FMouseWheelEventServer::m_windows;

void FMouseWheelEventServer::addWindow(FWindow* window) {
  if (window) m_windows.push_back(window);
}

void FMouseWheelEventServer::removeWindow(FWindow* window) {
  auto it = std::find(m_windows.begin(), m_windows.end(), window);
  if (it != m_windows.end()) m_windows.erase(it);
}

namespace {

// A later candidate wins when it lives in another visible top-level window than the main frame.
bool livesInOtherTopWindow(FWindow* candidate) {
  // The climb starts at the parent and stops at the first top-level or hidden ancestor, or at null
  // when there is none.
  FWindow* ancestor = candidate->getParent();
  while (ancestor && !ancestor->isTopLevel() && ancestor->isVisible()) ancestor = ancestor->getParent();
  if (!ancestor || !ancestor->isVisible()) return false;
  // The main frame's window part starts the frame object.
  return dynamic_cast<void*>(ancestor) != static_cast<void*>(FWorkspaceServer::getMainFrame());
}

}  // namespace

void FMouseWheelEventServer::processMouseWheelEvent(FMouseWheelEvent& event) {
  if (!m_enabled) return;
  int x = event.getMousePosition().x();
  int y = event.getMousePosition().y();
  std::vector<FWindow*> candidates;
  for (FWindow* window : m_windows)
    if (window->isShowing() && window->contains(x, y)) candidates.push_back(window);
  if (candidates.empty()) return;
  FWindow* target = candidates.front();
  // Starts at 1, as the first candidate is already the target; the first match in registration
  // order ends the search.
  for (size_t i = 1; i < candidates.size(); ++i)
    if (livesInOtherTopWindow(candidates[i])) {
      target = candidates[i];
      break;
    }
  target->screenToWindow(x, y);
  event.setMousePosition(Vector2s(static_cast<int16_t>(x), static_cast<int16_t>(y)));
  event.setSource(target);
  target->processMouseWheelEvent(event);
}
