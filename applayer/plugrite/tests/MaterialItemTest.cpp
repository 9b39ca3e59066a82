/*
 * Tests images, textures, the server that numbers them, and materials, mostly at the edges: pixel
 * data one byte short, clipped parts, failed loads, removed items. Heap objects made with held
 * carry one reference that the test drops at the end, so their counts can be compared exactly.
 * Modification times are compared only by order. The server is static, so its test empties it
 * before and after.
 */
#include <gtest/gtest.h>

#include <vector>

#include "applayer/plugrite/VxImage.h"
#include "applayer/plugrite/VxMaterial.h"
#include "applayer/plugrite/VxTexture.h"
#include "applayer/plugrite/VxTextureServer.h"

namespace {

// Records what the server tells its listeners.
struct Recorder : VxMaterialItemManagerListener {
  // Positions are stored, not items, because an item's number changes when one before it is
  // removed.
  std::vector<int> added, removed;
  void afterAdd(VxMaterialItem* item) override { added.push_back(item->getIndexInManager()); }
  // Runs while the item still has its place, so the number recorded is the one it is about to
  // lose.
  void beforeRemove(VxMaterialItem* item, const VxGroup*) override {
    removed.push_back(item->getIndexInManager());
  }
};

// With a first reference taken here, a texture or material can take and drop its own without
// deleting the object under the test.
template <class T>
T* held() {
  T* object = new T;
  object->ref();
  return object;
}

TEST(VxImage, RefusesBitmapsSmallerThanDeclared) {
  VxImage* image = held<VxImage>();
  // 63 bytes: one short of the 4 · 4 · 4 = 64 that the first call declares.
  const std::vector<uint8_t> bytes(4 * 4 * 4 - 1, 200);
  EXPECT_FALSE(image->setBitmap(bytes.data(), bytes.size(), 4, 4, VxSdkImage::RGBA));
  // A negative height makes the needed size negative, which a plain comparison with the byte count
  // would let through.
  EXPECT_FALSE(image->setBitmap(bytes.data(), bytes.size(), 2, -2, VxSdkImage::RGB));
  EXPECT_FALSE(image->setBitmap(bytes.data(), bytes.size(), 2, 2, 9));
  EXPECT_EQ(image->getBitmap(), nullptr);
  // 5 · 4 · 3 = 60 bytes are needed, so 3 are left over; too many bytes are accepted, too few are
  // not.
  ASSERT_TRUE(image->setBitmap(bytes.data(), bytes.size(), 5, 4, VxSdkImage::RGB));
  int w = 0, h = 0;
  VxSdkImage::ImagePacking packing;
  EXPECT_NE(image->getBitmap(w, h, packing), nullptr);
  EXPECT_EQ(w, 5);
  EXPECT_EQ(h, 4);
  EXPECT_EQ(packing, VxSdkImage::RGB);
  EXPECT_EQ(image->getDepth(), 3);
  image->unref();
}

TEST(VxImage, SubImageIsClippedToTheImage) {
  VxImage* image = held<VxImage>();
  std::vector<uint8_t> bytes(4 * 3 * 4);
  // Each byte holds its own index, so a copied byte tells which pixel it came from.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i);
  ASSERT_TRUE(image->setBitmap(bytes.data(), bytes.size(), 4, 3, VxSdkImage::RGBA));
  EXPECT_TRUE(image->hasTransparentAlphaValue());  // alpha bytes 3, 7, ... are below 255
  VxImage* part = held<VxImage>();
  // From (2, 1) a 4 × 3 image has only 2 columns and 2 rows left of the 5 × 5 asked for.
  ASSERT_TRUE(image->getSubImage(*part, Vector2s(2, 1), Vector2s(5, 5)));
  EXPECT_EQ(part->getWidth(), 2);
  EXPECT_EQ(part->getHeight(), 2);
  EXPECT_EQ(part->getBitmap()[0], bytes[(1 * 4 + 2) * 4]);
  // The part's second row starts at byte 2 · 4 = 8 and must match pixel (2, 2) of the source, byte
  // 40.
  EXPECT_EQ(part->getBitmap()[8], bytes[(2 * 4 + 2) * 4]);
  // Column 4 is one past the last, so nothing remains; the refusal also empties what part held
  // before.
  EXPECT_FALSE(image->getSubImage(*part, Vector2s(4, 0), Vector2s(2, 2)));
  EXPECT_EQ(part->getBitmap(), nullptr);
  part->unref();
  image->unref();
}

TEST(VxImage, TransparencyNeedsAnAlphaBelowOpaque) {
  VxImage* image = held<VxImage>();
  std::vector<uint8_t> bytes(2 * 2 * 4, 255);
  ASSERT_TRUE(image->setBitmap(bytes.data(), bytes.size(), 2, 2, VxSdkImage::RGBA));
  EXPECT_FALSE(image->hasTransparentAlphaValue());
  // Byte 7 is the alpha of the second pixel. The question was already asked once, so an answer
  // kept from before the edit would fail here.
  image->editBitmap()[7] = 254;
  EXPECT_TRUE(image->hasTransparentAlphaValue());
  image->unref();
}

TEST(VxTexture, FileThatDoesNotLoadLeavesNoImage) {
  VxTexture* texture = held<VxTexture>();
  VxImage* image = held<VxImage>();
  ASSERT_TRUE(image->create(2, 2, VxSdkImage::RGB));
  texture->setImage(image);
  EXPECT_FALSE(texture->loadImage("/nonexistent/folder/picture.png"));
  EXPECT_EQ(texture->getImage(), nullptr);
  // Only the test's reference is left: the failed load made the texture release its old image.
  EXPECT_EQ(image->getRefCount(), 1);
  image->unref();
  texture->unref();
}

TEST(VxTexture, NewImageIsNewerThanTheTexture) {
  VxTexture* texture = held<VxTexture>();
  VxImage* image = held<VxImage>();
  // The texture gets its time after the image was made, so the image can only end up newer through
  // setImage.
  texture->setModificationTime(VxMaterialItem::nextTime());
  texture->setImage(image);
  EXPECT_LT(texture->getModificationTime(), image->getModificationTime());
  // Makes the times equal, so that create alone has to put the image ahead again.
  texture->setModificationTime(image->getModificationTime());
  ASSERT_TRUE(image->create(1, 1, VxSdkImage::RGBA));
  EXPECT_LT(texture->getModificationTime(), image->getModificationTime());
  texture->unref();
  image->unref();
}

TEST(VxTextureServer, NumbersDenselyAndTellsListeners) {
  // Done before the recorder is added, so leftovers of other tests are not recorded.
  VxTextureServer::removeAll();
  Recorder recorder;
  VxTextureServer::addListener(&recorder);
  VxTexture* a = new VxTexture;
  VxImage* b = new VxImage;
  VxTexture* c = new VxTexture;
  EXPECT_EQ(VxTextureServer::add(a), 0);
  EXPECT_EQ(VxTextureServer::add(b), 1);
  EXPECT_EQ(VxTextureServer::add(c), 2);
  EXPECT_EQ(VxTextureServer::add(c), 2);  // once only
  EXPECT_EQ(recorder.added, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(VxTextureServer::getTextureFromId(c->getId()), c);
  // The id is valid but belongs to an image, so the lookup for textures gives null.
  EXPECT_EQ(VxTextureServer::getTextureFromId(b->getId()), nullptr);
  EXPECT_TRUE(VxTextureServer::remove(b));
  EXPECT_EQ(recorder.removed, (std::vector<int>{1}));
  // The gap left by b is closed: c moves from 2 to 1.
  EXPECT_EQ(c->getIndexInManager(), 1);
  EXPECT_EQ(VxTextureServer::getItem(1), c);
  EXPECT_EQ(VxTextureServer::getItem(2), nullptr);
  VxTextureServer::removeAll();
  // After the first removal come c at 1 and a at 0: emptying goes from the back, so no item is
  // renumbered on the way.
  EXPECT_EQ(recorder.removed, (std::vector<int>{1, 1, 0}));
  // The recorder is a local object, so the server must forget it before it goes out of scope.
  VxTextureServer::removeListener(&recorder);
}

TEST(VxMaterial, HoldsTexturesByChannel) {
  VxTexture* texture = held<VxTexture>();
  {
    VxMaterial material;
    EXPECT_FALSE(material.hasTextures());
    EXPECT_EQ(material.getHasAlphaInTexture(), -1);
    material.setHasAlphaInTexture(1);
    material.setTexture(2, texture);
    // Setting a texture throws away the stored alpha answer and returns it to -1, its value in a
    // new material.
    EXPECT_EQ(material.getHasAlphaInTexture(), -1);
    // A channel out of range is ignored and takes no reference, as the count of 3 below confirms.
    material.setTexture(99, texture);
    EXPECT_EQ(material.getTexture(2), texture);
    EXPECT_EQ(material.getTexture(99), nullptr);
    EXPECT_TRUE(material.hasTextures());
    VxMaterial copy(material);
    // One reference each for the test, the material and its copy. Leaving the block destroys both
    // materials and must bring the count back to 1.
    EXPECT_EQ(texture->getRefCount(), 3);
  }
  EXPECT_EQ(texture->getRefCount(), 1);
  texture->unref();
}

}  // namespace
