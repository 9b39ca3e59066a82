/*
 * Checks which values constructors, setters and copies leave in the various event classes, and
 * that an item event shares ownership of its button. Many numbers passed to a constructor end up
 * in a class-specific field while the type id or the id stays 0, so the tests read both sides.
 */
#include "framework/foundation/FEvent.h"
#include "framework/foundation/FInputEvent.h"
#include "framework/foundation/FModifierEvent.h"
#include "framework/foundation/FToolEvent.h"
#include "framework/widgets/FAbstractButton.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A button that says when it is gone.
class TestButton : public FAbstractButton {
public:
  explicit TestButton(bool* deleted) : m_deleted(deleted) {}

protected:
  // Being protected, it stops a test from deleting the button directly or placing it on the stack;
  // the button goes when its last reference is released.
  ~TestButton() override { *m_deleted = true; }

private:
  bool* m_deleted;
};

// There is no window at this address. Events may store and compare the pointer, but nothing here
// may dereference it.
FWindow* const kWindow = reinterpret_cast<FWindow*>(0x1000);

}  // namespace

TEST(FEventTest, TypeIdsOfEachKind) {
  EXPECT_EQ(FWindowEvent(kWindow, 7).getTypeID(), 7);
  EXPECT_EQ(FCommandEvent(nullptr, 2).getTypeID(), 2);
  EXPECT_EQ(FActionEvent(nullptr).getTypeID(), 0);
  EXPECT_EQ(FChangeEvent(nullptr).getTypeID(), 0);
  // The number becomes the type id and leaves the id at 0, whereas the timer event below keeps its
  // 3 out of the type id.
  EXPECT_EQ(FInputTextEvent(nullptr, 1).getTypeID(), 1);
  EXPECT_EQ(FInputTextEvent(nullptr, 1).getId(), 0);
  EXPECT_EQ(FInputEvent().getTypeID(), 73);
  EXPECT_EQ(FKeyEvent().getTypeID(), 75);
  EXPECT_EQ(FMouseEvent().getTypeID(), 77);
  // A wheel event has the same type id as a plain mouse event, so the id alone cannot tell them
  // apart.
  EXPECT_EQ(FMouseWheelEvent(kWindow, 1, 120).getTypeID(), 77);
  EXPECT_EQ(FToolEvent().getTypeID(), 84);
  // Each of the three tool numbers is 84 * 256 plus the number of the plain event: 21504 + 73 =
  // 21577, and likewise with 75 and 77.
  EXPECT_EQ(FToolInputEvent().getTypeID(), 21577);
  EXPECT_EQ(FToolKeyEvent().getTypeID(), 21579);
  EXPECT_EQ(FToolMouseEvent().getTypeID(), 21581);
  EXPECT_EQ(FTimerEvent(nullptr, 3).getTypeID(), 0);
}

TEST(FEventTest, NumbersGoToTheirFields) {
  const FAdjustmentEvent adjustment(nullptr, 4, 17);
  EXPECT_EQ(adjustment.getAdjustmentType(), 4);
  EXPECT_EQ(adjustment.getValue(), 17);
  EXPECT_EQ(adjustment.getId(), 0);
  FTimerEvent timer(nullptr, 2);
  EXPECT_EQ(timer.getType(), 2);
  EXPECT_EQ(timer.getDelay(), 0);
  timer.setDelay(40);
  EXPECT_EQ(timer.getDelay(), 40);
  const FMouseWheelEvent wheel(kWindow, 1, -240);
  EXPECT_EQ(wheel.getScrollType(), 1);
  EXPECT_EQ(wheel.getWheelRotation(), -240);
  EXPECT_EQ(wheel.getId(), 0);
  EXPECT_EQ(wheel.getSource(), kWindow);
  const FWindowEvent window(kWindow, 5);
  EXPECT_EQ(window.getWindowSource(), kWindow);
  EXPECT_EQ(window.getId(), 5);
  FDockEvent dock(kWindow, 3);
  EXPECT_EQ(dock.getDock(), kWindow);
  EXPECT_EQ(dock.getDockableFrame(), nullptr);
  dock.setMousePosition(Vector2s(3, 4));
  EXPECT_EQ(dock.getMousePosition(), Vector2s(3, 4));
}

