#pragma once

#include "core/Vector2s.h"
#include "framework/views/Feedback.h"

#include <cstdint>

class wxString;

// A feed that turns the tool mouse events of the tool event manager into named click reports to
// its tool's accessoryCB ("left-start-click", "left-click", "right-click", "left-long-click",
// "end-left-long-click", "left-double-click", ...) and keeps the position and modifiers of the last
// press. Whether a click is single, double or long is the event manager's decision. Left and
// hidden after construction: a tool enters it (directly, or by showing or opening it with auto
// enter/leave) to receive clicks; leaving forgets the last click. Derived feeds override the
// handlers and call the double-click ones themselves.
class ClickFeed : public Feedback {
public:
  // Click modifier bits (not FModifier's).
  enum : int { e_shift = 1, e_control = 2, e_alt = 4, e_meta = 8 };

  ClickFeed();
  ~ClickFeed() override;

  void enter();
  void leave();
  bool isEntered() const { return m_entered; }
  void show() override;
  void hide() override;
  void openFeed() override;
  void closeFeed() override;
  void reinit(const ClickFeed& other);

  void setAutoEnterLeave(bool on) { m_autoEnterLeave = on; }
  void setCatchButtonCB(bool on) { m_catchButtonCB = on; }
  void setCatchMotionCB(bool on) { m_catchMotionCB = on; }
  // Stored for derived feeds; this class does not time clicks.
  int32_t getLongClickDelay() const { return m_longClickDelay; }
  void setLongClickDelay(int32_t delay) { m_longClickDelay = delay; }
  const Vector2s& getClickPosition() const { return m_clickPosition; }
  int getClickModifiers() const { return m_clickModifiers; }
  bool clickWithShift() const { return (m_clickModifiers & e_shift) != 0; }
  bool clickWithControl() const { return (m_clickModifiers & e_control) != 0; }
  bool clickWithAlt() const { return (m_clickModifiers & e_alt) != 0; }
  bool clickWithMeta() const { return (m_clickModifiers & e_meta) != 0; }

  void mousePressed(FToolMouseEvent& event) override;
  void mouseReleased(FToolMouseEvent& event) override;
  void mouseClicked(FToolMouseEvent& event) override;
  void mouseDoubleClicked(FToolMouseEvent& event) override;
  void mouseLongClickStarted(FToolMouseEvent& event) override;
  void mouseLongClickEnded(FToolMouseEvent& event) override;
  void mouseMoved(FToolMouseEvent& event) override;

protected:
  // Each sends its name to the tool and answers true; false without a tool.
  virtual bool onLeftStartClick();
  virtual bool onLeftStartDoubleClick();
  virtual bool onLeftClick();
  virtual bool onRightClick();
  virtual bool onLeftLongClick();
  virtual bool onRightLongClick();
  virtual bool onLeftDoubleClick();
  virtual bool onRightDoubleClick();
  virtual bool onLeftLongDoubleClick();
  virtual bool onRightLongDoubleClick();
  virtual bool onEndLeftLongClick();
  virtual bool onEndRightLongClick();
  virtual bool onEndLeftLongDoubleClick();
  virtual bool onEndRightLongDoubleClick();

  bool report(const char* name);

private:
  // Calls onLeft for the left button, onRight for the right one, then consumes when caught.
  void dispatch(FToolMouseEvent& event, bool (ClickFeed::*onLeft)(), bool (ClickFeed::*onRight)());

  bool m_entered = true;
  bool m_catchButtonCB = true;
  bool m_catchMotionCB = true;
  int32_t m_longClickDelay = 200;
  Vector2s m_clickPosition;
  int m_clickModifiers = 0;
  bool m_autoEnterLeave = false;
};

// A feed that hands every raw mouse motion to its tool's motionCB while it notifies (it does
// from construction).
class MotionFeed : public Feedback {
public:
  MotionFeed() { setNotify(true); }
  bool motionCB(wxMouseEvent& event) override;
};
