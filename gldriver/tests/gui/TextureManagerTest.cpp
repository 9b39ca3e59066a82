/*
 * Checks how texture managers create, find, update and remove textures, using a real driver whose
 * render states are recorded. An upload is judged twice: by the texture commands sent, and by what
 * OpenGL itself reports about the texture name in the entry's packet. The two managers of the
 * fixture share one recorder and are emptied before it is destroyed. The last tests destroy a
 * manager while another context is current, or after its driver has gone, to show which context
 * its deletions reach.
 */
#include "gldriver/tests/gui/GuiFixture.h"

#include <memory>
#include <vector>

#include "gldriver/RenderRecords.h"
#include "gldriver/TextureManager.h"
#include "gldriver/tests/gui/RecordingDriver.h"

namespace {

class TextureManagerTest : public GuiDriverTest {
protected:
  void SetUp() override {
    GuiDriverTest::SetUp();
    recorder = new RecordingDriver;
    driver.reset(recorder);
    ASSERT_TRUE(recorder->initDisplay(makeWindow(), nullptr, kWidth, kHeight, 0x8, 24, 24, 8, 0,
                                      8, 0));
  }
  // The entries are removed while the driver and its context still exist; the base class destroys
  // both afterwards.
  void TearDown() override {
    manager.removeAll(recorder);
    other.removeAll(recorder);
    GuiDriverTest::TearDown();
  }

  // Switches contexts without going through a manager, so a test can look into one particular
  // context whatever ran before.
  static bool makeCurrent(const DriverOpenGL& owner) {
    const SystemContext* context = owner.getSystemContext();
    return Wgl::makeCurrent(context->drawable, context->context);
  }

  // The texture commands sent since the last call.
  std::vector<uint32_t> textureCommands() {
    std::vector<uint32_t> commands = recorder->commands(RS_TEXTURE);
    // Drops the records of all types, not just the texture commands. Tests also call this merely
    // to discard what an earlier upload sent.
    recorder->calls.clear();
    return commands;
  }

  // The commands that follow the first one in each upload tested here. The first differs with the
  // kind of upload, so `then` puts it in front: the result is six commands whose order matters.
  static const std::vector<uint32_t>& closing() {
    static const std::vector<uint32_t> commands = {0x20, 0x40, 0x100000, 0x200000, 0x8000};
    return commands;
  }
  static std::vector<uint32_t> then(uint32_t first) {
    std::vector<uint32_t> all = {first};
    all.insert(all.end(), closing().begin(), closing().end());
    return all;
  }

  RecordingDriver* recorder = nullptr;
  TextureManager manager;
  TextureManager other;
  // 16 x 16 pixels of four bytes make 1024 bytes, enough also for the smaller images and the
  // formats with fewer bytes. Being a member, the data outlives the test body, which matters
  // because an entry's packet keeps pointing at it.
  std::vector<unsigned char> image = std::vector<unsigned char>(16 * 16 * 4, 128);
};

TEST_F(TextureManagerTest, IdentifiersComeFromOneCounterForEveryManager) {
  const int32_t first = manager.addTexture(recorder, u"a", image.data(), 16, 16, false, 1);
  const int32_t second = other.addTexture(recorder, u"a", image.data(), 16, 16, false, 1);
  const int32_t third = manager.addTexture(recorder, u"b", image.data(), 16, 16, false, 1);
  EXPECT_GE(first, 0);
  // The same name in another manager is a separate entry, yet it takes the next number of the
  // shared counter.
  EXPECT_EQ(second, first + 1);
  EXPECT_EQ(third, first + 2);
  // Removed identifiers are not handed out again.
  manager.removeTextureCacheByID(recorder, third, true);
  EXPECT_EQ(manager.addTexture(recorder, u"c", image.data(), 16, 16, false, 1), first + 3);
}

TEST_F(TextureManagerTest, ANewNamedTextureIsUploadedWithItsMipmaps) {
  const int32_t id = manager.addTexture(recorder, u"@Draw-image-alpha", image.data(), 16, 16,
                                        false, 1);
  EXPECT_EQ(textureCommands(), then(0x8082202));
  TextureCache* entry = manager.findTextureCacheByID(id);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry, manager.findTextureCacheByName(u"@Draw-image-alpha"));
  // Names are compared with regard to case.
  EXPECT_EQ(manager.findTextureCacheByName(u"@draw-image-alpha"), nullptr);
  const TEXTUREPACKET* packet = entry->getTexturePacket();
  ASSERT_NE(packet, nullptr);
  EXPECT_EQ(packet->pixelType, 6u);
  EXPECT_GT(packet->textureName, 0);
  EXPECT_TRUE(glIsTexture(GLuint(packet->textureName)));
  EXPECT_EQ(packet->width, 16u);
  GLint minify = 0;
  // The parameter queries answer for the bound texture, so it has to be bound first.
  glBindTexture(GL_TEXTURE_2D, GLuint(packet->textureName));
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minify);
  EXPECT_EQ(minify, GL_LINEAR_MIPMAP_NEAREST);
  GLint wrap = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
  EXPECT_EQ(wrap, GL_CLAMP_TO_EDGE);
}

