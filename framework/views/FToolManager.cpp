/*
 * The toolkit callbacks build a framework event and pass it to the event manager, which comes back
 * through updateToolsModifier and sendEventToTools for each tool event it made. Events, modifiers
 * and notices reach their receivers through walkFeeds and walkTools, which decide who is visited
 * and where the visit ends. A handler may change the stacks during a walk; the two modified flags,
 * cleared at the start of a delivery, tell of it.
 */
#include "framework/views/FToolManager.h"

#include "framework/foundation/FToolEvent.h"
#include "framework/foundation/MessageFunctions.h"
#include "framework/services/FLocalizationServer.h"
#include "framework/services/FViewServer.h"
#include "framework/views/FView.h"
#include "framework/views/Feedback.h"
#include "framework/views/RedrawHold.h"
#include "framework/views/ViewsInternal.h"
#include "kernel/KMessageServer.h"

#include <wx/event.h>

#include <exception>

using ViewsInternal::kToolKeyTypeId;
using ViewsInternal::kToolMouseTypeId;

namespace {

// The exception report of every call into tool code: the log first, then the localized message,
// after the redraw bracket was closed.
void report(const std::exception& e, const char* key, RedrawHold* hold = nullptr) {
  if (hold) hold->close();
  KMessageServer::displayLogException(e);
  // The text goes in as an argument, so a percent sign in a translation is not read as a format.
  printBug(L"%ls", FLocalizationServer::getText(key).wc_str());
}

// Shift with control gives 0x05; a mouse event with the left button held as well gives 0x15.
int keyMask(bool shift, bool alt, bool control, bool meta) {
  return (shift ? 0x01 : 0) | (alt ? 0x02 : 0) | (control ? 0x04 : 0) | (meta ? 0x08 : 0);
}

}  // namespace

FToolManager::FToolManager() : m_eventManager(*this) {}

FToolManager::~FToolManager() = default;

int FToolManager::modifierMask(const wxKeyEvent& event) {
  // On macOS ControlDown stands for the Command key, so the real Control key has to be read with
  // RawControlDown.
  return keyMask(event.ShiftDown(), event.AltDown(), event.RawControlDown(), event.MetaDown());
}

int FToolManager::modifierMask(const wxMouseEvent& event) {
  return keyMask(event.ShiftDown(), event.AltDown(), event.RawControlDown(), event.MetaDown()) |
         (event.LeftIsDown() ? 0x10 : 0) | (event.RightIsDown() ? 0x20 : 0) |
         (event.MiddleIsDown() ? 0x40 : 0);
}

void FToolManager::keyboardCB(wxKeyEvent& event) {
  auto* key = new FKeyEvent;
  MultiRefObject::AutoRefUnref hold(key, MultiRefObject::AutoRefUnref::e_delete);
  key->setTimeStamp(int32_t(event.GetTimestamp()));
  key->setWxEvent(&event);
  // sendEventToTool takes 1 as a press and 2, set by keyboardUpCB, as a release.
  key->setKeyEvent(1);
  key->setModifiers(modifierMask(event));
  // No key code: tools read the key from the toolkit event.
  m_eventManager.handleEvent(*key);
}

void FToolManager::keyboardUpCB(wxKeyEvent& event) {
  auto* key = new FKeyEvent;
  MultiRefObject::AutoRefUnref hold(key, MultiRefObject::AutoRefUnref::e_delete);
  key->setTimeStamp(int32_t(event.GetTimestamp()));
  key->setWxEvent(&event);
  key->setKeyEvent(2);
  key->setModifiers(modifierMask(event));
  key->setKeyCode(event.GetKeyCode());
  m_eventManager.handleEvent(*key);
}

namespace {

void fillMouse(FMouseEvent& mouse, wxMouseEvent& event) {
  mouse.setTimeStamp(int32_t(event.GetTimestamp()));
  mouse.setWxEvent(&event);
  mouse.setModifiers(FToolManager::modifierMask(event));
  // Positions are narrowed to 16 bits, so the coordinates must lie between -32768 and 32767.
  mouse.setMousePosition(Vector2s(int16_t(event.GetX()), int16_t(event.GetY())));
}

}  // namespace

void FToolManager::motionCB(wxMouseEvent& event) {
  auto* mouse = new FMouseEvent;
  MultiRefObject::AutoRefUnref hold(mouse, MultiRefObject::AutoRefUnref::e_delete);
  fillMouse(*mouse, event);
  const bool dragged = event.Dragging() || (event.Moving() && event.ButtonIsDown(wxMOUSE_BTN_ANY));
  mouse->setMouseEvent(dragged ? 2 : 1);
  // A motion names no button; translateMouse learns from the modifiers which ones are held.
  mouse->setMouseButton(0);
  m_eventManager.handleEvent(*mouse);
}

