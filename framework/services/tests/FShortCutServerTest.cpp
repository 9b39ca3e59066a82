#include "framework/foundation/CommandManager.h"
#include "framework/foundation/FCommand.h"
#include "framework/foundation/FInputEvent.h"
#include "framework/foundation/FShortCut.h"
#include "framework/services/FCommandManager.h"
#include "framework/services/FShortCutServer.h"
#include "framework/testing/HeldReference.h"

#include <gtest/gtest.h>

namespace {

int runs = 0;

FKeyEvent keyEvent(int keyCode, int modifiers) {
  FKeyEvent event;
  event.setKeyEvent(1);
  event.setKeyCode(keyCode);
  event.setModifiers(modifiers);
  return event;
}

class FShortCutServerTest : public ::testing::Test {
protected:
  void SetUp() override {
    runs = 0;
    FCommandServer::build();
    CommandManager::addFunction(
        [](int, scw_object**) -> scw_object* {
          ++runs;
          return nullptr;
        },
        "count-run", 0, -1);
  }
  void TearDown() override {
    FShortCutServer::removeAllShortCuts();
    FCommandServer::destroy();
    CommandManager::destroy();
  }
};

}  // namespace

TEST(FShortCutTextTest, KeyNamesReadIgnoringCase) {
  struct Case {
    const char* name;
    int code;
  };
  const Case cases[] = {{"next", 313},    {"Next", 313},   {"#Next", 384},  {"f12", 353},
                        {"F1", 342},      {"PageUp", 368}, {"pagedown", 369}, {"#Enter", 372},
                        {"#3", 329},      {"#f2", 374},    {"Return", 13},  {"a", 65},
                        {"Z", 90},        {"abc", 65},     {"", 0},         {"5", 53},
                        {"\xc4\xb5", 309}, {"\xc3\xa9", 233}, {"#/", 396},    {"Ctrl", 308}};
  for (const Case& c : cases)
    EXPECT_EQ(FShortCutServer::stringToKeyCode(wxString::FromUTF8(c.name)), c.code) << c.name;
}

TEST(FShortCutTextTest, EveryWrittenKeyReadsBack) {
  for (int code = 1; code <= 0x3000; ++code) {
    const wxString name = FShortCutServer::keyCodeToString(code);
    if (name.empty()) continue;
    EXPECT_EQ(FShortCutServer::stringToKeyCode(name), code >= 'a' && code <= 'z' ? code - 32 : code)
        << code;
  }
  // Codes an XML attribute cannot carry are written as the empty name.
  for (int code : {0, -1, 10, 31, 0xD800, 0xFFFE, 0x110000})
    EXPECT_EQ(FShortCutServer::keyCodeToString(code), "") << code;
  EXPECT_EQ(FShortCutServer::keyCodeToString(309), wxString::FromUTF8("\xc4\xb5"));
  EXPECT_EQ(FShortCutServer::keyCodeToString(346), "F5");
  EXPECT_EQ(FShortCutServer::keyCodeToString(375), "#F3");
}

TEST(FShortCutTextTest, ModifiersAreReadBySubstringsAndWrittenInAFixedOrder) {
  struct Case {
    const char* text;
    int mask;
  };
  const Case cases[] = {{"", 0},          {"alt", 0},         {"Alt", 2},
                        {"CtrlCmd", 4},   {"Shift+Ctrl", 5},  {"xxShiftyyCtrl", 5},
                        {"CmdShift", 5},  {"MetaAlt", 10},    {"AltCmdMetaShift", 15}};
  for (const Case& c : cases)
    EXPECT_EQ(FShortCutServer::stringToModifiers(c.text), c.mask) << c.text;
  EXPECT_EQ(FShortCutServer::modifiersToString(5), "CmdShift");
  EXPECT_EQ(FShortCutServer::modifiersToString(15), "AltCmdMetaShift");
  EXPECT_EQ(FShortCutServer::modifiersToString(16 | 32 | 64), "");  // mouse bits never written
}

TEST_F(FShortCutServerTest, AKeyEventRunsTheCommandOfItsWholeMask) {
  FCommand* command = FCommandServer::addCommand("run", "(count-run)", "g", "", "", 313, 4, false);
  ASSERT_NE(command, nullptr);
  FKeyEvent pageDown = keyEvent(313, 4);
  EXPECT_TRUE(FShortCutServer::executeCommand(pageDown));
  FKeyEvent withMouse = keyEvent(313, 4 | 16);
  EXPECT_FALSE(FShortCutServer::executeCommand(withMouse));
  FKeyEvent pageDownName = keyEvent(369, 4);
  EXPECT_FALSE(FShortCutServer::executeCommand(pageDownName));
  EXPECT_EQ(runs, 1);
  // A shortcut bound to nothing runs nothing.
  FShortCutServer::addShortCut(new FShortCut(342, 0));
  FKeyEvent f1 = keyEvent(342, 0);
  EXPECT_FALSE(FShortCutServer::executeCommand(f1));
}

TEST_F(FShortCutServerTest, RemovingAShortCutListedTwiceTakesOutTheFirstEntry) {
  Held<FShortCut> shortCut(65, 0);
  Held<FShortCut> other(66, 0);
  EXPECT_FALSE(FShortCutServer::addShortCut(nullptr));
  FShortCutServer::addShortCut(shortCut.get());
  FShortCutServer::addShortCut(other.get());
  FShortCutServer::addShortCut(shortCut.get());
  EXPECT_TRUE(FShortCutServer::removeShortCut(shortCut.get()));
  EXPECT_EQ(FShortCutServer::getNumberOfShortCuts(), 2);
  EXPECT_EQ(FShortCutServer::getShortCut(0), other.get());
  EXPECT_EQ(FShortCutServer::getShortCut(1), shortCut.get());
  EXPECT_EQ(FShortCutServer::getShortCut(2), nullptr);
  EXPECT_FALSE(FShortCutServer::removeShortCut(nullptr));
  FShortCutServer::removeAllShortCuts();
  EXPECT_EQ(shortCut->getRefCount(), 1);
}
