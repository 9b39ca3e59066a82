#include "framework/foundation/CommandManager.h"
#include "framework/foundation/FEvent.h"
#include "framework/foundation/Framework.h"
#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"
#include "framework/services/DiskServer.h"
#include "framework/services/FWorkspaceServer.h"
#include "framework/testing/RecordingMessageManager.h"
#include "framework/testing/TemporaryAppFolder.h"
#include "framework/views/FToolManager.h"
#include "kernel/KMessageServer.h"
#include "applayer/corvane/VfWorkspaceServer.h"
#include "applayer/corvane/VpMainFrame.h"
#include "applayer/corvane/VpMessageManager.h"
#include "applayer/corvane/VpPreferences.h"
#include "applayer/corvane/VxGlueManager.h"
#include "applayer/corvane/VxToolDatabase.h"
#include "applayer/corvane/VxUndoManager.h"
#include "applayer/corvane/tests/CorvaneTestSupport.h"

#include <wx/defs.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A message manager whose dialogs answer from a script instead of the screen.
class ScriptedMessageManager : public VpMessageManager {
public:
  int answer = 4;
  bool tickRemove = false;
  std::vector<std::wstring> shown;

protected:
  ~ScriptedMessageManager() override = default;
  int show(Kind, const wchar_t*, const wchar_t* text, bool& removed) override {
    shown.push_back(text);
    removed = tickRemove;
    return answer;
  }
};

}  // namespace

// Questions answer 4 yes, 2 no and 0 cancel (closing the dialog cancels); other dialogs 1.
TEST(VpMessageManagerTest, AnswerCodes) {
  struct Case {
    VpMessageManager::Kind kind;
    int toolkit;
    int expected;
  };
  const Case cases[] = {{VpMessageManager::e_question, wxID_YES, 4},
                        {VpMessageManager::e_question, wxID_NO, 2},
                        {VpMessageManager::e_question, wxID_CANCEL, 0},
                        {VpMessageManager::e_question, wxID_NONE, 0},
                        {VpMessageManager::e_error, wxID_OK, 1},
                        {VpMessageManager::e_warning, wxID_OK, 1},
                        {VpMessageManager::e_information, wxID_CANCEL, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(VpMessageManager::answerFor(c.kind, c.toolkit), c.expected) << c.kind << " " << c.toolkit;
}

// Through the framework's printQuestion: the manager's 4 is yes (2), its 2 no (1), 0 cancel.
TEST(VpMessageManagerTest, PrintQuestionReadsTheCodes) {
  auto* manager = new ScriptedMessageManager;
  KMessageServer::setMessageManager(manager);
  manager->answer = 4;
  EXPECT_EQ(KMessageServer::displayQuestionDialog(L"%ls", L"go?"), 4);
  manager->answer = 2;
  EXPECT_EQ(KMessageServer::displayQuestionDialog(L"%ls", L"go?"), 2);
  KMessageServer::setMessageManager(nullptr);
}

// A removable dialog the user asked not to see again answers its first answer without showing.
TEST(VpMessageManagerTest, RemovedDialogsKeepTheirAnswer) {
  auto* manager = new ScriptedMessageManager;
  manager->ref();
  manager->tickRemove = true;
  manager->answer = 2;
  EXPECT_EQ(manager->displayRemovableQuestionDialog(L"key", L"first"), 2);
  manager->answer = 4;
  EXPECT_EQ(manager->displayRemovableQuestionDialog(L"key", L"second"), 2);
  EXPECT_EQ(manager->displayRemovableQuestionDialog(L"other", L"third"), 4);
  // Dialogs without a key are always shown.
  EXPECT_EQ(manager->displayQuestionDialog(L"fourth"), 4);
  EXPECT_EQ(manager->displayQuestionDialog(L"fifth"), 4);
  EXPECT_EQ(manager->shown, (std::vector<std::wstring>{L"first", L"third", L"fourth", L"fifth"}));
  manager->displayWarningStatus(L"status");
  EXPECT_EQ(manager->getStatusText(), L"status");
  manager->unref();
}

namespace {

// The application's registry, groups and declarations only (no files read).
class VpPreferencesTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_registry = std::make_unique<VpPreferences>();
    m_registry->buildCommonGroups();
    m_registry->buildCommon();
    m_registry->buildGroups();
  }
  std::unique_ptr<VpPreferences> m_registry;
};

}  // namespace