TEST_F(TextureManagerTest, FormatsChooseThePixelType) {
  const struct {
    int format;
    uint32_t pixelType;
  } cases[] = {{0, 5}, {1, 6}, {2, 7}, {3, 3}};
  for (const auto& c : cases) {
    // Each format gets its own one-character name, for example "2" for format 2. With a shared
    // name and no update, the later rounds would get the first entry back and its pixel type with
    // it.
    const char16_t name[2] = {char16_t(u'0' + c.format), 0};
    const int32_t id = manager.addTexture(recorder, name, image.data(), 4, 4, false, c.format);
    EXPECT_EQ(manager.findTextureCacheByID(id)->getTexturePacket()->pixelType, c.pixelType);
  }
}

TEST_F(TextureManagerTest, AKnownNameWithoutUpdateUploadsNothing) {
  const int32_t id = manager.addTexture(recorder, u"tex", image.data(), 16, 16, false, 1);
  textureCommands();
  std::vector<unsigned char> second(16 * 16 * 4, 1);
  EXPECT_EQ(manager.addTexture(recorder, u"tex", second.data(), 16, 16, false, 1), id);
  EXPECT_TRUE(textureCommands().empty());
  EXPECT_EQ(manager.getNumOfTextureCaches(), 1u);
  // Compares pointers: the entry still refers to the first image, and the second was ignored.
  EXPECT_EQ(manager.findTextureCacheByID(id)->getTexturePacket()->data[0], image.data());
}

TEST_F(TextureManagerTest, AKnownNameWithUpdateReplacesTheImageInPlace) {
  const int32_t id = manager.addTexture(recorder, u"@Draw-image-alpha", image.data(), 16, 16,
                                        true, 1);
  textureCommands();
  std::vector<unsigned char> second(16 * 16 * 4, 200);
  EXPECT_EQ(manager.addTexture(recorder, u"@Draw-image-alpha", second.data(), 16, 16, true, 1),
            id);
  EXPECT_EQ(textureCommands(), then(0x4200));
  EXPECT_EQ(manager.getNumOfTextureCaches(), 1u);
  std::vector<unsigned char> read(16 * 16 * 4);
  // Nothing is bound before this, so the read relies on the update leaving its texture bound.
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, read.data());
  EXPECT_EQ(read[0], 200);
}

