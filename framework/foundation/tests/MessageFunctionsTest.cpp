/*
 * Checks the variadic print functions by putting a recording manager into the kernel's message
 * server and reading back the operation and text of each call. The fixture installs a fresh
 * recorder before each of its tests and calls destroy() on the server afterwards. A table drives
 * the checks that five functions share, while printLog and printQuestion have their own expected
 * answers. The last test uses no fixture, so it can see what happens with no manager at all.
 */
#include "framework/foundation/MessageFunctions.h"
#include "framework/testing/RecordingMessageManager.h"
#include "kernel/KMessageServer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class MessageFunctionsTest : public ::testing::Test {
protected:
  void SetUp() override {
    manager = new RecordingMessageManager;
    KMessageServer::setMessageManager(manager);
  }
  void TearDown() override { KMessageServer::destroy(); }

  RecordingMessageManager* manager = nullptr;
};

using PrintFunction = int (*)(const wchar_t*, ...);

struct PrintCase {
  const char* name;
  PrintFunction function;
  const char* operation;
};

// printError and printBug both expect errorDialog, so the operation alone does not tell them
// apart.
const PrintCase kPrintCases[] = {
    {"printError", printError, "errorDialog"},
    {"printInfo", printInfo, "informationDialog"},
    {"printWarning", printWarning, "warningDialog"},
    {"printMessage", printMessage, "informationStatus"},
    {"printBug", printBug, "errorDialog"},
};

}  // namespace

TEST_F(MessageFunctionsTest, EachPrintFunctionReachesItsKernelOperation) {
  for (const PrintCase& c : kPrintCases) {
    SCOPED_TRACE(c.name);
    // Calls pile up in the recorder; without the clear, the second case would find two calls and
    // compare with the first.
    manager->calls.clear();
    EXPECT_EQ(c.function(L"%ls has %d items", L"list", 3), 1);
    ASSERT_EQ(manager->calls.size(), 1u);
    EXPECT_EQ(manager->calls[0].operation, c.operation);
    EXPECT_EQ(manager->calls[0].text, L"list has 3 items");
  }
}

TEST_F(MessageFunctionsTest, NullFormatAnswersMinusOneAndShowsNothing) {
  for (const PrintCase& c : kPrintCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.function(nullptr), -1);
  }
  EXPECT_EQ(printQuestion(nullptr), -1);
  EXPECT_TRUE(manager->calls.empty());
}

TEST_F(MessageFunctionsTest, PrintLogAlwaysAnswersOneAndShowsNothing) {
  EXPECT_EQ(printLog(nullptr), 1);
  EXPECT_EQ(printLog(L"%ls", L"text"), 1);
  EXPECT_TRUE(manager->calls.empty());
}

// The finished text must not serve as a format again: "file %d%s.txt" would then ask for two
// arguments that nobody passed.
TEST_F(MessageFunctionsTest, PercentSignInTheFinishedTextShowsUnchanged) {
  printError(L"%ls", L"100%");
  printWarning(L"%ls", L"file %d%s.txt");
  printMessage(L"%ls", L"50% done");
  ASSERT_EQ(manager->calls.size(), 3u);
  EXPECT_EQ(manager->calls[0].text, L"100%");
  EXPECT_EQ(manager->calls[1].text, L"file %d%s.txt");
  EXPECT_EQ(manager->calls[2].text, L"50% done");
}

TEST_F(MessageFunctionsTest, LongMessagesAreCutToTheBuffer) {
  // One place of the buffer is kept for the terminator, so kMessageBufferSize - 1 characters are
  // the longest text that arrives whole.
  const std::wstring whole(kMessageBufferSize - 1, L'x');
  printInfo(L"%ls", whole.c_str());
  const std::wstring longer(kMessageBufferSize + 100, L'y');
  printInfo(L"%ls", longer.c_str());
  ASSERT_EQ(manager->calls.size(), 2u);
  EXPECT_EQ(manager->calls[0].text, whole);
  EXPECT_EQ(manager->calls[1].text, std::wstring(kMessageBufferSize - 1, L'y'));
}

TEST_F(MessageFunctionsTest, QuestionAnswerMapping) {
  const struct {
    int kernel;
    int expected;
  } cases[] = {{-1, 2}, {-7, 2}, {0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 2}, {8, 2}};
  // Kernel answers 0 and 1 both give 0, only 2 gives 1, and the other values tried, negative ones
  // included, give 2.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kernel);
    manager->answer = c.kernel;
    EXPECT_EQ(printQuestion(L"%ls", L"save-prefs"), c.expected);
  }
  EXPECT_EQ(manager->calls.back().operation, "questionDialog");
}

TEST(MessageFunctionsNoManagerTest, WithoutAManagerNothingShowsAndQuestionsAnswerZero) {
  KMessageServer::destroy();
  EXPECT_EQ(printError(L"x"), 1);
  EXPECT_EQ(printMessage(L"x"), 1);
  EXPECT_EQ(printQuestion(L"x"), 0);
}
