/*
 * Follows a dragged frame over a list of borrowed dock windows and keeps one of them as the
 * current dock. Each drag step picks the dock under the mouse, sends leave and over events as
 * needed and stores the pick; the end of the drag sends the drop to the stored dock. A drop
 * therefore depends on an earlier drag step.
 */
#include "framework/services/FDockServer.h"

#include "core/Vector2s.h"
#include "framework/foundation/FEvent.h"
#include "framework/widgets/FWindow.h"

#include <algorithm>

std::vector<FWindow*> FDockServer::m_docks;
FWindow* FDockServer::m_currentDock = nullptr;

void FDockServer::addDock(FWindow* dock) {
  if (dock) m_docks.push_back(dock);
}

void FDockServer::removeDock(FWindow* dock) {
  const auto it = std::find(m_docks.begin(), m_docks.end(), dock);
  if (it != m_docks.end()) m_docks.erase(it);
  // A dock added twice stays current until its last entry is gone.
  if (dock && m_currentDock == dock && std::find(m_docks.begin(), m_docks.end(), dock) == m_docks.end())
    m_currentDock = nullptr;
}

void FDockServer::removeAllDocks() {
  m_docks.clear();
  m_currentDock = nullptr;
}

FWindow* FDockServer::getDock(int index) {
  return index >= 0 && index < getNumberOfDocks() ? m_docks[static_cast<size_t>(index)] : nullptr;
}

namespace {

// The mouse in the dock's coordinates.
void toDock(FWindow* dock, const Vector2s& mouse, int& x, int& y) {
  x = mouse.x();
  y = mouse.y();
  dock->screenToWindow(x, y);
}

void sendDockEvent(FWindow* dock, int id, FDockableFrame* frame, const Vector2s& mouse) {
  int x = 0;
  int y = 0;
  toDock(dock, mouse, x, y);
  auto* event = new FDockEvent(dock, id);
  MultiRefObject::AutoRefUnref hold(event, RefGuardBase::e_delete);
  event->setDockableFrame(frame);
  event->setMousePosition(Vector2s(static_cast<int16_t>(x), static_cast<int16_t>(y)));
  dock->processDockEvent(*event);
}

}  // namespace

void FDockServer::onDragSimulated(FDockableFrame* frame, const Vector2s& mouse) {
  FWindow* candidate = nullptr;
  // A hidden current dock is kept while the mouse is inside it, without asking it or the others;
  // it gets no events until it shows.
  if (m_currentDock && !m_currentDock->isShowing() && m_currentDock->contains(mouse.x(), mouse.y())) {
    candidate = m_currentDock;
  } else {
    for (FWindow* dock : m_docks) {
      if (!dock || !dock->contains(mouse.x(), mouse.y())) continue;
      int x = 0;
      int y = 0;
      toDock(dock, mouse, x, y);
      if (dock->acceptDockEvent(2, x, y)) {
        candidate = dock;
        break;
      }
    }
  }
  // Leave goes out before over, and staying on the same dock sends no leave: from A to B, A hears
  // 1 and then B hears 2.
  if (m_currentDock && m_currentDock->isShowing() && m_currentDock != candidate)
    sendDockEvent(m_currentDock, 1, frame, mouse);
  if (candidate && candidate->isShowing()) sendDockEvent(candidate, 2, frame, mouse);
  m_currentDock = candidate;
}

void FDockServer::onDragEndSimulated(FDockableFrame* frame, const Vector2s& mouse) {
  if (!m_currentDock || !m_currentDock->isShowing()) return;
  FWindow* dock = m_currentDock;
  sendDockEvent(dock, 3, frame, mouse);
  m_currentDock = nullptr;
}
