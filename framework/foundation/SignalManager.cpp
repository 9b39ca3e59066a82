/*
 * Passes application-wide notifications from static functions to the virtual handlers of the
 * installed manager. Each signal function asks target() for the receiver and, when it gets null,
 * drops the notification; nothing is queued for later. Two static counters, one for suppression
 * and one for 3-D drawing depth, are shared by all callers.
 */
#include "framework/foundation/SignalManager.h"

#include "framework/foundation/Framework.h"
#include "framework/foundation/Preferences.h"

int32_t SignalManager::m_numLocks = 0;
int32_t SignalManager::m_numInDraw3D = 0;

// An override that should keep the theme update has to call this base version.
void SignalManager::onAfterPreferencesInitialization() { Preferences::updateTheme(); }

SignalManager* SignalManager::getManager() { return Framework::getSignalManager(); }

// Looked up again for every signal and never stored, so a newly installed manager receives the
// next one.
SignalManager* SignalManager::target() { return mustSignal() ? getManager() : nullptr; }

void SignalManager::signalBeforeExit() {
  if (SignalManager* m = target()) m->onBeforeExit();
}
void SignalManager::signalAfterExit() {
  if (SignalManager* m = target()) m->onAfterExit();
}
void SignalManager::signalToolPushed(Tool* tool) {
  if (SignalManager* m = target()) m->onToolPushed(tool);
}
void SignalManager::signalMasterToolPop() {
  if (SignalManager* m = target()) m->onMasterToolPop();
}
void SignalManager::signalSubToolPop() {
  if (SignalManager* m = target()) m->onSubToolPop();
}
void SignalManager::signalBeforeDeleteTool(Tool* tool, bool flag) {
  if (SignalManager* m = target()) m->onBeforeDeleteTool(tool, flag);
}
void SignalManager::signalAfterDeleteTool() {
  if (SignalManager* m = target()) m->onAfterDeleteTool();
}
void SignalManager::signalBeforeReplaceTool(Tool* oldTool, Tool* newTool) {
  if (SignalManager* m = target()) m->onBeforeReplaceTool(oldTool, newTool);
}
void SignalManager::signalAfterReplaceTool(Tool* oldTool, Tool* newTool) {
  if (SignalManager* m = target()) m->onAfterReplaceTool(oldTool, newTool);
}
void SignalManager::signalMotionCB(wxMouseEvent& event) {
  if (SignalManager* m = target()) m->onMotionCB(event);
}
void SignalManager::signalBeforeRedrawViews() {
  if (SignalManager* m = target()) m->onBeforeRedrawViews();
}
void SignalManager::signalAfterPreferencesInitialization() {
  if (SignalManager* m = target()) m->onAfterPreferencesInitialization();
}
void SignalManager::signalAfterFrameworkInitialization() {
  if (SignalManager* m = target()) m->onAfterFrameworkInitialization();
}
void SignalManager::signalAfterMainframeInitialization() {
  if (SignalManager* m = target()) m->onAfterMainframeInitialization();
}
void SignalManager::signalBeginBusyCursor() {
  if (SignalManager* m = target()) m->onBeginBusyCursor();
}
void SignalManager::signalEndBusyCursor() {
  if (SignalManager* m = target()) m->onEndBusyCursor();
}

// The handler runs before the depth rises, so isInDraw3D is still false inside the outermost
// onBeforeDraw3D.
void SignalManager::startDraw3D() {
  if (m_numInDraw3D == 0)
    if (SignalManager* m = target()) m->onBeforeDraw3D();
  ++m_numInDraw3D;
}

// Start, start, end, end takes the depth through 1, 2, 1, 0, and only the first and last calls
// signal. Every end needs its start: at -1, isInDraw3D would be true and the next start would not
// signal.
void SignalManager::endDraw3D() {
  --m_numInDraw3D;
  if (m_numInDraw3D == 0)
    if (SignalManager* m = target()) m->onAfterDraw3D();
}