// Covers both overloads: the one with a name and a format number, and the one without a name that
// ends in two flags. A refused call must leave no entry behind and send no command.
TEST_F(TextureManagerTest, MissingArgumentsAnswerMinusOne) {
  EXPECT_EQ(manager.addTexture(nullptr, u"x", image.data(), 16, 16, false, 1), -1);
  EXPECT_EQ(manager.addTexture(recorder, nullptr, image.data(), 16, 16, false, 1), -1);
  EXPECT_EQ(manager.addTexture(recorder, u"x", nullptr, 16, 16, false, 1), -1);
  EXPECT_EQ(manager.addTexture(recorder, u"x", image.data(), 0, 16, false, 1), -1);
  EXPECT_EQ(manager.addTexture(recorder, u"x", image.data(), 16, 0, false, 1), -1);
  EXPECT_EQ(manager.addTexture(nullptr, image.data(), 16, 16, false, false), -1);
  EXPECT_EQ(manager.addTexture(recorder, nullptr, 16, 16, false, false), -1);
  EXPECT_EQ(manager.addTexture(recorder, image.data(), 16, -1, false, false), -1);
  EXPECT_EQ(manager.getNumOfTextureCaches(), 0u);
  EXPECT_TRUE(textureCommands().empty());
}

TEST_F(TextureManagerTest, DataKeyedTexturesAreFoundByTheirData) {
  const int32_t id = manager.addTexture(recorder, image.data(), 16, 16, false, true);
  EXPECT_EQ(textureCommands(), then(0x8082204));
  TextureCache* entry = manager.findTextureCacheByID(id);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(std::u16string(entry->getName()), u"@noname");
  EXPECT_EQ(entry->getTexturePacket()->pixelType, 7u);
  const GLuint name = GLuint(entry->getTexturePacket()->textureName);

  // The same image again: the same entry and texture, nothing uploaded.
  EXPECT_EQ(manager.addTexture(recorder, image.data(), 16, 16, false, true), id);
  EXPECT_TRUE(textureCommands().empty());
  // With update: replaced in place.
  EXPECT_EQ(manager.addTexture(recorder, image.data(), 16, 16, true, false), id);
  // Replacing starts with a different command from the first upload, but the texture name and the
  // entry stay the same, as the next checks show.
  EXPECT_EQ(textureCommands(), then(0x8084204));
  EXPECT_EQ(GLuint(entry->getTexturePacket()->textureName), name);
  EXPECT_EQ(manager.getNumOfTextureCaches(), 1u);

  // Three bytes per pixel, matching the false last argument. Other data makes a second entry
  // although both entries bear the same name.
  std::vector<unsigned char> otherImage(16 * 16 * 3, 9);
  EXPECT_NE(manager.addTexture(recorder, otherImage.data(), 16, 16, false, false), id);
  EXPECT_EQ(manager.getNumOfTextureCaches(), 2u);
}

TEST_F(TextureManagerTest, DefaultTextureIsABlueAndWhiteChecker) {
  const int32_t id = manager.addDefaultTexture(recorder);
  EXPECT_EQ(manager.getDefaultTextureID(), id);
  EXPECT_EQ(manager.addDefaultTexture(recorder), id);
  EXPECT_EQ(manager.getNumOfTextureCaches(), 1u);
  TextureCache* entry = manager.findTextureCacheByName(u"@default");
  ASSERT_NE(entry, nullptr);
  glBindTexture(GL_TEXTURE_2D, GLuint(entry->getTexturePacket()->textureName));
  std::vector<unsigned char> read(64 * 64 * 4);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, read.data());
  auto texel = [&](int row, int column) {
    // Rows of 64 texels with four bytes each: row 8, column 0 starts at byte 2048.
    const unsigned char* t = &read[size_t(row * 64 + column) * 4];
    return std::array<unsigned char, 4>{t[0], t[1], t[2], t[3]};
  };
  using T = std::array<unsigned char, 4>;
  // The squares are 8 texels wide, and a texel is blue when row / 8 + column / 8 is even. Texel
  // (8, 0) gives 1 and is white; (63, 63) gives 7 + 7 = 14 and is blue.
  EXPECT_EQ(texel(0, 0), (T{0, 0, 255, 255}));
  EXPECT_EQ(texel(8, 0), (T{255, 255, 255, 255}));
  EXPECT_EQ(texel(0, 8), (T{255, 255, 255, 255}));
  EXPECT_EQ(texel(8, 8), (T{0, 0, 255, 255}));
  EXPECT_EQ(texel(63, 63), (T{0, 0, 255, 255}));
}

