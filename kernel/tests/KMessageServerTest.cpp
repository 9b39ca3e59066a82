/*
 * Checks how KMessageServer formats wide text and passes it to the installed KMessageManager, with
 * a recording manager in place of a real display. A call goes through the static server into the
 * recorder, which stores operation, key and text and answers with a fixed number. The server is
 * global state, so the fixture installs a fresh manager before a test and destroys it afterwards.
 * Managers are reference counted, and a counter raised in the recorder's destructor shows when the
 * server lets go.
 */
#include "kernel/KMessageManager.h"
#include "kernel/KMessageServer.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Records every call it receives and answers dialogs with a fixed code.
class RecordingManager : public KMessageManager {
public:
  struct Call {
    std::string operation;
    std::wstring key;
    std::wstring text;
  };

  explicit RecordingManager(int* deaths = nullptr) : m_deaths(deaths) {}

  int displayErrorDialog(const wchar_t* text) override { return record("errorDialog", nullptr, text); }
  int displayRemovableErrorDialog(const wchar_t* key, const wchar_t* text) override {
    return record("removableErrorDialog", key, text);
  }
  void displayErrorStatus(const wchar_t* text) override { record("errorStatus", nullptr, text); }
  int displayInformationDialog(const wchar_t* text) override {
    return record("informationDialog", nullptr, text);
  }
  int displayRemovableInformationDialog(const wchar_t* key, const wchar_t* text) override {
    return record("removableInformationDialog", key, text);
  }
  void displayInformationStatus(const wchar_t* text) override { record("informationStatus", nullptr, text); }
  void displayLog(const wchar_t* text) override { record("log", nullptr, text); }
  int displayQuestionDialog(const wchar_t* text) override { return record("questionDialog", nullptr, text); }
  int displayReservedDialog(const wchar_t* text) override { return record("reserved", nullptr, text); }
  int displayRemovableQuestionDialog(const wchar_t* key, const wchar_t* text) override {
    return record("removableQuestionDialog", key, text);
  }
  int displayWarningDialog(const wchar_t* text) override { return record("warningDialog", nullptr, text); }
  int displayRemovableWarningDialog(const wchar_t* key, const wchar_t* text) override {
    return record("removableWarningDialog", key, text);
  }
  void displayWarningStatus(const wchar_t* text) override { record("warningStatus", nullptr, text); }

  std::vector<Call> calls;
  // Not zero, because zero is what the server returns without a manager.
  int answer = 7;

protected:
  // Protected, so a test can neither put the object on the stack nor delete it; it ends when its
  // last reference goes.
  ~RecordingManager() override {
    if (m_deaths) ++*m_deaths;
  }

private:
  // Copies key and text at once, as the server reuses its text buffer for the next message. A null
  // key gets a placeholder, but text must not be null.
  int record(const char* operation, const wchar_t* key, const wchar_t* text) {
    calls.push_back({operation, key ? key : L"<none>", text});
    return answer;
  }

  // May be null; otherwise the int must outlive this manager, which writes to it while being
  // destroyed.
  int* m_deaths;
};

class KMessageServerTest : public testing::Test {
protected:
  // The fixture takes no reference of its own, so m_manager dangles once the server drops the
  // manager, unless the test called ref() first.
  void SetUp() override {
    m_manager = new RecordingManager(&m_deaths);
    KMessageServer::setMessageManager(m_manager);
  }
  // Runs before the fixture's members go, so m_deaths still exists when the manager's destructor
  // adds to it.
  void TearDown() override { KMessageServer::destroy(); }

  // Needs at least one recorded call. The reference may become invalid with the next message,
  // because the vector can move its elements.
  const RecordingManager::Call& lastCall() const { return m_manager->calls.back(); }

  int m_deaths = 0;
  RecordingManager* m_manager = nullptr;
};

}  // namespace

