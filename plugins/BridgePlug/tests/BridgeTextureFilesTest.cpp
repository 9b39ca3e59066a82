/*
 * Checks where a material's texture is written and under which name. The first tests cover the
 * numbering alone, without touching the disk; the others call textureFileFor on a real image with
 * the runtime folder pointed below HOME. The folders and paths lists run in parallel: an entry
 * pairs an image's file name with the folder its texture belongs in, and later calls look there
 * first. Since a call can rename the image and extend the lists, the order of calls within a test
 * matters.
 */
#include "plugins/BridgePlug/BridgeTextureFiles.h"

#include "applayer/corvane/VxImageImpl.h"
#include "applayer/plugrite/VxImage.h"
#include "applayer/plugrite/VxMaterial.h"
#include "applayer/plugrite/VxSdkGlobals.h"
#include "applayer/plugrite/VxTexture.h"

#include <gtest/gtest.h>

#include <wx/image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Numbers 1 to 99 are two digits. From 100 on, n - 100 gives a digit and a letter: 110 leaves 10,
// so 1 and A; 199 leaves 99, so 9 and J. The number goes before the last extension, and a dot in a
// folder's name does not count as one.
TEST(BridgeTextureNameTest, NumberedCandidates) {
  struct Case {
    const char* target;
    int n;
    const char* name;
  } cases[] = {
      {"/r/wood.jpg", 1, "/r/wood_01.jpg"},     {"/r/wood.jpg", 2, "/r/wood_02.jpg"},
      {"/r/wood.jpg", 99, "/r/wood_99.jpg"},    {"/r/wood.jpg", 100, "/r/wood_0A.jpg"},
      {"/r/wood.jpg", 109, "/r/wood_0J.jpg"},   {"/r/wood.jpg", 110, "/r/wood_1A.jpg"},
      {"/r/wood.jpg", 199, "/r/wood_9J.jpg"},   {"/r/wood_01.jpg", 1, "/r/wood_01_01.jpg"},
      {"/r/a.b/noext", 1, "/r/a.b/noext_01"},   {"/r/noext", 2, "/r/noext_02"},
      {"/r/x.tar.gz", 1, "/r/x.tar_01.gz"},
  };
  for (const Case& c : cases) EXPECT_EQ(numberedTextureName(c.target, c.n), c.name) << c.target << " " << c.n;
}

TEST(BridgeTextureNameTest, FirstFreeCandidateOrTheLast) {
  std::set<std::string> taken = {"t.png", "t_01.png", "t_02.png"};
  auto exists = [&](const std::string& name) { return taken.count(name) > 0; };
  EXPECT_EQ(newTextureName("t.png", exists), "t_03.png");
  // With each name taken the search stops at number 199 and returns it although it exists.
  EXPECT_EQ(newTextureName("t.png", [](const std::string&) { return true; }), "t_9J.png");
}

// A texture of a 2 × 2 picture, whose image names a file elsewhere.
class BridgeTextureFileTest : public ::testing::Test {
protected:
  // Runs before each test, so the image handlers are registered only if the JPEG one is missing.
  // The environment must be set before bridgeContentRoot() reads it, and HOME must exist, as a
  // path cannot be built from null.
  void SetUp() override {
    if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG)) wxInitAllImageHandlers();
    VxSdkGlobals::initObjects(new VxImageImpl, nullptr, nullptr);
    setenv("XDG_RUNTIME_DIR", (fs::path(std::getenv("HOME")) / "runtime").c_str(), 1);
    fs::create_directories(std::getenv("XDG_RUNTIME_DIR"));
    root = bridgeContentRoot();
    image = new VxImage;
    image->create(2, 2, VxSdkImage::RGB);
    image->setFileName("C:\\img\\wood.jpg");
    texture = new VxTexture;
    // The test's own reference keeps the texture alive until TearDown, whatever the material does
    // with it.
    texture->ref();
    texture->setImage(image);
    material.setTexture(0, texture);
  }
  // Undoes SetUp from the inside out: the material lets go of the texture, then the test does, and
  // the globals go last. XDG_RUNTIME_DIR must be set here, for remove_all takes its value.
  void TearDown() override {
    material.setTexture(0, nullptr);
    texture->unref();
    fs::remove_all(std::getenv("XDG_RUNTIME_DIR"));
    VxSdkGlobals::destroyObjects();
  }

  std::string root;
  VxImage* image = nullptr;
  VxTexture* texture = nullptr;
  VxMaterial material;
  std::vector<std::string> folders, paths;
};

TEST_F(BridgeTextureFileTest, ContentRootUnderTheRuntimeFolder) {
  EXPECT_EQ(root, std::string(std::getenv("XDG_RUNTIME_DIR")) + "/content/Runtime/textures/qdrbridge/");
  EXPECT_TRUE(fs::is_directory(root));
}

