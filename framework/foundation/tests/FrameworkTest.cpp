/*
 * Checks Framework's static helpers for redraws, byte order, folders and the machine, along with
 * the class test of the render manager. The redraw tests install a recording manager in
 * KRenderServer, so each render that Framework or the kernel lock lets through leaves its
 * immediate flag in a list. That server, the preferences and the application folder are shared by
 * the whole process, so the fixtures put back what they set. Every startRedrawViews needs its
 * endRedrawViews, or later redraws would stay deferred.
 */
#include "framework/foundation/Framework.h"
#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"
#include "framework/services/DiskServer.h"
#include "framework/testing/TemporaryAppFolder.h"
#include "framework/views/FRenderManager.h"
#include "kernel/KRenderServer.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/filename.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Records each render and the immediate flag it was given.
class RecordingRenderManager : public FRenderManager {
public:
  void render() override { renders.push_back(isImmediateRedrawMode()); }
  std::vector<bool> renders;
};

class RedrawBracketTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_manager = new RecordingRenderManager;
    KRenderServer::setCurrentManager(m_manager);
    m_registry = std::make_unique<Preferences>();
  }
  // Takes the manager out before the registry goes, so the next test does not find this one's
  // recorder still current.
  void TearDown() override {
    KRenderServer::setCurrentManager(nullptr);
    m_registry.reset();
  }
  RecordingRenderManager* m_manager = nullptr;
  std::unique_ptr<Preferences> m_registry;
};

}  // namespace

TEST_F(RedrawBracketTest, RedrawOutsideABracketRendersAtOnce) {
  // Outside a bracket the flag passes straight through to the manager, and the counter is back at
  // 0 afterwards.
  Framework::redrawViews(true);
  EXPECT_EQ(m_manager->renders, std::vector<bool>{true});
  Framework::redrawViews(false);
  EXPECT_EQ(m_manager->renders, (std::vector<bool>{true, false}));
  EXPECT_EQ(Framework::getNumRedraws(), 0);
  EXPECT_FALSE(Framework::getRedrawNeeded());
}

TEST_F(RedrawBracketTest, NestedBracketsRenderOnceAtTheOutermostEnd) {
  // Three starts need three ends. After two the depth is still 1 and nothing is drawn; the third
  // draws once. The recorded true can only come from that last end, since the request and the
  // inner ends passed false.
  for (int i = 0; i < 3; ++i) Framework::startRedrawViews();
  Framework::redrawViews(false);
  Framework::endRedrawViews(false);
  Framework::endRedrawViews(false);
  EXPECT_TRUE(m_manager->renders.empty());
  Framework::endRedrawViews(true);
  EXPECT_EQ(m_manager->renders, std::vector<bool>{true});

  // Nobody asked: the bracket ends without a render.
  Framework::startRedrawViews();
  Framework::endRedrawViews(true);
  EXPECT_EQ(m_manager->renders.size(), 1u);
}

TEST_F(RedrawBracketTest, OuterKernelLockDefersTheRender) {
  // The kernel's own lock holds the render back as a bracket does, and the unlock delivers it with
  // the flag given earlier.
  KRenderServer::lock();
  Framework::redrawViews(true);
  EXPECT_TRUE(m_manager->renders.empty());
  KRenderServer::unlock();
  EXPECT_EQ(m_manager->renders, std::vector<bool>{true});
}

TEST_F(RedrawBracketTest, UpdateMethodIsReadAtEachCall) {
  // Keeps the address, not the value: which counter is handed out depends on the update method,
  // and going back to "current" must give this same one.
  int32_t& current = Framework::getNumRedraws();
  EXPECT_FALSE(Framework::mustUpdateAll());
  auto* method = new Param("update-method", Param::e_string, "", 0);
  ASSERT_TRUE(Preferences::add(method, ""));
  method->setStringValue("ALL", nullptr);
  EXPECT_TRUE(Framework::mustUpdateAll());
  EXPECT_NE(&Framework::getNumRedraws(), &current);
  method->setStringValue("current", nullptr);
  EXPECT_FALSE(Framework::mustUpdateAll());
  EXPECT_EQ(&Framework::getNumRedraws(), &current);
  // Taken out and deleted by its owner: read again, not through a kept pointer.
  Preferences::remove("update-method");
  // remove only takes the parameter out of the registry; the test still owns it.
  delete method;
  EXPECT_FALSE(Framework::mustUpdateAll());
}