TEST(KMessageServerNoManagerTest, DialogsAnswerZeroAndTextsAreDropped) {
  // There is no fixture here, so a manager left installed is dropped first.
  KMessageServer::destroy();
  ASSERT_EQ(KMessageServer::getMessageManager(), nullptr);
  EXPECT_EQ(KMessageServer::displayErrorDialog(L"e %d", 1), 0);
  EXPECT_EQ(KMessageServer::displayRemovableErrorDialog(L"k", L"e"), 0);
  EXPECT_EQ(KMessageServer::displayInformationDialog(L"i"), 0);
  EXPECT_EQ(KMessageServer::displayRemovableInformationDialog(L"k", L"i"), 0);
  EXPECT_EQ(KMessageServer::displayQuestionDialog(L"q"), 0);
  EXPECT_EQ(KMessageServer::displayRemovableQuestionDialog(L"k", L"q"), 0);
  EXPECT_EQ(KMessageServer::displayWarningDialog(L"w"), 0);
  EXPECT_EQ(KMessageServer::displayRemovableWarningDialog(L"k", L"w"), 0);
  KMessageServer::displayLog(L"log");
  KMessageServer::displayErrorStatus(L"s");
  KMessageServer::displayInformationStatus(L"s");
  KMessageServer::displayWarningStatus(L"s");
  KMessageServer::displayLogException(std::runtime_error("x"));
}