// What the framework, the views, the floor and the shut-down read exists, typed, with its
// default.
TEST_F(VpPreferencesTest, DeclaresWhatTheSystemReads) {
  struct Case {
    const char* key;
    Param::Type type;
  };
  const Case cases[] = {
      {"auto-save-pref", Param::e_bool},       {"tooltips-enabled", Param::e_bool},
      {"debug-window", Param::e_bool},         {"fullscreen", Param::e_bool},
      {"update-method", Param::e_string},      {"split-mode", Param::e_string},
      {"orthographic-mode", Param::e_bool},    {"renderer-antialias", Param::e_bool},
      {"renderer-accum-bits", Param::e_int},   {"renderer-depth-bits", Param::e_int},
      {"invert-mouse", Param::e_bool},         {"rotation-speed", Param::e_float},
      {"rotate-around-selection", Param::e_bool}, {"floor-visible", Param::e_bool},
      {"left-grid-visible", Param::e_bool},    {"right-grid-visible", Param::e_bool},
      {"floor-x", Param::e_int},               {"floor-width", Param::e_int},
      {"floor-grid-color", Param::e_v3f},      {"floor-axis-color", Param::e_v3f},
      {"floor-plane-color", Param::e_v3f},     {"user-file", Param::e_string},
      {"screen-resolution", Param::e_v3f},     {"backdrop-xy-file", Param::e_string}};
  for (const Case& c : cases) {
    const Param* p = Preferences::find(c.key);
    ASSERT_NE(p, nullptr) << c.key;
    EXPECT_EQ(p->getType(), c.type) << c.key;
  }
  EXPECT_TRUE(Preferences::find("auto-save-pref")->getBoolValue());
  EXPECT_EQ(Preferences::find("split-mode")->getStringValue(), "split-four");
  EXPECT_EQ(Preferences::find("update-method")->getStringValue(), "all");
  EXPECT_EQ(Preferences::find("floor-x")->getIntValue(), 20);
  EXPECT_EQ(Preferences::find("floor-width")->getIntValue(), 1);
  EXPECT_FLOAT_EQ(Preferences::find("rotation-speed")->getFloatValue(), 1.0f);
  EXPECT_TRUE(Preferences::find("user-file")->getStringValue().EndsWith("user.scm"));
  // The grid and the axes are told apart.
  EXPECT_NE(Preferences::find("floor-grid-color")->getV3fValue(),
            Preferences::find("floor-axis-color")->getV3fValue());
}

// The UV editor's six settings, with a user's defaults: grid and texture shown, one tile, ten
// grid divisions, white layouts, the texture at half brightness. The counts stay positive.
TEST_F(VpPreferencesTest, DeclaresTheUVEditorsSettings) {
  ASSERT_NE(Preferences::find("uv-display-grid"), nullptr);
  EXPECT_TRUE(Preferences::find("uv-display-grid")->getBoolValue());
  ASSERT_NE(Preferences::find("uv-display-texture"), nullptr);
  EXPECT_TRUE(Preferences::find("uv-display-texture")->getBoolValue());
  Param* repeat = Preferences::find("uv-repeat-space");
  ASSERT_NE(repeat, nullptr);
  EXPECT_EQ(repeat->getIntValue(), 1);
  EXPECT_FALSE(repeat->setIntValue(0, nullptr));
  Param* steps = Preferences::find("uv-grid-num-step");
  ASSERT_NE(steps, nullptr);
  EXPECT_EQ(steps->getIntValue(), 10);
  EXPECT_FALSE(steps->setIntValue(-4, nullptr));
  ASSERT_NE(Preferences::find("uv-mesh-color"), nullptr);
  EXPECT_EQ(Preferences::find("uv-mesh-color")->getV3fValue(), Vector3f(1.0f, 1.0f, 1.0f));
  ASSERT_NE(Preferences::find("uv-texture-attenuation"), nullptr);
  EXPECT_FLOAT_EQ(Preferences::find("uv-texture-attenuation")->getFloatValue(), 0.5f);
}

