#pragma once

#include "framework/foundation/FInputEvent.h"
#include "framework/foundation/FToolEvent.h"
#include "framework/views/FToolManager.h"
#include "framework/views/FView.h"
#include "framework/views/tests/ToolTestSupport.h"

#include <functional>
#include <string>

// A master tool that writes each tool event it receives as "id:name button" and can consume,
// throw or run a hook on a chosen one.
class InputTool : public ScriptedTool {
public:
  explicit InputTool(const std::string& id) : ScriptedTool(id), m_name(id) {}

  void keyPressed(FToolKeyEvent& e) override { got("key-pressed " + std::to_string(e.getKeyCode()), e); }
  void keyReleased(FToolKeyEvent& e) override { got("key-released " + std::to_string(e.getKeyCode()), e); }
  void mouseMoved(FToolMouseEvent& e) override { got(withButton("moved", e), e); }
  void mousePressed(FToolMouseEvent& e) override { got(withButton("pressed", e), e); }
  void mouseReleased(FToolMouseEvent& e) override { got(withButton("released", e), e); }
  void mouseClicked(FToolMouseEvent& e) override { got(withButton("clicked", e), e); }
  void mouseDoubleClicked(FToolMouseEvent& e) override { got(withButton("double-clicked", e), e); }
  void mouseLongClickStarted(FToolMouseEvent& e) override { got(withButton("long-started", e), e); }
  void mouseLongClickEnded(FToolMouseEvent& e) override { got(withButton("long-ended", e), e); }

  bool acceptUV() const override { return uv; }

  std::string consumeOn;  // a journal name (without the id) whose event is consumed
  std::string throwOn;
  std::function<void()> hook;  // run on the first pressed event
  bool uv = false;

private:
  static std::string withButton(const std::string& name, FToolMouseEvent& e) {
    return name + " " + std::to_string(e.getMouseButton());
  }
  void got(const std::string& name, FToolEvent& e) {
    note(m_name + ":" + name);
    if (name.rfind("pressed", 0) == 0 && hook) {
      auto run = hook;
      hook = nullptr;
      run();
    }
    if (name == throwOn) throw std::runtime_error("tool failure");
    if (name == consumeOn) e.consume();
  }
  std::string m_name;
};

// The tool machinery with a tool event manager in front of it; events are made as a view would
// hand them over.
class ToolEventTest : public ToolMachineryTest {
protected:
  InputTool* pushInputMaster(const std::string& id) {
    auto* tool = new InputTool(id);
    tool->ref();
    EXPECT_TRUE(manager->pushMasterTool(tool));
    tool->unref();
    journal().clear();
    return tool;
  }

  FToolEventManager& events() { return manager->getEventManager(); }

  // Handles a mouse event (code, button, modifier mask, time) and answers whether it was consumed.
  bool mouse(int code, int button, int modifiers, int32_t time, void* source = nullptr) {
    auto* event = new FMouseEvent(source);
    MultiRefObject::AutoRefUnref hold(event, MultiRefObject::AutoRefUnref::e_delete);
    event->setMouseEvent(code);
    event->setMouseButton(button);
    event->setModifiers(modifiers);
    event->setTimeStamp(time);
    event->setMousePosition(Vector2s(int16_t(10 + time % 7), 20));
    events().handleEvent(*event);
    return event->isConsumed();
  }
  bool key(int code, int keyCode, int32_t time = 0) {
    auto* event = new FKeyEvent;
    MultiRefObject::AutoRefUnref hold(event, MultiRefObject::AutoRefUnref::e_delete);
    event->setKeyEvent(code);
    event->setKeyCode(keyCode);
    event->setTimeStamp(time);
    events().handleEvent(*event);
    return event->isConsumed();
  }
  // The timer firing, as the toolkit's event loop would call it.
  void fireTimer() { static_cast<wxTimer&>(events()).Notify(); }

  std::vector<std::string> got(const std::string& id) {
    std::vector<std::string> lines;
    for (const std::string& line : linesOf(id + ":")) lines.push_back(line.substr(id.size() + 1));
    return lines;
  }
};