TEST(RenderManagerTypeTest, CastFindsOnlyFrameworkManagers) {
  KRenderManager* plain = new KRenderManager;
  plain->ref();
  // A plain kernel manager is a base object, not a framework one, so the cast answers null.
  EXPECT_EQ(FRenderManager::cast(plain), nullptr);
  plain->unref();
  FRenderManager* framework = new FRenderManager;
  framework->ref();
  // Goes through the base pointer, so the cast has to find the type at run time.
  KClass* asKernel = framework;
  EXPECT_EQ(FRenderManager::cast(asKernel), framework);
  EXPECT_TRUE(FRenderManager::getClassTypeID().isDerivedFrom(KRenderManager::getClassTypeID()));
  EXPECT_TRUE(framework->isImmediateRedrawMode());
  framework->unref();
  // Null in gives null out, without a look at the type.
  EXPECT_EQ(FRenderManager::cast(static_cast<KClass*>(nullptr)), nullptr);
}

TEST(FrameworkByteOrderTest, ReversesEachElement) {
  unsigned char bytes[] = {0x01, 0x02, 0x03, 0x04};
  // Bytes swap inside each element while the elements keep their places: 01 02 | 03 04 becomes 02
  // 01 | 04 03, not 04 03 02 01.
  Framework::reverseByteOrder(bytes, 2, 2);
  EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + 4),
            (std::vector<unsigned char>{0x02, 0x01, 0x04, 0x03}));
  unsigned int word = 0x11223344;
  Framework::reverseLongInt(word);
  EXPECT_EQ(word, 0x44332211u);
  unsigned short half = 0x1122;
  Framework::reverseShortInt(half);
  EXPECT_EQ(half, 0x2211);
}

namespace {

class FrameworkFoldersTest : public ::testing::Test {
protected:
  // The preference is static and would otherwise change the user folder in later tests.
  void TearDown() override { Preferences::setAppUserDirPreference(wxString()); }
  // Two levels deep, so that the application folder has a parent inside the temporary tree for the
  // "../data/" lookup.
  TemporaryAppFolder m_folder{"install/bin"};
  // Both references are initialised from m_folder, so they must stay declared after it.
  const wxString& m_root = m_folder.root();
  const wxString& m_app = m_folder.app();
};

}  // namespace

TEST_F(FrameworkFoldersTest, FilesAreFoundFromTheApplicationFolder) {
  EXPECT_EQ(Framework::findFile("data/"), wxString());
  wxMkdir(m_root + "/install/data");
  // The application folder has no data folder yet, so the one beside it is found. Once both exist,
  // the application's own wins.
  EXPECT_EQ(Framework::findFile("data/"), m_app + "/../data/");
  wxMkdir(m_app + "/data");
  EXPECT_EQ(Framework::findFile("data/"), m_app + "/data/");
  EXPECT_EQ(Framework::getDataTextPath(), m_app + "/data/txt/");
  EXPECT_EQ(Framework::getDataPluginPath(), m_app + "/Plugins/");
  EXPECT_EQ(Framework::getApplicationPath(), m_app);
}

TEST_F(FrameworkFoldersTest, ApplicationFolderDefaultsToTheExecutables) {
  DiskServer::setAppPath(wxString());
  const wxString folder = Framework::getApplicationPath();
  EXPECT_FALSE(folder.empty());
  // The folder is recognised by the test program lying in it, so this name must follow the
  // program's.
  EXPECT_TRUE(wxFileExists(folder + "/PanelryFoundationTests"));
}

TEST_F(FrameworkFoldersTest, UserHomeHoldsTheApplicationUserFolder) {
  // Read before the preference is set, as the base for the longer path expected below.
  const wxString documents = Framework::getCurrentUserHome();
  ASSERT_FALSE(documents.empty());
  EXPECT_TRUE(documents.EndsWith("/"));
  Preferences::setAppUserDirPreference("Quadrel");
  EXPECT_EQ(Framework::getCurrentUserHome(), documents + "Brevant 3D/Quadrel/");
  // The calls above have also made the folder on disk, not just put the path together.
  EXPECT_TRUE(wxDirExists(documents + "Brevant 3D/Quadrel"));
  wxFileName::Rmdir(documents + "Brevant 3D", wxPATH_RMDIR_RECURSIVE);
}

TEST(FrameworkMachineTest, AnswersWithoutADisplay) {
  // Answers that vary by machine are checked only for being present or at least 1.
  EXPECT_GE(Framework::getNumberOfCPU(), 1);
  EXPECT_EQ(Framework::getCPUModel(), "Intel compatible class");
  EXPECT_FALSE(Framework::getOsVersion().empty());
  EXPECT_TRUE(Framework::getLowLevelFrameworkVersion().StartsWith("wxWidgets"));
  EXPECT_FALSE(Framework::getCurrentUserID().empty());
  EXPECT_EQ(Framework::getToolTipManager(), nullptr);
  EXPECT_FALSE(Framework::preprocessSystemMessage(nullptr, nullptr, nullptr));
}
