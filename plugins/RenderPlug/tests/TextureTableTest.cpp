/*
 * Checks the renderer's table of texture mirrors, which holds one entry per item of the
 * process-wide texture server at the item's own index. Adding and removing go through the server,
 * and the table has to follow; an edit announced by a texture reaches its mirror as a modified
 * region. The mirror's region arithmetic is tested alone, without the server, while tests that
 * touch the shared table use a fixture that empties it.
 */
#include <gtest/gtest.h>

#include "applayer/plugrite/VxImage.h"
#include "applayer/plugrite/VxTexture.h"
#include "applayer/plugrite/VxTextureServer.h"
#include "plugins/RenderPlug/VxTextureOGL.h"

namespace {

// Mirrors follow the process-wide texture server, emptied around each test.
class TextureTable : public ::testing::Test {
protected:
  void SetUp() override { VxTextureServer::removeAll(); }
  void TearDown() override {
    VxTextureServer::removeAll();
    // Emptying the server must empty the mirror table too, so a leftover mirror fails the test
    // that left it, not a later one.
    EXPECT_EQ(getTextureOGLCount(), 0);
  }
};

void expectRegion(const VxTextureOGL& mirror, int x, int y, int w, int h) {
  Vector2s position, size;
  mirror.getModifiedRegion(position, size);
  EXPECT_EQ(position.x(), x);
  EXPECT_EQ(position.y(), y);
  EXPECT_EQ(size.x(), w);
  EXPECT_EQ(size.y(), h);
}

TEST(TextureMirror, StartsWithoutTextureAndRegion) {
  VxTextureOGL mirror;
  EXPECT_EQ(mirror.getTextureId(), 0xFFFFFFFFu);
  EXPECT_FALSE(mirror.hasTransparency());
  EXPECT_FALSE(mirror.isModified());
}

TEST(TextureMirror, RegionIsTheUnionOfEditedRectangles) {
  VxTextureOGL mirror;
  mirror.imageRegionChanged(nullptr, Vector2s(10, 10), Vector2s(5, 5));
  ASSERT_TRUE(mirror.isModified());
  expectRegion(mirror, 10, 10, 5, 5);
  mirror.imageRegionChanged(nullptr, Vector2s(0, 20), Vector2s(2, 2));
  // In x, 10 to 15 joins 0 to 2, giving 0 to 15; in y, 10 to 15 joins 20 to 22, giving 10 to 22:
  // size 15 by 12.
  expectRegion(mirror, 0, 10, 15, 12);
  // A new texture id drops the pending region, so the next edit starts afresh and is not joined to
  // the old one.
  mirror.setTextureId(7);
  EXPECT_FALSE(mirror.isModified());
  // An empty rectangle still counts as an edit, so a zero size does not mean unmodified.
  mirror.imageRegionChanged(nullptr, Vector2s(3, 4), Vector2s(0, 0));
  EXPECT_TRUE(mirror.isModified());
  expectRegion(mirror, 3, 4, 0, 0);
  mirror.clearModifiedRegion();
  EXPECT_FALSE(mirror.isModified());
}

TEST_F(TextureTable, LookupsOutsideTheTableGiveNothing) {
  EXPECT_EQ(getTextureOGL(-1), nullptr);
  EXPECT_EQ(getTextureOGL(getTextureOGLCount()), nullptr);
  EXPECT_FALSE(isTextureTransparent(nullptr));
  VxTexture* loose = new VxTexture;
  loose->ref();
  EXPECT_FALSE(isTextureTransparent(loose));  // in no server: position -1
  loose->unref();
}

TEST_F(TextureTable, FollowsTheServersNumbering) {
  VxTexture* a = new VxTexture;
  VxImage* b = new VxImage;  // an item that is not a texture
  VxTexture* c = new VxTexture;
  for (VxMaterialItem* item : {static_cast<VxMaterialItem*>(a), static_cast<VxMaterialItem*>(b),
                               static_cast<VxMaterialItem*>(c)})
    VxTextureServer::add(item);
  ASSERT_EQ(getTextureOGLCount(), 3);
  VxTextureOGL* mirrorA = getTextureOGL(0);
  VxTextureOGL* mirrorC = getTextureOGL(2);
  // Only textures tell their mirrors of edits.
  c->notifyImageRegionChanged(Vector2s(1, 2), Vector2s(3, 4));
  EXPECT_TRUE(mirrorC->isModified());
  EXPECT_FALSE(mirrorA->isModified());
  EXPECT_FALSE(getTextureOGL(1)->isModified());
  mirrorC->setTransparency(true);
  EXPECT_TRUE(isTextureTransparent(c));

  ASSERT_TRUE(VxTextureServer::remove(b));
  ASSERT_EQ(getTextureOGLCount(), 2);
  EXPECT_EQ(getTextureOGL(0), mirrorA);
  // The same mirror object moves from index 2 to 1 with its texture, keeping its transparency
  // flag.
  EXPECT_EQ(getTextureOGL(1), mirrorC);
  EXPECT_EQ(c->getIndexInManager(), 1);
  EXPECT_TRUE(isTextureTransparent(c));

  // A removed texture's mirror hears nothing more (it is gone).
  c->ref();
  // The reference taken above keeps c usable after the server gives it up.
  ASSERT_TRUE(VxTextureServer::remove(c));
  EXPECT_EQ(getTextureOGLCount(), 1);
  c->notifyImageRegionChanged(Vector2s(0, 0), Vector2s(1, 1));
  EXPECT_FALSE(VxTextureServer::remove(c));
  EXPECT_EQ(getTextureOGLCount(), 1);
  c->unref();
}

TEST_F(TextureTable, RemovalOutsideTheTableIsIgnored) {
  VxTextureServer::add(new VxTexture);
  VxTexture* stranger = new VxTexture;
  stranger->ref();
  // Index 5 lies past the table's single entry, so neither manager call may change the count.
  stranger->setIndexInManager(5);
  VxTextureManagerOGL manager;  // works on the same table; told directly below
  manager.removeTexture(stranger);
  manager.afterAdd(stranger);  // position beyond the end: no mirror
  EXPECT_EQ(getTextureOGLCount(), 1);
  stranger->setIndexInManager(-1);
  stranger->unref();
  // The manager is a local object, so the server must not keep it as a listener after the test
  // returns.
  VxTextureServer::removeListener(&manager);
}

}  // namespace
