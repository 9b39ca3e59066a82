#pragma once

#include <cstdint>

class FView;
class Tool;
class wxKeyEvent;
class wxMouseEvent;

// The channel of application-wide notifications. Code calls the static signal functions; each
// reaches the manager installed at that moment (Framework::getSignalManager), unless there is
// none or signals are suppressed (startDoNotSignal). The application derives its manager from
// this class and overrides what it cares about; nothing here creates or deletes one.
//
// 3-D drawing is bracketed: the depth counts in every case, even without a manager or while
// suppressed, and only the outermost start and end are signalled (each end tested on its own).
class SignalManager {
public:
  virtual ~SignalManager() = default;

  virtual void onBeforeExit() {}
  virtual void onAfterExit() {}
  virtual void onToolPushed(Tool*) {}
  virtual void onMasterToolPop() {}
  virtual void onSubToolPop() {}
  virtual void onBeforeDeleteTool(Tool*, bool) {}
  virtual void onAfterDeleteTool() {}
  virtual void onBeforeReplaceTool(Tool*, Tool*) {}
  virtual void onAfterReplaceTool(Tool*, Tool*) {}
  virtual void onMotionCB(wxMouseEvent&) {}
  virtual void onBeforeRedrawViews() {}
  // The theme is brought up to date once the preferences exist.
  virtual void onAfterPreferencesInitialization();
  virtual void onAfterFrameworkInitialization() {}
  virtual void onAfterMainframeInitialization() {}
  // Called directly by the 3-D view, without the suppression test.
  virtual void onModifierKeyDown(wxKeyEvent&) {}
  virtual void onModifierKeyUp(wxKeyEvent&) {}
  virtual void onView3DSetFocus(FView*) {}
  virtual void onBeginBusyCursor() {}
  virtual void onEndBusyCursor() {}
  virtual void onBeforeDraw3D() {}
  virtual void onAfterDraw3D() {}

  static void signalBeforeExit();
  static void signalAfterExit();
  static void signalToolPushed(Tool* tool);
  static void signalMasterToolPop();
  static void signalSubToolPop();
  static void signalBeforeDeleteTool(Tool* tool, bool flag);
  static void signalAfterDeleteTool();
  static void signalBeforeReplaceTool(Tool* oldTool, Tool* newTool);
  static void signalAfterReplaceTool(Tool* oldTool, Tool* newTool);
  static void signalMotionCB(wxMouseEvent& event);
  static void signalBeforeRedrawViews();
  static void signalAfterPreferencesInitialization();
  static void signalAfterFrameworkInitialization();
  static void signalAfterMainframeInitialization();
  static void signalBeginBusyCursor();
  static void signalEndBusyCursor();

  static void startDraw3D();
  static void endDraw3D();
  static bool isInDraw3D() { return m_numInDraw3D != 0; }

  // Unbounded counts: calls must be balanced.
  static void startDoNotSignal() { ++m_numLocks; }
  static void endDoNotSignal() { --m_numLocks; }

protected:
  SignalManager() = default;

  static SignalManager* getManager();
  static bool mustSignal() { return m_numLocks == 0; }

private:
  // The manager to signal now, or null.
  static SignalManager* target();

  static int32_t m_numLocks;
  static int32_t m_numInDraw3D;
};
