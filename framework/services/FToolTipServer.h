#pragma once

#include "core/MultiRefObject.h"
#include "framework/foundation/FEventListener.h"
#include "framework/foundation/ParamListener.h"

class FContainerEvent;
class FFrame;
class FLabel;
class FMouseEvent;
class FTimer;
class FWindow;
class FWindowEvent;
class Param;

// The framework's own tooltips: a small undecorated frame with one label, placed under the
// pointer 400 ms after it entered a window with a tip text, hidden after 6 s, on a press, or when
// the pointer leaves. Entering another tipped window within 100 ms of leaving one shows its tip
// at once. Hiding moves the frame to (-15000, -15000); it stays shown. Nothing happens while
// disabled, which it is until setEnabled(true).
//
// The tip frame and its label are made by build (FToolTipServer::build calls it), so that a
// manager that only records what windows tell it needs no display. The "tooltips-enabled"
// preference switches the toolkit's native tooltips.
class FToolTipManager : public FTimerListener, public FMouseListener, public ParamListener {
public:
  FToolTipManager();

  void onDelayElapsed(FTimerEvent& e) override;
  virtual void setEnabled(bool enabled) { m_enabled = enabled; }
  virtual bool isEnabled() const { return m_enabled; }
  // Stored only: the timers keep the delays they were made with.
  virtual void setInitialDelay(int delay) { m_initialDelay = delay; }
  virtual int getInitialDelay() const { return m_initialDelay; }
  virtual void setDismissDelay(int delay) { m_dismissDelay = delay; }
  virtual int getDismissDelay() const { return m_dismissDelay; }
  virtual void onContainerHiddenSimulated(FContainerEvent&) {}
  virtual void onMouseEnteredSimulated(FMouseEvent& e);
  virtual void onMouseExitedSimulated(FMouseEvent& e);
  virtual void onMousePressedSimulated(FMouseEvent& e);
  virtual void onWindowClosedSimulated(FWindowEvent& e);
  virtual void mustBeRaised() { m_mustBeRaised = true; }

  void paramChangeCB(Param* param) override;

  // The tip frame under the main frame and its pale yellow label; the preference looked up.
  // Once; without it the manager only keeps its timers and the current window.
  void build();
  FFrame* getToolTipFrame() const { return m_frame; }
  FLabel* getLabel() const { return m_label; }
  FWindow* getCurrentWindow() const { return m_currentWindow; }
  FTimer* getShowTimer() const { return m_showTimer; }
  FTimer* getGraceTimer() const { return m_graceTimer; }
  FTimer* getDismissTimer() const { return m_dismissTimer; }
  // The frame is visible and not at the hiding place.
  bool isToolTipShown();

  // Where a tip of w x h goes for the pointer at (mx, my): below by half the cursor height, or
  // above for position 4; kept inside the client rectangle on the right and at the bottom.
  static void placeToolTip(int mx, int my, int cursorHeight, int w, int h, bool above, int x0, int y0, int width,
                           int height, int& x, int& y);

  static constexpr int HIDDEN_POSITION = -15000;

protected:
  ~FToolTipManager() override;

private:
  void showToolTip();
  void hideToolTip();
  void stopTimers();
  bool isFromFrame(const FMouseEvent& e) const;

  FFrame* m_frame = nullptr;  // one reference held
  FLabel* m_label = nullptr;  // the frame holds it
  FTimer* m_showTimer = nullptr;     // one reference held
  FTimer* m_graceTimer = nullptr;    // one reference held
  FTimer* m_dismissTimer = nullptr;  // one reference held
  bool m_enabled = false;
  int m_initialDelay = 400;
  int m_dismissDelay = 6000;
  FWindow* m_currentWindow = nullptr;  // not owned; cleared when a window closes
  Param* m_preference = nullptr;       // not owned
  bool m_mustBeRaised = false;
};

// Static access point through which every window feeds the installed tooltip manager, on which
// it holds one reference. Without a manager every call does nothing.
class FToolTipServer {
public:
  FToolTipServer() = delete;

  // Installs manager, or a new default one for null, built.
  static void build(FToolTipManager* manager);
  // Takes a reference on the new manager before releasing the old one.
  static void setToolTipManager(FToolTipManager* manager);
  static FToolTipManager* getToolTipManager() { return m_toolTipManager; }
  static void destroy() { setToolTipManager(nullptr); }

  static void setEnabled(bool enabled);
  static bool isEnabled();
  static void onContainerHiddenSimulated(FContainerEvent& event);
  static void onMouseEnteredSimulated(FMouseEvent& event);
  static void onMouseExitedSimulated(FMouseEvent& event);
  static void onMousePressedSimulated(FMouseEvent& event);
  static void onWindowClosedSimulated(FWindowEvent& event);
  static void mustBeRaised();

private:
  static FToolTipManager* m_toolTipManager;
};