TEST_F(BridgeTextureFileTest, ExistingNamesGetNumbers) {
  // The file already there is left alone and the texture goes to the next free number. The image
  // then bears the name of the written file, while paths keeps the name it had before.
  std::ofstream(root + "wood.jpg") << "someone else's";
  EXPECT_EQ(textureFileFor(material, "node", folders, paths), root + "wood_01.jpg");
  EXPECT_TRUE(fs::exists(root + "wood_01.jpg"));
  EXPECT_EQ(image->getFileName(), root + "wood_01.jpg");
  EXPECT_EQ(paths, std::vector<std::string>{"C:\\img\\wood.jpg"});
  EXPECT_EQ(folders, std::vector<std::string>{root});
  // Sent again: a new source name, and its file exists already.
  EXPECT_EQ(textureFileFor(material, "node", folders, paths), root + "wood_01_01.jpg");
  EXPECT_EQ(paths.size(), 2u);
}

TEST_F(BridgeTextureFileTest, NoTextureNoFile) {
  VxMaterial bare;
  EXPECT_EQ(textureFileFor(bare, "node", folders, paths), "");
  EXPECT_TRUE(paths.empty());
}

TEST_F(BridgeTextureFileTest, CompanionsTextureIsReusedUnlessModified) {
  fs::create_directories(root + "../companion");
  // Takes the ".." out, so that the folder can be compared as text; canonical() needs the folder
  // to exist already.
  const std::string folder = fs::canonical(root + "../companion").string();
  image->setFileName("skin.png");
  paths.push_back("skin.png");
  folders.push_back(folder);
  // Missing: written there.
  EXPECT_EQ(textureFileFor(material, "node", folders, paths), folder + "/skin.png");
  EXPECT_TRUE(fs::exists(folder + "/skin.png"));
  // Present and unchanged: reused as it is.
  image->setFileName("skin.png");
  // The stream is a temporary and closes at the end of the statement, so the 4 bytes are on disk
  // before the call; finding 4 bytes afterwards proves that the picture was not written over them.
  std::ofstream(folder + "/skin.png") << "kept";
  EXPECT_EQ(textureFileFor(material, "node", folders, paths), folder + "/skin.png");
  EXPECT_EQ(fs::file_size(folder + "/skin.png"), 4u);
  // Painted since: a fresh numbered file.
  image->setImageModified(true);
  // The recorded folder still applies, but the existing file is kept and the changed picture gets
  // a number. Writing clears the modified flag, so the next sending can reuse the file.
  EXPECT_EQ(textureFileFor(material, "node", folders, paths), folder + "/skin_01.png");
  EXPECT_FALSE(image->isImageModified());
}

// Without a usable runtime folder the root lies in a private folder of the temporary folder; one
// that is a link (someone else's trap) is refused, and then nothing is written anywhere.
TEST_F(BridgeTextureFileTest, FallbackRootMustBeOurOwn) {
  const fs::path temporary = fs::path(std::getenv("HOME")) / "tmp";
  fs::create_directories(temporary);
  setenv("TMPDIR", temporary.c_str(), 1);
  unsetenv("XDG_RUNTIME_DIR");
  // The folder carries the effective user id, and only its owner has rights on it (mode 0700).
  const fs::path own = temporary / ("quadrel-" + std::to_string(geteuid()));
  EXPECT_EQ(bridgeContentRoot(), own.string() + "/content/Runtime/textures/qdrbridge/");
  EXPECT_EQ(fs::status(own).permissions() & fs::perms::all, fs::perms::owner_all);

  fs::remove_all(own);
  fs::create_directories(temporary / "elsewhere");
  fs::create_directory_symlink(temporary / "elsewhere", own);
  EXPECT_EQ(bridgeContentRoot(), "");
  EXPECT_EQ(textureFileFor(material, "node", folders, paths), "");
  EXPECT_TRUE(paths.empty());
  // Still empty, so the link was not followed even to create the subfolders.
  EXPECT_TRUE(fs::is_empty(temporary / "elsewhere"));
  fs::remove_all(temporary);
  unsetenv("TMPDIR");
  // TearDown reads this variable, so it must be set again before the test ends.
  setenv("XDG_RUNTIME_DIR", (fs::path(std::getenv("HOME")) / "runtime").c_str(), 1);
}

TEST_F(BridgeTextureFileTest, ImageWithoutFileTakesTheNodesName) {
  image->setFileName("");
  EXPECT_EQ(textureFileFor(material, "ball", folders, paths), root + "ball_texture.png");
  // There is no source name to remember, so the path of the written file is recorded instead.
  EXPECT_EQ(paths, std::vector<std::string>{root + "ball_texture.png"});
}

}  // namespace