TEST_F(TextureManagerTest, RemovingByIdentifierDeletesTheTexture) {
  const int32_t a = manager.addTexture(recorder, u"a", image.data(), 16, 16, false, 1);
  const int32_t b = manager.addTexture(recorder, u"b", image.data(), 16, 16, false, 1);
  TextureCache* entry = manager.findTextureCacheByID(a);
  // Read before the removal, since the packet cannot be relied on afterwards.
  const GLuint name = GLuint(entry->getTexturePacket()->textureName);
  // With false as the last argument the entry is taken off the list and its texture deleted, but
  // the object itself is left for the caller to delete.
  manager.removeTextureCacheByID(recorder, a, false);
  EXPECT_FALSE(glIsTexture(name));
  EXPECT_EQ(manager.getNumOfTextureCaches(), 1u);
  EXPECT_EQ(manager.findTextureCacheByID(a), nullptr);
  EXPECT_EQ(entry->getID(), 0);  // the caller's now
  delete entry;
  manager.removeTextureCacheByID(recorder, 123456, true);  // not listed: nothing
  manager.removeTextureCacheByID(nullptr, b, true);        // no driver: nothing
  EXPECT_EQ(manager.getNumOfTextureCaches(), 1u);
}

TEST_F(TextureManagerTest, RemovingByNameRemovesEveryHolderAndKeepsTheOrder) {
  const int32_t first = manager.addTexture(recorder, u"keep1", image.data(), 4, 4, false, 1);
  manager.addTexture(recorder, u"twice", image.data(), 4, 4, false, 1);
  // Two data-keyed entries: both are named "@noname".
  std::vector<unsigned char> otherImage(4 * 4 * 3, 1);
  manager.addTexture(recorder, image.data(), 4, 4, false, false);
  manager.addTexture(recorder, otherImage.data(), 4, 4, false, false);
  const int32_t last = manager.addTexture(recorder, u"keep2", image.data(), 4, 4, false, 1);
  // Two kept entries, "twice" and the two without a name of their own make five. Removing
  // "@noname" takes two at once, and removing "twice" leaves two.
  EXPECT_EQ(manager.getNumOfTextureCaches(), 5u);
  manager.removeTextureCacheByName(recorder, u"@noname", true);
  EXPECT_EQ(manager.getNumOfTextureCaches(), 3u);
  EXPECT_EQ(manager.findTextureCacheByName(u"@noname"), nullptr);
  TextureCache* twice = manager.findTextureCacheByName(u"twice");
  manager.removeTextureCacheByName(recorder, u"twice", false);
  EXPECT_EQ(manager.getNumOfTextureCaches(), 2u);
  EXPECT_EQ(twice->getID(), 0);
  // The name of a detached entry is still readable, as an empty string.
  EXPECT_EQ(twice->getName()[0], 0);
  delete twice;
  // Looking the survivors up both ways shows that identifier and name still lead to the same entry
  // after others around it were removed.
  EXPECT_EQ(manager.findTextureCacheByID(first), manager.findTextureCacheByName(u"keep1"));
  EXPECT_EQ(manager.findTextureCacheByID(last), manager.findTextureCacheByName(u"keep2"));
}

// The entries' packets go with them: the leak checker of the test run sees any that stays.
TEST_F(TextureManagerTest, RemoveAllLeavesNoEntryAndNoTexture) {
  manager.addTexture(recorder, u"a", image.data(), 4, 4, false, 1);
  const int32_t id = manager.addDefaultTexture(recorder);
  const GLuint name =
      GLuint(manager.findTextureCacheByID(id)->getTexturePacket()->textureName);
  manager.removeAll(recorder);
  EXPECT_EQ(manager.getNumOfTextureCaches(), 0u);
  EXPECT_FALSE(glIsTexture(name));
  // The default identifier is kept after its entry has gone, so a value here does not prove that
  // the texture exists.
  EXPECT_EQ(manager.getDefaultTextureID(), id);
}