TEST_F(KMessageServerTest, EachCallReachesItsOperationFormatted) {
  struct Case {
    // Calls that return nothing are wrapped to yield 0, so one loop can check them all.
    std::function<int()> send;
    const char* operation;
    const wchar_t* key;
    int answer;  // 7 for dialogs, 0 for the calls without an answer
  };
  const Case cases[] = {
      {[] { return KMessageServer::displayErrorDialog(L"n=%d", 1); }, "errorDialog", L"<none>", 7},
      {[] { return KMessageServer::displayRemovableErrorDialog(L"key-e", L"n=%d", 1); }, "removableErrorDialog",
       L"key-e", 7},
      {[] { KMessageServer::displayErrorStatus(L"n=%d", 1); return 0; }, "errorStatus", L"<none>", 0},
      {[] { return KMessageServer::displayInformationDialog(L"n=%d", 1); }, "informationDialog", L"<none>", 7},
      {[] { return KMessageServer::displayRemovableInformationDialog(L"key-i", L"n=%d", 1); },
       "removableInformationDialog", L"key-i", 7},
      {[] { KMessageServer::displayInformationStatus(L"n=%d", 1); return 0; }, "informationStatus", L"<none>", 0},
      {[] { KMessageServer::displayLog(L"n=%d", 1); return 0; }, "log", L"<none>", 0},
      {[] { return KMessageServer::displayQuestionDialog(L"n=%d", 1); }, "questionDialog", L"<none>", 7},
      {[] { return KMessageServer::displayRemovableQuestionDialog(L"key-q", L"n=%d", 1); },
       "removableQuestionDialog", L"key-q", 7},
      {[] { return KMessageServer::displayWarningDialog(L"n=%d", 1); }, "warningDialog", L"<none>", 7},
      {[] { return KMessageServer::displayRemovableWarningDialog(L"key-w", L"n=%d", 1); }, "removableWarningDialog",
       L"key-w", 7},
      {[] { KMessageServer::displayWarningStatus(L"n=%d", 1); return 0; }, "warningStatus", L"<none>", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    // Starting from an empty record lets the size check below prove that one send gives exactly
    // one call.
    m_manager->calls.clear();
    EXPECT_EQ(c.send(), c.answer);
    ASSERT_EQ(m_manager->calls.size(), 1u);
    EXPECT_EQ(lastCall().operation, c.operation);
    EXPECT_EQ(lastCall().key, c.key);
    EXPECT_EQ(lastCall().text, L"n=1");
  }
}

TEST_F(KMessageServerTest, RemovableKeyIsNotFormatted) {
  // If the key were formatted too, it would become key-5.
  KMessageServer::displayRemovableWarningDialog(L"key-%d", L"value %d", 5);
  EXPECT_EQ(lastCall().key, L"key-%d");
  EXPECT_EQ(lastCall().text, L"value 5");
}

TEST_F(KMessageServerTest, WideStringsAreFormattedWithLs) {
  const wchar_t name[] = {L'f', 0x00E9, 0x4E2D, L'.', L'o', L'b', L'j', 0};
  // %ls takes a wide string on every platform, while the meaning of %s in a wide format differs
  // between them.
  KMessageServer::displayErrorDialog(L"Cannot open '%ls' (%d)", name, 2);
  EXPECT_EQ(lastCall().text, std::wstring(L"Cannot open '") + name + L"' (2)");
}

// Text from outside is an argument, so percent signs and conversions in it are shown as they are.
TEST_F(KMessageServerTest, OutsideTextWithPercentSignsIsShownVerbatim) {
  // Used as the format itself, this text would read arguments that were never passed, and %n would
  // write through one.
  const wchar_t* fromFile = L"100% done %s %n %ls";
  KMessageServer::displayLog(L"%ls", fromFile);
  EXPECT_EQ(lastCall().text, fromFile);
  KMessageServer::displayLogException(std::runtime_error("50% of %s %n"));
  EXPECT_EQ(lastCall().text, L"Unexpected exception: '50% of %s %n'");
}

TEST_F(KMessageServerTest, ExceptionTextIsWidenedByteByByte) {
  // Where char is signed this byte is negative; it must widen to 0xE9 and not to a sign-extended
  // value.
  KMessageServer::displayLogException(std::runtime_error("caf\xe9"));
  EXPECT_EQ(lastCall().operation, "log");
  EXPECT_EQ(lastCall().text, std::wstring(L"Unexpected exception: 'caf") + wchar_t(0xE9) + L"'");
}

TEST_F(KMessageServerTest, NullFormatShowsThePreviousTextAgain) {
  KMessageServer::displayInformationStatus(L"first %d", 1);
  // A null format leaves the shared buffer as it was, so the status text is sent again, now as an
  // error dialog.
  EXPECT_EQ(KMessageServer::displayErrorDialog(nullptr), 7);
  EXPECT_EQ(lastCall().operation, "errorDialog");
  EXPECT_EQ(lastCall().text, L"first 1");
}

TEST_F(KMessageServerTest, OverlongTextIsCutToTheBuffer) {
  // Longer than the buffer by 100 characters; kBufferSize - 1 of them arrive, as one place goes to
  // the terminator.
  const std::wstring longText(KMessageServer::kBufferSize + 100, L'x');
  KMessageServer::displayLog(L"%ls", longText.c_str());
  EXPECT_EQ(lastCall().text, longText.substr(0, KMessageServer::kBufferSize - 1));
  // The next short text replaces it completely.
  KMessageServer::displayLog(L"short");
  EXPECT_EQ(lastCall().text, L"short");
}

TEST_F(KMessageServerTest, ReinstallingTheManagerKeepsItAlive) {
  // The server holds the last reference to this manager. Releasing it before taking the new one
  // would destroy the object about to be installed.
  KMessageServer::build(m_manager);
  EXPECT_EQ(m_deaths, 0);
  EXPECT_EQ(KMessageServer::getMessageManager(), m_manager);
  EXPECT_EQ(KMessageServer::displayQuestionDialog(L"still there"), 7);
}

TEST_F(KMessageServerTest, InstallingAnotherOrNullReleasesThePrevious) {
  int otherDeaths = 0;
  auto* other = new RecordingManager(&otherDeaths);
  // Differs from the default 7, so the answer tells which manager took the call.
  other->answer = 3;
  KMessageServer::setMessageManager(other);
  // m_manager points to a destroyed object from here on, so neither it nor lastCall() may be used.
  EXPECT_EQ(m_deaths, 1);
  EXPECT_EQ(KMessageServer::displayWarningDialog(L"w"), 3);
  KMessageServer::setMessageManager(nullptr);
  EXPECT_EQ(otherDeaths, 1);
  EXPECT_EQ(KMessageServer::getMessageManager(), nullptr);
  EXPECT_EQ(KMessageServer::displayWarningDialog(L"w"), 0);
}

TEST_F(KMessageServerTest, ManagerHeldElsewhereSurvivesDestroy) {
  // This second reference carries the manager through destroy(); the unref() below gives it back
  // and ends the object.
  m_manager->ref();
  KMessageServer::destroy();
  EXPECT_EQ(m_deaths, 0);
  m_manager->unref();
  EXPECT_EQ(m_deaths, 1);
}
