/*
 * Checks how a modifier manager tells its listeners about a new mask: key bits and mouse bits in
 * separate calls, both before the stored mask is updated. A Listener writes each call as a line
 * into a log owned by the test, and may consume the event to keep it from the listeners after it.
 */
#include "framework/foundation/FEventListener.h"
#include "framework/foundation/FModifierEvent.h"
#include "framework/services/FModifierManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Listener : public FModifierListener {
public:
  Listener(const char* name, std::vector<std::string>& log, bool consumes = false)
      : m_name(name), m_log(log), m_consumes(consumes) {}
  void onModifierKeyChanged(FModifierEvent& event) override { hear("key", event); }
  void onModifierMouseChanged(FModifierEvent& event) override { hear("mouse", event); }

  // When set, hear() adds the mask the manager still holds during the call, which shows whether
  // the notice came before the update.
  FModifierManager* manager = nullptr;

private:
  void hear(const char* what, FModifierEvent& event) {
    std::string line = m_name + " " + what + " " + std::to_string(event.getModifier().getMask());
    if (manager) line += " was " + std::to_string(manager->getModifier().getMask());
    m_log.push_back(line);
    if (m_consumes) event.setConsumed(true);
  }

  std::string m_name;
  std::vector<std::string>& m_log;
  bool m_consumes;
};

}  // namespace

TEST(FModifierManagerTest, KeyAndMouseChangesAreFiredApartBeforeTheStateChanges) {
  std::vector<std::string> log;
  FModifierManager manager;
  Listener listener("a", log);
  listener.manager = &manager;
  manager.addModifierListener(&listener);
  // 1 is a key bit and 16 a mouse bit, so going from 0 to 17 fires twice, key first, each time
  // with the whole new mask.
  manager.setModifier(FModifier(1 | 16));
  manager.setModifier(FModifier(1 | 16));  // equal: nobody hears
  // From 17 to 33 only the mouse bit moves, 16 to 32; the key bit 1 stays, so no key call is made.
  manager.setModifier(FModifier(1 | 32));
  const std::vector<std::string> expected = {"a key 17 was 0", "a mouse 17 was 0",
                                             "a mouse 33 was 17"};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(manager.getModifier().getMask(), 33);
}

TEST(FModifierManagerTest, AConsumingListenerStopsTheOthers) {
  std::vector<std::string> log;
  FModifierManager manager;
  Listener first("first", log, true), second("second", log);
  manager.addModifierListener(&first);
  manager.addModifierListener(&second);
  // Adding null must leave nothing behind that the later firing would call.
  manager.addModifierListener(nullptr);
  manager.setModifier(FModifier(4));
  EXPECT_EQ(log, std::vector<std::string>{"first key 4"});
  manager.removeModifierListener(&first);
  manager.setModifier(FModifier(0));
  EXPECT_EQ(log.back(), "second key 0");
  // The copy keeps the state, not the listeners.
  FModifierManager copy(manager);
  EXPECT_EQ(copy.getModifier().getMask(), 0);
  EXPECT_TRUE(FModifierManager::hasCompatibleType(&copy));
}