// A manager that goes without removeAll deletes its textures in the context that holds them,
// whichever context is current, and leaves the rest of that context alone.
TEST_F(TextureManagerTest, DestroyingTheManagerDeletesItsTexturesInTheDriversContext) {
  // Held by pointer so that the test can destroy it at a chosen moment, without any `removeAll`.
  auto owner = std::make_unique<TextureManager>();
  owner->addTexture(recorder, u"a", image.data(), 4, 4, false, 1);
  owner->addTexture(recorder, u"b", image.data(), 4, 4, false, 0);
  std::vector<GLuint> names;
  for (const char16_t* name : {u"a", u"b"})
    names.push_back(GLuint(owner->findTextureCacheByName(name)->getTexturePacket()->textureName));
  // The list serves as a witness: it lives in the recorder's context and sets a blue clear colour.
  // If it still works at the end, destroying the manager did not disturb that context's other
  // objects.
  const GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  glClearColor(0, 0, 1, 1);
  glEndList();

  // Another, unshared context is current when the manager goes; its texture of the same name
  // must survive.
  std::unique_ptr<DriverOpenGL> bystander = openDriver();
  ASSERT_TRUE(bystander);
  // Unshared contexts number their textures separately, so the same number can exist in both.
  // Names are generated until the manager's first one is reached: for 3, that would be 1, 2, 3. If
  // the numbering skips it, the assertion stops the test.
  GLuint foreign = 0;
  while (foreign < names.front()) glGenTextures(1, &foreign);
  ASSERT_EQ(foreign, names.front());
  // A generated name only becomes a texture once it is bound; before that `glIsTexture` would
  // answer false.
  glBindTexture(GL_TEXTURE_2D, foreign);
  owner.reset();
  // Made current explicitly, so the check does not depend on which context the destructor left
  // current.
  ASSERT_TRUE(makeCurrent(*bystander));
  EXPECT_TRUE(glIsTexture(foreign)) << "a texture of another context was deleted";

  ASSERT_TRUE(makeCurrent(*recorder));
  for (GLuint name : names) EXPECT_FALSE(glIsTexture(name));
  ASSERT_TRUE(glIsList(list));
  // Red has no blue part, so the 1 read back below can only come from running the list.
  glClearColor(1, 0, 0, 1);
  glCallList(list);
  GLfloat clear[4] = {};
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  EXPECT_EQ(clear[2], 1.0f);
  glDeleteLists(list, 1);
}

// A driver that is gone took its context: the manager calls nothing through it and still frees
// its entries (the leak check of the run sees any packet that stays).
TEST_F(TextureManagerTest, AManagerOutlivingItsDriverCallsNothingThroughIt) {
  auto owner = std::make_unique<TextureManager>();
  owner->addTexture(recorder, u"a", image.data(), 4, 4, false, 1);
  const GLuint name =
      GLuint(owner->findTextureCacheByName(u"a")->getTexturePacket()->textureName);
  // Destroys the recorder together with its context, while the manager still has an entry uploaded
  // through it.
  driver.reset();
  // `TearDown` passes this pointer to `removeAll`, so it must not keep the address of the
  // destroyed driver.
  recorder = nullptr;

  // This local driver hides the fixture's second manager of the same name.
  std::unique_ptr<DriverOpenGL> other = openDriver();
  ASSERT_TRUE(other);
  GLuint foreign = 0;
  while (foreign < name) glGenTextures(1, &foreign);
  // With equal numbers, a deletion sent by the manager to the current context would hit this
  // texture and be noticed.
  ASSERT_EQ(foreign, name);
  glBindTexture(GL_TEXTURE_2D, foreign);
  owner.reset();
  EXPECT_TRUE(glIsTexture(foreign));
  // The fixture takes over the driver, so `TearDown` destroys it before its window and then finds
  // no context left.
  driver = std::move(other);
}

}  // namespace
