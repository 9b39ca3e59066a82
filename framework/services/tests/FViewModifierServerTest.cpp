/*
 * Drives the modifier server with bit masks and checks which listeners hear of a change and in
 * what order. The server keeps one current mask and compares each new one with it, telling key
 * changes apart from mouse button changes. Mask and listener list are shared by the tests, so the
 * fixture resets both.
 */
#include "framework/foundation/FEventListener.h"
#include "framework/foundation/FModifierEvent.h"
#include "framework/services/FViewModifierServer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class RecordingListener : public FModifierListener {
public:
  // The mask logged is the whole new one, not just the bits that changed.
  void onModifierKeyChanged(FModifierEvent& e) override {
    log += "key" + std::to_string(e.getModifier().getMask()) + " ";
  }
  void onModifierMouseChanged(FModifierEvent& e) override {
    log += "mouse" + std::to_string(e.getModifier().getMask()) + " ";
  }
  std::string log;
};

class FViewModifierServerTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Reset before the listener joins, so that the log starts empty.
    FViewModifierServer::updateModifiers(0);
    FViewModifierServer::addModifierListener(&listener);
  }
  void TearDown() override {
    FViewModifierServer::removeModifierListener(&listener);
    FViewModifierServer::updateModifiers(0);
  }
  RecordingListener listener;
};

}  // namespace

// Only the part that changed is told; both parts, the key part first.
TEST_F(FViewModifierServerTest, TellsThePartsThatChanged) {
  FViewModifierServer::updateModifiers(16);  // left button
  EXPECT_EQ(listener.log, "mouse16 ");
  listener.log.clear();
  FViewModifierServer::updateModifiers(16 | 1);  // Shift added
  EXPECT_EQ(listener.log, "key17 ");
  listener.log.clear();
  // Keys go from 1 to 2 and buttons from 16 to 64, so both calls come, each with 2 + 64 = 66.
  FViewModifierServer::updateModifiers(2 | 64);  // Alt and middle instead
  EXPECT_EQ(listener.log, "key66 mouse66 ");
  listener.log.clear();
  FViewModifierServer::updateModifiers(2 | 64);
  EXPECT_EQ(listener.log, "");
  EXPECT_EQ(FViewModifierServer::getModifiers().getMask(), 66);
}

// A removed listener hears nothing, also when it is removed by another one during a call.
TEST_F(FViewModifierServerTest, RemovedListenersHearNothing) {
  struct Remover : FModifierListener {
    FModifierListener* victim = nullptr;
    void onModifierKeyChanged(FModifierEvent&) override {
      FViewModifierServer::removeModifierListener(victim);
    }
  } remover;
  // Taken out and added again behind the remover, which is therefore called first and can drop it
  // within the same round.
  FViewModifierServer::removeModifierListener(&listener);
  remover.victim = &listener;
  FViewModifierServer::addModifierListener(&remover);
  FViewModifierServer::addModifierListener(&listener);
  FViewModifierServer::updateModifiers(1);
  EXPECT_EQ(listener.log, "");
  // The remover is a local, so it must leave the server before it goes out of scope.
  FViewModifierServer::removeModifierListener(&remover);
}
