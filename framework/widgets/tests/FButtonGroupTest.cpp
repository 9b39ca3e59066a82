/*
 * Checks that a button group keeps one of its buttons selected, and that a bound parameter and the
 * selection follow each other. The fixture puts three buttons in a group and compares their states
 * as a list of flags. A last test checks which calls of setSelected reach an item listener.
 */
#include "framework/foundation/FEvent.h"
#include "framework/foundation/FEventListener.h"
#include "framework/foundation/Param.h"
#include "framework/testing/HeldReference.h"
#include "framework/widgets/FAbstractButton.h"
#include "framework/widgets/FButtonGroup.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class RadioButton : public FAbstractButton {};

class ItemJournal : public FItemListener {
public:
  void onItemStateChanged(FItemEvent& e) override { changes.push_back(e.getStateChange()); }
  std::vector<int> changes;
};

// Three buttons in one group.
class FButtonGroupTest : public ::testing::Test {
protected:
  // The test takes its own reference before adding, so a button outlives its removal from the
  // group and can still be examined.
  void SetUp() override {
    for (auto& button : m_buttons) {
      button = new RadioButton;
      button->ref();
      m_group->add(button);
    }
  }
  // The group lets go of the buttons first, while the test's references still keep them alive.
  void TearDown() override {
    m_group->removeAll();
    for (RadioButton* button : m_buttons) button->unref();
  }

  std::vector<bool> selection() const {
    std::vector<bool> out;
    for (RadioButton* button : m_buttons) out.push_back(button->isSelected());
    return out;
  }

  Held<FButtonGroup> m_group;
  RadioButton* m_buttons[3] = {};
};

}  // namespace

TEST_F(FButtonGroupTest, SelectingOneButtonDeselectsTheOthers) {
  m_buttons[0]->setSelected(true);
  m_buttons[1]->setSelected(true);  // as a click would
  EXPECT_EQ(selection(), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(m_group->getSelectedIndex(), 1);
  EXPECT_EQ(m_group->getSelectedButton(), m_buttons[1]);
  m_group->setSelectedIndex(2);
  EXPECT_EQ(selection(), (std::vector<bool>{false, false, true}));
  // An index outside 0 to 2 leaves the selection as it was.
  m_group->setSelectedIndex(3);
  m_group->setSelectedIndex(-1);
  EXPECT_EQ(selection(), (std::vector<bool>{false, false, true}));
}

TEST_F(FButtonGroupTest, ARemovedButtonNoLongerTakesPart) {
  m_group->add(m_buttons[0]);  // listed twice
  EXPECT_EQ(m_buttons[0]->getNumberOfItemListeners(), 2);
  // One remove undoes both listings, and the reference count falls back to the test's own 1.
  m_group->remove(m_buttons[0]);
  EXPECT_EQ(m_buttons[0]->getNumberOfItemListeners(), 0);
  EXPECT_EQ(m_buttons[0]->getRefCount(), 1);
  EXPECT_EQ(m_group->getButtonIndex(m_buttons[0]), -1);
  m_buttons[1]->setSelected(true);
  // Button 0 is outside the group now, so selecting it leaves button 1 selected.
  m_buttons[0]->setSelected(true);
  EXPECT_EQ(selection(), (std::vector<bool>{true, true, false}));
}

TEST_F(FButtonGroupTest, ABooleanParameterFollowsTheSelectionBothWays) {
  Param flag("flag", Param::e_bool, "", 0);
  m_group->setParam(&flag);
  // False stands for index 0 and true for index 1.
  EXPECT_EQ(m_group->getSelectedIndex(), 0);
  m_buttons[1]->setSelected(true);
  EXPECT_TRUE(flag.getBoolValue());
  m_buttons[0]->setSelected(true);
  EXPECT_FALSE(flag.getBoolValue());
  flag.setBoolValue(true, nullptr);
  EXPECT_EQ(selection(), (std::vector<bool>{false, true, false}));
  // The parameter is a local that dies before the group, so it is unbound first.
  m_group->setParam(nullptr);
}

TEST_F(FButtonGroupTest, AStringParameterPicksItsChoiceByIndex) {
  Param mode("mode", Param::e_string, "", 0);
  for (const char* choice : {"a", "b", "c"}) mode.addString(choice, mode.getNumberOfStrings());
  mode.setStringValue("B", nullptr);
  m_group->setParam(&mode);
  EXPECT_EQ(m_group->getSelectedIndex(), 1);  // compared without regard to case
  m_buttons[2]->setSelected(true);
  EXPECT_EQ(mode.getStringValue(), "c");
  m_group->setParam(nullptr);
}

TEST(FAbstractButtonTest, OnlyAChangeOfTheSelectedStateIsAnnounced) {
  Held<RadioButton> button;
  Held<ItemJournal> journal;
  button->addItemListener(journal.get());
  button->addItemListener(nullptr);
  button->setSelected(false);
  button->setSelected(true);
  button->setSelected(true);
  button->setSelected(false);
  // Of the four calls only the second and fourth change the state, giving 1 and then 0.
  EXPECT_EQ(journal->changes, (std::vector<int>{1, 0}));
  EXPECT_EQ(button->getItemListener(1), nullptr);
  button->removeItemListener(journal.get());
  EXPECT_EQ(button->getNumberOfItemListeners(), 0);
}