void FToolManager::buttonCB(wxMouseEvent& event) {
  auto* mouse = new FMouseEvent;
  MultiRefObject::AutoRefUnref hold(mouse, MultiRefObject::AutoRefUnref::e_delete);
  fillMouse(*mouse, event);
  // Whatever is neither a press nor a double click counts as a release. The toolkit reports the
  // second press of a double click as ButtonDClick and not as ButtonDown, hence 9 and not 6 for
  // it.
  int code = 7;
  if (event.ButtonDown(wxMOUSE_BTN_ANY))
    code = 6;
  else if (event.ButtonDClick(wxMOUSE_BTN_ANY))
    code = 9;
  mouse->setMouseEvent(code);
  // Stays 0 for extra buttons, which the event manager passes on without looking for clicks.
  int button = 0;
  if (event.Button(wxMOUSE_BTN_LEFT))
    button = 1;
  else if (event.Button(wxMOUSE_BTN_MIDDLE))
    button = 2;
  else if (event.Button(wxMOUSE_BTN_RIGHT))
    button = 3;
  mouse->setMouseButton(button);
  m_eventManager.handleEvent(*mouse);
}

template <class Visit>
void FToolManager::walkFeeds(Visit visit) {
  QsPtrDList feeds = getFeedStack();
  for (bool more = feeds.goToEnd(); more; more = feeds.goToPrev()) {
    auto* feed = static_cast<Feedback*>(feeds.getCurrentData());
    // An inactive owner ends the walk, while an invisible feed is merely passed: feeds further
    // down are not reached even if their own owners are active.
    if (!feed || !isActive(feed->getOwner())) break;
    if (!feed->isVisible()) continue;
    // Held while it runs: its own handler may take it off the stack.
    MultiRefObject::AutoRefUnref keep(feed, MultiRefObject::AutoRefUnref::e_delete);
    visit(*feed);
    // After a change of the stack the remaining entries may be out of date, so the walk does not
    // go on to them.
    if (m_feedStackModified || feed->isGrabbing()) break;
  }
}

template <class Visit>
void FToolManager::walkTools(Visit visit) {
  QsPtrDList tools = getToolStack();
  for (bool more = tools.goToEnd(); more; more = tools.goToPrev()) {
    auto* tool = static_cast<Tool*>(tools.getCurrentData());
    if (!tool) continue;
    // Read before the visit, because the tool may be gone once keep is released and the last test
    // of the loop must not touch it.
    const bool master = tool->isMaster();
    if (!tool->isLocked()) {
      MultiRefObject::AutoRefUnref keep(tool, MultiRefObject::AutoRefUnref::e_delete);
      if (visit(*tool)) break;
    }
    // A locked master is not visited but still closes the walk, so the tools under it stay out of
    // reach.
    if (master) break;
  }
}

bool FToolManager::acceptsView(FView* view) {
  Tool* master = getCurrentMasterTool();
  if (!master) return false;
  // With FTool's defaults a master accepts 3-D and refuses UV, so one that overrides neither gets
  // no events from a UV view.
  return (view && view->isUV()) ? master->acceptUV() : master->accept3D();
}

// Consumption does not stop the feed walk: with feed A above B, both get an event that A consumes,
// unless A grabs or the feed stack changes. It does keep the event from the tools. A grabbing feed
// that leaves the event unconsumed shuts out the feeds below it, but not the tools.
void FToolManager::sendEventToTools(FToolEvent& event) {
  // Declared outside the try block so that the handler can still close it before the message
  // appears.
  RedrawHold hold;
  try {
    m_toolStackModified = false;
    m_feedStackModified = false;
    if (!acceptsView(static_cast<FView*>(event.getSource()))) return;
    walkFeeds([&](Feedback& feed) { sendEventToTool(feed, event); });
    if (m_toolStackModified || event.isConsumed()) return;
    walkTools([&](Tool& tool) {
      sendEventToTool(tool, event);
      return m_toolStackModified || event.isConsumed();
    });
  } catch (const std::exception& e) {
    report(e, "exception-keyboard", &hold);
  }
}

