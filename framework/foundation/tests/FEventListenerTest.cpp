/*
 * Checks how the listener interfaces fit together rather than how a window sends events. Listeners
 * of the FEventListener family share one counted base with an enabled flag, so a class that
 * implements several of them has one lifetime and one switch. Their operations do nothing unless
 * overridden, and a listener overrides just those it wants. FModifierListener stands outside that
 * family and has neither count nor flag.
 */
#include "framework/foundation/FEvent.h"
#include "framework/foundation/FEventListener.h"
#include "framework/foundation/FInputEvent.h"
#include "framework/foundation/FModifierEvent.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

// The flag passed in is written by the destructor, so it must outlive the object; it lets a test
// see the deletion without touching the deleted object.
class MouseBoth : public FMouseListener, public FMouseMotionListener {
public:
  explicit MouseBoth(bool* deleted) : m_deleted(deleted) {}
  ~MouseBoth() override { *m_deleted = true; }
  void onMousePressed(FMouseEvent&) override { ++pressed; }
  void onMouseMoved(FMouseEvent&) override { ++moved; }
  int pressed = 0;
  int moved = 0;

private:
  bool* m_deleted;
};

class ClosingOnly : public FWindowListener {
public:
  void onWindowClosing(FWindowEvent& event) override { closingIds.push_back(event.getId()); }
  std::vector<int> closingIds;
};

// What a window's fire operation does with a window event: the operation that matches the code.
void fireWindowEvent(FWindowListener& listener, FWindowEvent& event) {
  // Codes 4 and 5 have no operation here and reach the default, as unknown codes do.
  switch (event.getId()) {
    case 0: listener.onWindowActivated(event); break;
    case 1: listener.onWindowDeactivated(event); break;
    case 2: listener.onWindowIconified(event); break;
    case 3: listener.onWindowDeiconified(event); break;
    case 6: listener.onWindowOpened(event); break;
    case 7: listener.onWindowClosing(event); break;
    case 8: listener.onWindowClosed(event); break;
    case 9: listener.onWindowCollapsed(event); break;
    case 10: listener.onWindowExpanded(event); break;
    default: break;
  }
}

}  // namespace

// The object must come from new, as the last unref deletes it. Equal base addresses show that the
// base exists once. With a base for each interface, the first unref would bring the mouse count to
// zero and delete the object while the motion side still held it.
TEST(FEventListenerTest, TwoInterfacesShareOneReferenceCountAndOneFlag) {
  bool deleted = false;
  MouseBoth* both = new MouseBoth(&deleted);
  FMouseListener* mouse = both;
  FMouseMotionListener* motion = both;
  EXPECT_EQ(static_cast<FEventListener*>(mouse), static_cast<FEventListener*>(motion));
  EXPECT_EQ(static_cast<MultiRefObject*>(mouse), static_cast<MultiRefObject*>(motion));
  mouse->ref();
  motion->ref();
  mouse->unref();
  EXPECT_FALSE(deleted);
  motion->setListeningEnabled(false);
  EXPECT_FALSE(mouse->isListeningEnabled());
  FMouseEvent event;
  mouse->onMousePressed(event);
  motion->onMouseMoved(event);
  EXPECT_EQ(both->pressed, 1);
  EXPECT_EQ(both->moved, 1);
  motion->unref();
  EXPECT_TRUE(deleted);
}

TEST(FEventListenerTest, NewListenerIsEnabled) {
  FKeyListener listener;
  EXPECT_TRUE(listener.isListeningEnabled());
  listener.setListeningEnabled(false);
  EXPECT_FALSE(listener.isListeningEnabled());
}

// Of the nine events sent, only code 7 leaves a trace; the other eight end in the inherited empty
// operations.
TEST(FEventListenerTest, ListenerOverridingOneOperationIgnoresTheOthers) {
  ClosingOnly listener;
  for (int id : {0, 1, 2, 3, 6, 7, 8, 9, 10}) {
    FWindowEvent event(nullptr, id);
    fireWindowEvent(listener, event);
  }
  EXPECT_EQ(listener.closingIds, std::vector<int>{7});
}

TEST(FEventListenerTest, InterfaceBasesAreAsDocumented) {
  static_assert(std::is_base_of_v<FEventListener, FWindowListener>);
  static_assert(std::is_base_of_v<MultiRefObject, FEventListener>);
  static_assert(std::is_base_of_v<FEventListener, FMenuListener>);
  static_assert(!std::is_base_of_v<FEventListener, FModifierListener>);
  // Without a reference count, a modifier listener's lifetime is up to its owner; the virtual
  // destructor allows deletion through the interface pointer.
  static_assert(!std::is_base_of_v<MultiRefObject, FModifierListener>);
  static_assert(std::has_virtual_destructor_v<FModifierListener>);
  // The menu listener shares the common base with the others, so a menu that also listens to
  // mouse and timer events has one flag.
  FMenuListener menu;
  FEventListener* base = &menu;
  // dynamic_cast also leads down from a virtual base, where a static_cast would not compile.
  EXPECT_EQ(dynamic_cast<FMenuListener*>(base), &menu);
  EXPECT_TRUE(menu.isListeningEnabled());
}

TEST(FEventListenerTest, ModifierListenerHearsItsTwoKinds) {
  class Recorder : public FModifierListener {
  public:
    void onModifierKeyChanged(FModifierEvent& e) override { keys = e.getModifier().getMask(); }
    void onModifierMouseChanged(FModifierEvent& e) override { mouse = e.getModifier().getMask(); }
    int keys = 0, mouse = 0;
  } recorder;
  // The masks differ, 1 and 32, so a mix-up of the two operations would show in the recorded
  // values.
  FModifierEvent keyEvent(nullptr, 1, FModifier(1));
  FModifierEvent mouseEvent(nullptr, 2, FModifier(32));
  recorder.onModifierKeyChanged(keyEvent);
  recorder.onModifierMouseChanged(mouseEvent);
  EXPECT_EQ(recorder.keys, 1);
  EXPECT_EQ(recorder.mouse, 32);
}
