#pragma once

#include "core/MultiRefObject.h"
#include "framework/foundation/FEventListener.h"
#include "framework/services/FModifierManager.h"

#include <cstdint>

class FCommand;
class FToolKeyEvent;
class FToolMouseEvent;
class FView;
class FWindow;
class ToolManager;
class wxKeyEvent;
class wxMouseEvent;

// The tool listener interfaces; the tool event manager of the views calls them. They share one
// reference count (virtual base), so a tool or feedback has one count whatever it implements.
class FToolKeyListener : public virtual MultiRefObject {
public:
  virtual void keyPressed(FToolKeyEvent&) {}
  virtual void keyReleased(FToolKeyEvent&) {}
  virtual void keyTyped(FToolKeyEvent&) {}
};

class FToolMouseMotionListener : public virtual MultiRefObject {
public:
  virtual void mouseMoved(FToolMouseEvent&) {}
};

class FToolMouseListener : public virtual MultiRefObject {
public:
  virtual void mousePressed(FToolMouseEvent&) {}
  virtual void mouseReleased(FToolMouseEvent&) {}
  virtual void mouseClicked(FToolMouseEvent&) {}
  virtual void mouseDoubleClicked(FToolMouseEvent&) {}
  virtual void mouseLongClickStarted(FToolMouseEvent&) {}
  virtual void mouseLongClickEnded(FToolMouseEvent&) {}
};

// The event-facing base of tools and feedback shapes: each tool event that carries its window
// event is handed to one simple callback (keyboardCB, keyboardUpCB, motionCB, buttonCB), and the
// tool event is consumed when the callback answers true. A tool overrides the callbacks, not the
// listener operations. Each FTool owns a modifier manager and listens to it itself.
class FTool : public FToolKeyListener,
              public FToolMouseMotionListener,
              public FToolMouseListener,
              public FModifierListener {
public:
  FTool();
  // A copy starts as a new object: unlocked, with a modifier manager of its own.
  FTool(const FTool& other);
  FTool& operator=(const FTool&) = delete;
  ~FTool() override;

  void keyPressed(FToolKeyEvent& event) override;
  void keyReleased(FToolKeyEvent& event) override;
  virtual void draw(FView*) {}
  // Marks the feedback part of the picture invalid, so that feedback is drawn again.
  virtual void onBeforeDraw();
  virtual bool canExecuteCommand(FCommand*) { return true; }
  virtual void onBeforeExecuteCommand(FCommand*) {}
  virtual void onAfterExecuteCommand(FCommand*) {}
  virtual bool accept3D() const { return true; }
  virtual bool acceptUV() const { return false; }
  virtual bool keyboardCB(wxKeyEvent&) { return false; }
  virtual bool keyboardUpCB(wxKeyEvent&) { return false; }
  virtual bool buttonCB(wxMouseEvent&) { return false; }
  virtual bool motionCB(wxMouseEvent&) { return false; }
  virtual FWindow* getPropertiesWindow(FWindow*) { return nullptr; }

  void mouseMoved(FToolMouseEvent& event) override;
  void mousePressed(FToolMouseEvent& event) override;
  void mouseReleased(FToolMouseEvent& event) override;
  void mouseClicked(FToolMouseEvent& event) override;
  void mouseDoubleClicked(FToolMouseEvent& event) override;

  // The tool manager draws no locked tool; locks count.
  void lock() { ++m_lockCount; }
  void unlock() { --m_lockCount; }
  bool isLocked() const { return m_lockCount != 0; }

  // The current tool manager, or null.
  static ToolManager* getToolManager();
  FModifierManager& getModifierManager() { return m_modifierManager; }

private:
  FModifierManager m_modifierManager;
  int32_t m_lockCount = 0;
};
