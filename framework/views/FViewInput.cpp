// The 3-D view's input: keys, buttons, motion and the wheel. Every event first updates the shared
// modifier state and the kernel's camera-drag bracket; camera gestures move the camera
// (CameraNavigation) and reach neither the tools nor the window's listeners; the rest goes to the
// tool manager's event manager and then to the listeners.
#include "framework/views/FView.h"

#include "framework/foundation/FCommand.h"
#include "framework/foundation/FEvent.h"
#include "framework/foundation/FInputEvent.h"
#include "framework/foundation/Framework.h"
#include "framework/foundation/SignalManager.h"
#include "framework/services/FLocalizationServer.h"
#include "framework/services/FMenuSelectionServer.h"
#include "framework/services/FShortCutServer.h"
#include "framework/services/FViewModifierServer.h"
#include "framework/services/FViewServer.h"
#include "framework/services/FWorkspaceServer.h"
#include "framework/views/CameraNavigation.h"
#include "framework/views/FToolManager.h"
#include "framework/views/FWorkspaceView.h"
#include "framework/views/RedrawHold.h"
#include "framework/widgets/FPopupMenu.h"
#include "gldriver/Renderer.h"

#include <wx/event.h>

#include <cstdint>

namespace {

// Key and mouse numbers overlap (2 is both a drag and a key up), so the mouse ones are compared
// only with getMouseEvent and the key ones only with getKeyEvent.
constexpr int kMouseDragged = 2;
constexpr int kMousePressed = 6;
constexpr int kMouseReleased = 7;
constexpr int kMouseDoubleClick = 9;
constexpr int kKeyDown = 1;
constexpr int kKeyUp = 2;

// The toolkit's Shift, Alt, Control and Menu keys.
bool isModifierKey(int code) { return code >= 306 && code <= 309; }

}  // namespace

// ---- Keys ------------------------------------------------------------------------------------

void FView::processKeyEvent(FKeyEvent& e) {
  CameraNavigation::updateCameraDrag(CameraNavigation::isKeyGesture(e.getModifiers()));
  FViewModifierServer::updateModifiers(e.getModifiers());
  const int kind = e.getKeyEvent();
  if (kind == kKeyDown || kind == kKeyUp) {
    SignalManager* signals = Framework::getSignalManager();
    // Null when the event carries no toolkit key event; the modifier signal is then skipped, but
    // the tools and listeners still get the event.
    auto* key = dynamic_cast<wxKeyEvent*>(e.getWxEvent());
    if (signals && key && isModifierKey(e.getKeyCode())) {
      if (kind == kKeyDown)
        signals->onModifierKeyDown(*key);
      else
        signals->onModifierKeyUp(*key);
    }
    handleEvent(e);
    // Short-cuts act only on the key downs the tools left alone.
    if (kind == kKeyDown && !e.isConsumed()) FShortCutServer::executeCommand(e);
  }
  // Listeners hear of every key event, even one a tool consumed or one that is neither a key down
  // nor a key up.
  fireKeyEvent(e);
}

bool FView::processCameraKeyEvent(FKeyEvent&) { return false; }

void FView::handleEvent(FEvent& e) {
  // Without a tool manager the event stays as it came, so an unconsumed key down still goes on to
  // its short-cut.
  if (FToolManager* tools = Framework::getCurrentToolManager()) tools->getEventManager().handleEvent(e);
}

// ---- Buttons ---------------------------------------------------------------------------------

void FView::selectThisView() {
  if (FWorkspaceView* workspace = FWorkspaceServer::getCurrentWorkspaceView())
    workspace->switchToView(this);
  FViewServer::setSelectedView(this);
}