// The split mode takes only the window's words; the ergonomics groups exist.
TEST_F(VpPreferencesTest, SplitWordsAndGroups) {
  Param* split = Preferences::find("split-mode");
  EXPECT_TRUE(split->setStringValue("split-one", nullptr));
  EXPECT_FALSE(split->setStringValue("split-five", nullptr));
  EXPECT_EQ(split->getStringValue(), "split-one");
  EXPECT_NE(Preferences::findGroup("group-ergonomics"), nullptr);
  EXPECT_NE(Preferences::findGroup("group-ergonomics-microscribe"), nullptr);
  EXPECT_NE(Preferences::findGroup("group-3d-floor"), nullptr);
}

// A second declaration leaves the first one alone.
TEST_F(VpPreferencesTest, DeclaringAgainKeepsTheFirst) {
  Preferences::find("floor-x")->setIntValue(7, nullptr);
  const int count = Preferences::getNumOfPreferences();
  m_registry->buildGroups();
  EXPECT_EQ(Preferences::getNumOfPreferences(), count);
  EXPECT_EQ(Preferences::find("floor-x")->getIntValue(), 7);
}

// The main frame closes the open undo step when the program is idle, and a close request ends
// the program through Framework::exit.
TEST(VpMainFrameTest, IdleClosesTheUndoStepAndCloseExits) {
  TemporaryAppFolder app;
  VpPreferences registry;
  auto* messages = new RecordingMessageManager;
  KMessageServer::setMessageManager(messages);
  Framework::resetExit();

  auto* frame = new VpMainFrame(nullptr, "quadrel-main-frame");
  frame->ref();
  EXPECT_EQ(VpMainFrame::getMainFrame(), frame);
  EXPECT_FALSE(frame->needsImageCheck());

  VxUndoManager::clearAll();
  VxUndoManager::nextUndo();
  EXPECT_TRUE(VxUndoManager::isInUndoContext());
  VpMainFrame::onIdle();
  EXPECT_FALSE(VxUndoManager::isInUndoContext());

  // Activation (id 0) is not a close request.
  auto* activated = new FWindowEvent(frame, 0);
  MultiRefObject::AutoRefUnref holdActivated(activated, RefGuardBase::e_delete);
  frame->processWindowEvent(*activated);
  EXPECT_FALSE(Framework::isExiting());
  auto* closing = new FWindowEvent(frame, 8);
  MultiRefObject::AutoRefUnref holdClosing(closing, RefGuardBase::e_delete);
  frame->processWindowEvent(*closing);
  EXPECT_TRUE(Framework::isExiting());

  frame->unref();
  EXPECT_EQ(VpMainFrame::getMainFrame(), nullptr);
  Framework::resetExit();
  VxUndoManager::clearAll();
  KMessageServer::setMessageManager(nullptr);
}

