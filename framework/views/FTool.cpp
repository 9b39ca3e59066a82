/*
 * Tool events come in through the listener operations, and handOver passes the window event inside
 * them to a callback that a derived tool overrides. Four mouse operations share buttonCB, which
 * sees only the window event, so a tool tells a press from a release by that event's type. The
 * constructors and the destructor pair the object's registration with its own modifier manager.
 */
#include "framework/views/FTool.h"

#include "framework/foundation/FToolEvent.h"
#include "framework/views/ToolManager.h"
#include "kernel/KRenderServer.h"

#include <wx/event.h>

FTool::FTool() { m_modifierManager.addModifierListener(this); }

FTool::FTool(const FTool& other)
    : MultiRefObject(),
      FToolKeyListener(other),
      FToolMouseMotionListener(other),
      FToolMouseListener(other),
      FModifierListener(other) {
  // The base copies bring no registration along: m_modifierManager is default-made here, so the
  // copy has to register itself.
  m_modifierManager.addModifierListener(this);
}

FTool::~FTool() { m_modifierManager.removeModifierListener(this); }

namespace {

// Hands the window event of a tool event to a callback; consumes the tool event on true.
template <class WxEvent, class ToolEvent, class Callback>
void handOver(ToolEvent& event, Callback callback) {
  // Null both without a window event and with one of another class; the tool event then stays
  // unconsumed.
  auto* wx = dynamic_cast<WxEvent*>(event.getWxEvent());
  if (wx && callback(*wx)) event.consume();
}

}  // namespace

void FTool::keyPressed(FToolKeyEvent& event) {
  handOver<wxKeyEvent>(event, [this](wxKeyEvent& e) { return keyboardCB(e); });
}

void FTool::keyReleased(FToolKeyEvent& event) {
  handOver<wxKeyEvent>(event, [this](wxKeyEvent& e) { return keyboardUpCB(e); });
}

void FTool::onBeforeDraw() { KRenderServer::invalidFeedbackPart(); }

void FTool::mouseMoved(FToolMouseEvent& event) {
  handOver<wxMouseEvent>(event, [this](wxMouseEvent& e) { return motionCB(e); });
}

void FTool::mousePressed(FToolMouseEvent& event) {
  handOver<wxMouseEvent>(event, [this](wxMouseEvent& e) { return buttonCB(e); });
}

void FTool::mouseReleased(FToolMouseEvent& event) {
  handOver<wxMouseEvent>(event, [this](wxMouseEvent& e) { return buttonCB(e); });
}

void FTool::mouseClicked(FToolMouseEvent& event) {
  handOver<wxMouseEvent>(event, [this](wxMouseEvent& e) { return buttonCB(e); });
}

void FTool::mouseDoubleClicked(FToolMouseEvent& event) {
  handOver<wxMouseEvent>(event, [this](wxMouseEvent& e) { return buttonCB(e); });
}

ToolManager* FTool::getToolManager() { return ToolManager::getCurrent(); }
