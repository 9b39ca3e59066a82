/*
 * Checks how the keyboard manager passes the focus along its chain of handlers and which handler
 * receives keys. The manager keeps the chain, the current position, the last handler and a lock in
 * static state, which the fixture clears after each test. The handlers write every focus call to
 * one log, a plus for gained and a minus for taken away, so a test can compare both the calls and
 * their order.
 */
#include "framework/services/KeyboardManager.h"

#include <gtest/gtest.h>

#include <wx/event.h>

#include <string>

namespace {

// A handler that records the focus calls it receives and may refuse the focus.
class RecordingHandler : public KeyboardHandler {
public:
  // The log is borrowed and has to outlive the handler; here it belongs to the fixture while the
  // handlers are locals of the tests.
  explicit RecordingHandler(const char* name, std::string* log, bool accepts = true)
      : KeyboardHandler(name), m_log(log), m_accepts(accepts) {}
  bool acceptFocus() override { return m_accepts; }
  void enableFocus() override { *m_log += getHandlerName().ToStdString() + "+"; }
  void disableFocus() override { *m_log += getHandlerName().ToStdString() + "-"; }
  bool processKeyboardEvent(wxKeyEvent&) override {
    ++keys;
    return true;
  }
  bool processTextWidgetChange(TextInput*) override { return true; }
  int keys = 0;

private:
  std::string* m_log;
  bool m_accepts;
};

class KeyboardManagerTest : public testing::Test {
protected:
  // Unlocking matters when a test stops between lock and unlock: the keys of the following tests
  // would be held back.
  void TearDown() override {
    KeyboardManager::removeAllHandlers();
    KeyboardManager::unlock();
  }
  std::string log;
};

TEST_F(KeyboardManagerTest, FirstHandlerTakesFocusAtOnce) {
  RecordingHandler a("a", &log);
  EXPECT_TRUE(KeyboardManager::addKeyboardHandler(&a));
  EXPECT_EQ(KeyboardManager::getCurrentPosition(), 0);
  EXPECT_TRUE(a.hasFocus());
  EXPECT_EQ(log, "a+");
}

// With a focused, the next in line is b, which refuses. The position stays 0, c is not tried
// although it would accept, and no focus call is made.
TEST_F(KeyboardManagerTest, NextHandlerThatRefusesLeavesFocusWithoutSearchingFurther) {
  RecordingHandler a("a", &log), b("b", &log, false), c("c", &log);
  for (KeyboardHandler* h : {static_cast<KeyboardHandler*>(&a), static_cast<KeyboardHandler*>(&b),
                             static_cast<KeyboardHandler*>(&c)})
    KeyboardManager::addKeyboardHandler(h);
  log.clear();
  EXPECT_EQ(KeyboardManager::goToNextHandler(), 0);
  EXPECT_TRUE(a.hasFocus());
  EXPECT_FALSE(c.hasFocus());
  EXPECT_EQ(log, "");
}

// Moving from a to b also calls disableFocus on c, which never had the focus, so that call must be
// harmless on a handler without it. From position 2 the next step goes to 0.
TEST_F(KeyboardManagerTest, FocusUpdateTellsEveryHandlerInChainOrder) {
  RecordingHandler a("a", &log), b("b", &log), c("c", &log);
  KeyboardManager::addKeyboardHandler(&a);
  KeyboardManager::addKeyboardHandler(&b);
  KeyboardManager::addKeyboardHandler(&c);
  log.clear();
  EXPECT_EQ(KeyboardManager::goToNextHandler(), 1);
  EXPECT_EQ(log, "a-b+c-");
  EXPECT_EQ(KeyboardManager::goToNextHandler(), 2);
  EXPECT_EQ(KeyboardManager::goToNextHandler(), 0);  // wraps
}

// Switching to b remembers a as the last handler, and null means going back to that one.
TEST_F(KeyboardManagerTest, SwitchToNullReturnsToThePreviousHandler) {
  RecordingHandler a("a", &log), b("b", &log);
  KeyboardManager::addKeyboardHandler(&a);
  KeyboardManager::addKeyboardHandler(&b);
  EXPECT_EQ(KeyboardManager::switchToHandler(&b), 1);
  EXPECT_EQ(KeyboardManager::getLastHandler(), &a);
  EXPECT_EQ(KeyboardManager::switchToHandler(nullptr), 0);
  EXPECT_TRUE(a.hasFocus());
  EXPECT_FALSE(b.hasFocus());
}

// The return value is the position that holds after the call, so a refused switch shows as the
// unchanged 0.
TEST_F(KeyboardManagerTest, HandlerOutsideTheChainDoesNotTakeFocus) {
  RecordingHandler a("a", &log), stranger("s", &log);
  KeyboardManager::addKeyboardHandler(&a);
  EXPECT_EQ(KeyboardManager::switchToHandler(&stranger), 0);
  EXPECT_FALSE(stranger.hasFocus());
}

// With b current at position 1, removing a moves b to 0 and c to 1. The position number is kept,
// so c becomes current. Removing a again returns false because it is no longer in the chain.
TEST_F(KeyboardManagerTest, RemovingAHandlerBeforeTheCurrentPassesThePositionToItsFollower) {
  RecordingHandler a("a", &log), b("b", &log), c("c", &log);
  KeyboardManager::addKeyboardHandler(&a);
  KeyboardManager::addKeyboardHandler(&b);
  KeyboardManager::addKeyboardHandler(&c);
  KeyboardManager::switchToHandler(&b);
  EXPECT_TRUE(KeyboardManager::removeKeyboardHandler(&a));
  EXPECT_EQ(KeyboardManager::getCurrentPosition(), 1);
  EXPECT_EQ(KeyboardManager::getCurrentKeyboardHandler(), &c);
  EXPECT_FALSE(KeyboardManager::removeKeyboardHandler(&a));
}

// Unlike the removal of an earlier handler, this goes back to the remembered handler, here a.
TEST_F(KeyboardManagerTest, RemovingTheFocusedHandlerGivesFocusBackToTheLastOne) {
  RecordingHandler a("a", &log), b("b", &log);
  KeyboardManager::addKeyboardHandler(&a);
  KeyboardManager::addKeyboardHandler(&b);
  KeyboardManager::switchToHandler(&b);
  KeyboardManager::removeKeyboardHandler(&b);
  EXPECT_EQ(KeyboardManager::getCurrentKeyboardHandler(), &a);
  EXPECT_TRUE(a.hasFocus());
}

// An empty chain is marked by position -1 and a null handler, and removeAllHandlers returns false
// when there is nothing to remove.
TEST_F(KeyboardManagerTest, RemovingTheOnlyHandlerEmptiesTheChain) {
  RecordingHandler a("a", &log);
  KeyboardManager::addKeyboardHandler(&a);
  KeyboardManager::removeKeyboardHandler(&a);
  EXPECT_EQ(KeyboardManager::getCurrentPosition(), -1);
  EXPECT_EQ(KeyboardManager::getCurrentKeyboardHandler(), nullptr);
  EXPECT_FALSE(KeyboardManager::removeAllHandlers());
}

// Leaving the inner scope destroys b while it has the focus. Neither the current nor the last
// handler may then still point to it, so both have to be a.
TEST_F(KeyboardManagerTest, DestroyedHandlerLeavesTheChain) {
  RecordingHandler a("a", &log);
  KeyboardManager::addKeyboardHandler(&a);
  {
    RecordingHandler b("b", &log);
    KeyboardManager::addKeyboardHandler(&b);
    KeyboardManager::switchToHandler(&b);
  }
  EXPECT_EQ(KeyboardManager::getHandlerCount(), 1);
  EXPECT_EQ(KeyboardManager::getCurrentKeyboardHandler(), &a);
  EXPECT_NE(KeyboardManager::getLastHandler(), nullptr);
  EXPECT_EQ(KeyboardManager::getLastHandler(), &a);
}

// While locked, a key is neither delivered nor reported as handled, but a text change still
// reaches the handler. After unlocking, the second argument decides: false holds the key back,
// true delivers it, so the count ends at 1.
TEST_F(KeyboardManagerTest, LockHoldsKeysBackButNotTextChanges) {
  RecordingHandler a("a", &log);
  KeyboardManager::addKeyboardHandler(&a);
  wxKeyEvent key(wxEVT_KEY_DOWN);
  KeyboardManager::lock();
  EXPECT_FALSE(KeyboardManager::processKeyboardEvent(key, true));
  EXPECT_EQ(a.keys, 0);
  auto* input = reinterpret_cast<TextInput*>(&a);  // never dereferenced by the chain
  EXPECT_TRUE(KeyboardManager::processTextWidgetChange(input));
  KeyboardManager::unlock();
  EXPECT_FALSE(KeyboardManager::processKeyboardEvent(key, false));
  EXPECT_EQ(a.keys, 0);
  EXPECT_TRUE(KeyboardManager::processKeyboardEvent(key, true));
  EXPECT_EQ(a.keys, 1);
}

}  // namespace