void FView::processMouseEvent(FMouseEvent& e) {
  FViewModifierServer::updateModifiers(e.getModifiers());
  const int kind = e.getMouseEvent();
  // A double click ends a press just as a release does: it gives back the mouse and may open the
  // view-mode menu.
  const bool release = kind == kMouseReleased || kind == kMouseDoubleClick;
  if (kind == kMousePressed) {
    // A press after motion was switched off only switches it on again.
    if (!m_mouseMotionEventEnabled) {
      m_mouseMotionEventEnabled = true;
      // This press is swallowed: it changes no focus or selection and reaches neither tools nor
      // listeners. Only the modifier state has seen it.
      return;
    }
    if (!isFocused()) {
      requestFocus();
      selectThisView();
    } else if (FViewServer::getSelectedView() != this) {
      // The view can hold the focus while another view is the selected one, so the selection is
      // checked separately.
      selectThisView();
    }
  } else if (release && isMouseCaptured()) {
    // A camera drag captures the mouse in processCameraMouseMotionEvent. The capture must end
    // before the camera-only return below, or a release with the gesture's modifiers still held
    // would leave the mouse captured.
    releaseMouse();
  }
  CameraNavigation::updateCameraDrag(CameraNavigation::isMouseGesture(e.getModifiers()));
  if (CameraNavigation::isCameraOnly(e.getModifiers())) return;
  // Selection and focus are already settled here, so a click that the trihedron takes still
  // selects the view, but goes no further.
  if (kind == kMousePressed && e.isMouseLeftDown() && Framework::getCurrentWorkspaceDocument())
    if (Floor* floor = m_renderer ? m_renderer->getFloor() : nullptr)
      if (CameraNavigation::clickTrihedron(*floor, e.getMousePosition())) return;
  if (kind == kMousePressed) {
    // The focus is asked for again because requestFocus above may not have taken effect: the tools
    // get a press only once the view really has the focus.
    if (isFocused()) handleEvent(e);
  } else if (release) {
    // A release that opens the menu is kept from the tools, yet the window's listeners still
    // receive it below.
    if (!handleChangeViewModeEvent(e)) handleEvent(e);
  }
  FWindow::processMouseEvent(e);
}

// ---- Motion ----------------------------------------------------------------------------------

void FView::setDelta(const Vector2s& position) {
  // From (100, 50) to (97, 58) the delta is (-3, 8), so wasToLeft(2) and wasToDown(5) hold. The
  // subtraction is done in int and cut to 16 bits: a step of 40000 would be stored as -25536.
  m_delta = Vector2s(static_cast<int16_t>(position.x() - m_lastMousePosition.x()),
                     static_cast<int16_t>(position.y() - m_lastMousePosition.y()));
  m_lastMousePosition = position;
}

void FView::processMouseMotionEvent(FMouseEvent& e) {
  FViewModifierServer::updateModifiers(e.getModifiers());
  if (FViewServer::getCurrentView() != this && !FViewServer::patchDragContextIsInDrag())
    FViewServer::setCurrentView(this);
  // Checked after the current view is updated, so the view under the mouse becomes current even
  // while motion is switched off.
  if (!m_mouseMotionEventEnabled) return;
  CameraNavigation::updateCameraDrag(CameraNavigation::isMouseGesture(e.getModifiers()));
  if (processCameraMouseMotionEvent(e)) return;
  handleEvent(e);
  FWindow::processMouseMotionEvent(e);
}

bool FView::processCameraMouseMotionEvent(FMouseEvent& e) {
  RedrawHold hold;
  // Done for hovering too, so the first step of a drag is measured from the last hover position
  // and the camera does not jump.
  setDelta(e.getMousePosition());
  if (auto* mouse = dynamic_cast<wxMouseEvent*>(e.getWxEvent())) SignalManager::signalMotionCB(*mouse);
  // Without a drag only the floor's trihedron can take the motion; with no floor it goes on to the
  // tools.
  if (e.getMouseEvent() != kMouseDragged) {
    Floor* floor = m_renderer ? m_renderer->getFloor() : nullptr;
    return floor && CameraNavigation::hoverTrihedron(*floor, e.getMousePosition());
  }
  CameraView* camera = getCameraView();
  if (!camera) return false;
  // The capture is left to a callback, so that it happens only when the navigation asks for it.
  // The test inside keeps it to one capture, matched by the single releaseMouse in
  // processMouseEvent.
  return CameraNavigation::drag(*camera, e.getModifiers(), m_delta, getWidth(), getHeight(), [this] {
    if (!isMouseCaptured()) captureMouse();
  });
}

// ---- Wheel -----------------------------------------------------------------------------------

void FView::processMouseWheelEvent(FMouseWheelEvent& e) {
  if (CameraView* camera = getCameraView())
    CameraNavigation::wheel(*camera, e.getWheelRotation(), e.getMousePosition());
  FWindow::processMouseWheelEvent(e);
}

// ---- View mode -------------------------------------------------------------------------------