// build fills the workspace slots in order and clean empties them; each runs once.
TEST(VfWorkspaceServerTest, BuildFillsAndCleanEmptiesTheSlots) {
  TemporaryAppFolder app;
  auto* messages = new RecordingMessageManager;
  KMessageServer::setMessageManager(messages);
  ASSERT_TRUE(VfWorkspaceServer::build());
  EXPECT_TRUE(VfWorkspaceServer::isBuilt());
  Preferences* preferences = FWorkspaceServer::getCurrentPreferenceManager();
  EXPECT_NE(dynamic_cast<VpPreferences*>(preferences), nullptr);
  EXPECT_NE(Preferences::find("floor-grid-color"), nullptr);
  EXPECT_NE(FWorkspaceServer::getCurrentCommandManager(), nullptr);
  EXPECT_NE(FWorkspaceServer::getCurrentSignalManager(), nullptr);
  EXPECT_NE(dynamic_cast<VxToolDatabase*>(FWorkspaceServer::getCurrentToolDB()), nullptr);
  ASSERT_NE(FWorkspaceServer::getCurrentToolManager(), nullptr);
  EXPECT_NE(FWorkspaceServer::getCurrentToolManager()->getBaseTool(), nullptr);
  EXPECT_NE(FWorkspaceServer::getCurrentComponentManager(), nullptr);
  // A second build keeps what the first made.
  EXPECT_TRUE(VfWorkspaceServer::build());
  EXPECT_EQ(FWorkspaceServer::getCurrentPreferenceManager(), preferences);

  VfWorkspaceServer::clean();
  EXPECT_FALSE(VfWorkspaceServer::isBuilt());
  EXPECT_EQ(FWorkspaceServer::getCurrentPreferenceManager(), nullptr);
  EXPECT_EQ(FWorkspaceServer::getCurrentCommandManager(), nullptr);
  EXPECT_EQ(FWorkspaceServer::getCurrentSignalManager(), nullptr);
  EXPECT_EQ(FWorkspaceServer::getCurrentToolDB(), nullptr);
  EXPECT_EQ(FWorkspaceServer::getCurrentToolManager(), nullptr);
  EXPECT_EQ(FWorkspaceServer::getCurrentComponentManager(), nullptr);
  EXPECT_EQ(Preferences::find("floor-grid-color"), nullptr);
  VfWorkspaceServer::clean();
  // The script functions the tools registered (the framework's script tool among them) stay
  // with the command language until it is destroyed.
  CommandManager::destroy();
  KMessageServer::setMessageManager(nullptr);
}

// Plug-ins load from beside the executable, never from the working folder.
TEST(VfWorkspaceServerTest, PluginFolderIsBesideTheExecutable) {
  EXPECT_EQ(VfWorkspaceServer::getPluginFolder(), DiskServer::getExecutableDirectory() + "/Plugins");
}

// "undo" and "redo" join the command language with the framework's built-ins.
TEST(VxGlueManagerTest, UndoAndRedoAreScriptFunctions) {
  const bool started = CommandManager::isInitialized();
  VxGlueManager::buildGlueForSDK();
  VxGlueManager::buildGlueForVellor();
  EXPECT_TRUE(CommandManager::isInitialized());
  EXPECT_NE(CommandManager::findFunction("framework"), nullptr);
  const FunctionHandler* undo = CommandManager::findFunction("undo");
  const FunctionHandler* redo = CommandManager::findFunction("redo");
  ASSERT_NE(undo, nullptr);
  ASSERT_NE(redo, nullptr);
  EXPECT_EQ(undo->minArgs, 0);
  EXPECT_EQ(undo->maxArgs, 0);
  // With an empty history both do nothing.
  VxUndoManager::clearAll();
  CommandManager::eval("undo");
  CommandManager::eval("redo");
  if (!started) CommandManager::destroy();
}

// A glue build after the command language was destroyed (a second start-up in one process)
// finds the built-in functions again beside its own.
TEST(VxGlueManagerTest, GlueBuiltAfterDestroyRestoresTheBuiltIns) {
  VxGlueManager::buildGlueForVellor();
  CommandManager::destroy();
  VxGlueManager::buildGlueForVellor();
  EXPECT_TRUE(CommandManager::isInitialized());
  EXPECT_NE(CommandManager::findFunction("framework"), nullptr);
  EXPECT_NE(CommandManager::findFunction("workspace-manager"), nullptr);
  CommandManager::destroy();
}