TEST(FEventTest, CopyCarriesTheFieldsButStartsUnconsumed) {
  FKeyEvent key(kWindow);
  key.setTimeStamp(99);
  key.setKeyEvent(2);
  key.setKeyChar(L'\u00e9');
  key.setKeyCode(314);
  // 5 is 1 + 4, the shift and control bits; the alt bit, 2, stays clear.
  key.setModifiers(5);
  key.consume();
  const FKeyEvent copy(key);
  EXPECT_FALSE(copy.isConsumed());
  EXPECT_EQ(copy.getTimeStamp(), 99);
  EXPECT_EQ(copy.getSource(), kWindow);
  EXPECT_EQ(copy.getKeyEvent(), 2);
  EXPECT_EQ(copy.getKeyChar(), L'\u00e9');
  EXPECT_EQ(copy.getKeyCode(), 314);
  EXPECT_TRUE(copy.isShiftDown());
  EXPECT_TRUE(copy.isControlCommandDown());
  EXPECT_FALSE(copy.isAltDown());

  FToolMouseEvent tool;
  tool.setMouseEvent(10);
  tool.setModifiersAtClickStart(FModifier(17));
  tool.setMousePositionAtClickStart(Vector2s(5, 6));
  tool.consume();
  FToolMouseEvent assigned;
  // Both sides are consumed before the assignment, so the false below shows that assigning resets
  // the flag, neither copying it nor leaving it alone.
  assigned.consume();
  assigned = tool;
  EXPECT_FALSE(assigned.isConsumed());
  EXPECT_EQ(assigned.getMouseEvent(), 10);
  EXPECT_EQ(assigned.getModifiersAtClickStart().getMask(), 17);
  EXPECT_EQ(assigned.getMousePositionAtClickStart(), Vector2s(5, 6));
}

TEST(FEventTest, ConsumeAndUnconsume) {
  FEvent event;
  EXPECT_FALSE(event.isConsumed());
  event.consume();
  EXPECT_TRUE(event.isConsumed());
  event.unconsume();
  EXPECT_FALSE(event.isConsumed());
}

TEST(FEventTest, NewMouseEventHasNoTablet) {
  FMouseEvent mouse;
  // Odd starting values reveal whether a call that answers false still writes to its output
  // arguments; it must not.
  int device = -1;
  float pressure = -1, tangent = -1;
  Vector3f orientation(9, 9, 9);
  EXPECT_FALSE(mouse.getTabletInfo(device, pressure, tangent, orientation));
  EXPECT_EQ(device, -1);
  EXPECT_EQ(orientation, Vector3f(9, 9, 9));
  // The defaults show once the event says it has tablet values.
  mouse.setHasTablet(true);
  EXPECT_TRUE(mouse.getTabletInfo(device, pressure, tangent, orientation));
  EXPECT_EQ(device, 7);
  EXPECT_EQ(orientation, Vector3f(0, 1, 0));
  mouse.setTabletInfo(2, 0.5f, 0.25f, Vector3f(1, 0, 0));
  EXPECT_TRUE(mouse.getTabletInfo(device, pressure, tangent, orientation));
  EXPECT_EQ(device, 2);
  // 0.5 and 0.25 are exact in binary, so comparing floats for equality is fine here.
  EXPECT_EQ(pressure, 0.5f);
  EXPECT_EQ(tangent, 0.25f);
  EXPECT_EQ(orientation, Vector3f(1, 0, 0));
}

TEST(FEventTest, ItemEventKeepsItsButtonAlive) {
  bool deleted = false;
  TestButton* button = new TestButton(&deleted);
  // The test's own reference; the event adds a second one, which keeps the button alive after the
  // test lets go.
  button->ref();
  auto* event = new FItemEvent(button, 1);
  event->ref();
  EXPECT_EQ(event->getItemSource(), button);
  EXPECT_EQ(event->getStateChange(), 1);
  EXPECT_EQ(event->getId(), 0);
  button->unref();  // the owner lets go: the event still holds it
  EXPECT_FALSE(deleted);
  // Deleting the event releases the last reference to the button, so one unref() ends both.
  event->unref();
  EXPECT_TRUE(deleted);
  const FItemEvent empty;
  EXPECT_EQ(empty.getItemSource(), nullptr);
  EXPECT_EQ(empty.getStateChange(), 0);
}

TEST(FEventTest, ModifierEventIsAKernelEvent) {
  FModifierEvent event(nullptr, 2, FModifier(16));
  // Binding to the base reference makes the inheritance a compile-time check.
  const KEvent& base = event;
  EXPECT_EQ(base.getEventId(), 2);
  EXPECT_EQ(event.getModifier().getMask(), 16);
  event.setTimeStamp(12);
  event.setConsumed(true);
  // Unlike the key event above, whose copy keeps time stamp 99, this copy starts again at 0 and
  // carries only the modifier.
  const FModifierEvent copy(event);
  EXPECT_EQ(copy.getTimeStamp(), 0);
  EXPECT_FALSE(copy.isConsumed());
  EXPECT_EQ(copy.getModifier().getMask(), 16);
}