// The view-mode menu needs the menus and buttons of the window system, which do not exist yet:
// an event inside the box opens nothing and is not used.
bool FView::handleChangeViewModeEvent(FMouseEvent& e) {
  const Vector2s& p = e.getMousePosition();
  if (!m_viewModeBox.contains(Vector2f(float(p.x()), float(p.y())))) return false;
  if (!m_viewModeMenu) {
    // Built once and kept; each opening only places and shows it.
    static const char* const entries[][2] = {{"menu-view3d-mode-persp", "menu-view3d-mode-persp"},
                                             {"front-view", "front-view-ortho"},
                                             {"rear-view", "rear-view-ortho"},
                                             {"right-view", "right-view-ortho"},
                                             {"left-view", "left-view-ortho"},
                                             {"top-view", "top-view-ortho"},
                                             {"bottom-view", "bottom-view-ortho"},
                                             {"uv-view", "uv-view"}};
    m_viewModeMenu = new FPopupMenu(this);
    // This reference is the view's own and lasts until the destructor drops it.
    m_viewModeMenu->ref();
    m_viewModeMenu->build();
    for (const auto& entry : entries) {
      const wxString label = FLocalizationServer::getText(entry[0]);
      auto* item = new FMenuItem(m_viewModeMenu, label, wxString(), nullptr);
      item->ref();
      item->build();
      // The second string of an entry is the command identifier and must also stand in the table
      // of applyViewModeCommand, or choosing the item changes no view. The first is only the key
      // of the label.
      auto* command = new FCommand(entry[1], wxString(), wxString());
      command->ref();
      item->setCommand(command, true);
      command->unref();
      item->setText(label);
      item->addActionListener(this);
      m_viewModeMenu->add(item, -1);
      // Borrowed from the menu, as the loop drops its own reference next; the pointer is valid
      // only while the menu keeps the item.
      if (wxString(entry[1]) == "uv-view") m_uvMenuItem = item;
      item->unref();
    }
    m_viewModeMenu->fit();
  }
  int w = 0, h = 0;
  m_viewModeMenu->computePreferredSize(w, h);
  // The menu opens at the box's lower left corner, y counting downwards: a box from (10, 5) to
  // (90, 25) gives (10, 25), which windowToScreen then turns into screen coordinates in place.
  int x = static_cast<int>(m_viewModeBox.getMin().x());
  int y = static_cast<int>(m_viewModeBox.getMax().y());
  windowToScreen(x, y);
  m_viewModeMenu->setPosition(x, y);
  m_viewModeMenu->setVisible(true);
  m_viewModeMenu->setBorderColor(Color(0.0f, 0.0f, 0.0f, 1.0f));
  // The destructor looks for this selection and clears it if the view goes while its menu is open.
  FMenuSelectionServer::setSelection(m_viewModeMenu);
  m_viewModeMenu->requestFocus();
  m_viewModeMenu->captureMouse();
  return true;
}

void FView::onActionPerformed(FActionEvent& e) {
  // The inner cast is unchecked, so this listener may be registered only on sources that are
  // windows; the outer one then turns away those that are not buttons.
  auto* button = dynamic_cast<FAbstractButton*>(static_cast<FWindow*>(e.getSource()));
  if (!button || !button->getCommand()) return;
  applyViewModeCommand(button->getCommand()->getId());
}

bool FView::applyViewModeCommand(const wxString& id) {
  struct Entry {
    const char* id;
    int viewPoint;
    int uv;
  };
  // The first number is cast straight to KCamera::ViewPoint, so it must follow that enumeration's
  // values; the second is passed to updateView and is 1 for the UV view alone.
  static const Entry table[] = {{"front-view-ortho", 0, 0},      {"rear-view-ortho", 1, 0},
                                {"right-view-ortho", 2, 0},      {"left-view-ortho", 3, 0},
                                {"top-view-ortho", 4, 0},        {"bottom-view-ortho", 5, 0},
                                {"menu-view3d-mode-persp", 6, 0}, {"uv-view", 7, 1}};
  bool known = false;
  for (const Entry& entry : table)
    if (id.CmpNoCase(entry.id) == 0) {
      // Without a camera this does nothing, but the identifier still counts as known and the view
      // manager is still updated.
      configureView(KCamera::ViewPoint(entry.viewPoint));
      FViewServer::updateView(this, entry.uv);
      known = true;
      break;
    }
  // Runs for unknown identifiers as well; setViewModeBBox has to supply the next box.
  m_viewModeBox.clear();
  return known;
}