// Codes without a case are dropped, for keys as well as for the mouse.
void FToolManager::sendEventToTool(FTool& tool, FToolEvent& event) {
  const int type = event.getTypeID();
  if (type == kToolKeyTypeId) {
    auto& key = static_cast<FToolKeyEvent&>(event);
    if (key.getKeyEvent() == 1)
      tool.keyPressed(key);
    else if (key.getKeyEvent() == 2)
      tool.keyReleased(key);
  } else if (type == kToolMouseTypeId) {
    auto& mouse = static_cast<FToolMouseEvent&>(event);
    switch (mouse.getMouseEvent()) {
      case 1: tool.mouseMoved(mouse); break;
      case 6: tool.mousePressed(mouse); break;
      case 7: tool.mouseReleased(mouse); break;
      case 8: tool.mouseClicked(mouse); break;
      case 9: tool.mouseDoubleClicked(mouse); break;
      case 10: tool.mouseLongClickStarted(mouse); break;
      case 11: tool.mouseLongClickEnded(mouse); break;
      default: break;
    }
  }
}

// Unlike sendEventToTools this makes no view test, so modifiers stay current even when the master
// refuses the view. A stack change made here does not hold back the event that follows:
// sendEventToTools clears both flags again and walks the stacks as they then are.
void FToolManager::updateToolsModifier(const FModifier& modifier) {
  RedrawHold hold;
  try {
    m_toolStackModified = false;
    m_feedStackModified = false;
    walkFeeds([&](Feedback& feed) { feed.getModifierManager().setModifier(modifier); });
    if (m_toolStackModified) return;
    walkTools([&](Tool& tool) {
      tool.getModifierManager().setModifier(modifier);
      return false;
    });
  } catch (const std::exception& e) {
    report(e, "exception-update-modifiers", &hold);
  }
}

// Feeds are drawn before tools, and the tools from the top down. No redraw bracket is opened here,
// so report gets none to close.
void FToolManager::draw(FView* view) {
  if (!acceptsView(view)) return;
  drawFeed(view);
  try {
    walkTools([&](Tool& tool) {
      tool.draw(view);
      return false;
    });
  } catch (const std::exception& e) {
    report(e, "exception-draw-tool");
  }
}

// No view is given, so the acceptance test of draw does not apply. Unless overridden, the
// operation called on each feed and tool marks the feedback part invalid.
void FToolManager::onBeforeDraw() {
  RedrawHold hold;
  try {
    walkFeeds([](Feedback& feed) { feed.onBeforeDraw(); });
    if (m_toolStackModified) return;
    walkTools([](Tool& tool) {
      tool.onBeforeDraw();
      return false;
    });
  } catch (const std::exception& e) {
    report(e, "exception-on-before-draw", &hold);
  }
}

// Reaches the tools only, not the feeds. The visitor answers false, so each unlocked tool down to
// the master gets the text and has to tell the occasions apart by it; changing a text means
// changing the tools that compare with it.
void FToolManager::tellTools(const char* text, const char* errorKey) {
  RedrawHold hold;
  try {
    const wxString name(text);
    walkTools([&](Tool& tool) {
      tool.accessoryCB(name);
      return false;
    });
  } catch (const std::exception& e) {
    report(e, errorKey, &hold);
  }
}

void FToolManager::onBeforeChangeCurrentView() {
  tellTools("before-change-current-view", "exception-current-view-tool");
}

void FToolManager::onAfterChangeCurrentView() {
  tellTools("after-change-current-view", "exception-current-view-tool");
}

void FToolManager::onBeforeChangeSelectedView() {
  tellTools("before-change-selected-view", "exception-selected-view-tool");
}

void FToolManager::onAfterChangeSelectedView() {
  {
    // The inner block ends this bracket before tellTools opens its own.
    RedrawHold hold;
    try {
      // The tools must fit the newly selected view: a master tool that cannot work in it ends.
      FView* selected = FViewServer::getSelectedView();
      // If master A lies above master B and both refuse UV, selecting a UV view ends A, then B,
      // and the loop stops when no master is left. A master that accepts the view stops it
      // earlier.
      while (getCurrentMasterTool() && !acceptsView(selected)) {
        Tool* before = getCurrentMasterTool();
        bool result = false;
        exitTool(true, result);
        // The same master on top means that it did not leave; trying again could go on forever.
        if (getCurrentMasterTool() == before) break;
      }
    } catch (const std::exception& e) {
      // After a failure the tools are not told of the new selection.
      report(e, "exception-selected-view-tool", &hold);
      return;
    }
  }
  tellTools("after-change-selected-view", "exception-selected-view-tool");
}
