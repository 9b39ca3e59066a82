/*
 * Tests the renderer base classes through TestRenderer with no graphic driver attached, so drawing
 * calls must decline or do nothing while settings are still stored. The renderers register
 * themselves in one list shared by the whole process, so the lifetime tests count from the size
 * found at their start. The last tests feed hand-made matrices and planes to the box and sphere
 * helpers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/BoundingBox.h"
#include "core/Matrix4f.h"
#include "gldriver/tests/TestRenderer.h"
#include "kernel/KString.h"

namespace {

TEST(RendererTest, ANewRendererHasItsDefaultsAndIsListed) {
  const uint32_t before = Renderer::getNumOfRenderers();
  auto renderer = std::make_unique<TestRenderer>();
  EXPECT_STREQ(renderer->getName(), "GenericRenderer");
  EXPECT_EQ(Renderer::getNumOfRenderers(), before + 1);
  // New renderers go to the end, so the old count is the index of this one.
  EXPECT_EQ(Renderer::getRenderer(before), renderer.get());
  // -1 is no default component, so the values checked below must have been written by the call.
  float erase[4] = {-1, -1, -1, -1};
  renderer->getEraseColor(erase);
  EXPECT_EQ(erase[0], 0);
  EXPECT_EQ(erase[3], 1);
  EXPECT_EQ(renderer->getEraseColor()[3], 1);
  EXPECT_FALSE(renderer->isActive());
  EXPECT_EQ(renderer->getRenderMode(), RenderMode(0));
  EXPECT_EQ(renderer->getGlobalLightSlot(), -1);
  EXPECT_FALSE(renderer->isGraphicDriverOK());
  EXPECT_TRUE(renderer->isRegularRenderEnabled());
  EXPECT_TRUE(renderer->doIdle());
  EXPECT_FALSE(renderer->isUV());
  EXPECT_EQ(renderer->getTextureManager(), nullptr);
  EXPECT_EQ(renderer->createBrushAlgo(), nullptr);
  EXPECT_EQ(renderer->getCameraMatrix(), nullptr);
  EXPECT_EQ(renderer->getFPS(true), 0.0f);
  EXPECT_GE(renderer->cpuTime(), 0.0);
}

TEST(RendererTest, DestroyingOneShrinksTheListInOrder) {
  const uint32_t before = Renderer::getNumOfRenderers();
  auto first = std::make_unique<TestRenderer>();
  auto second = std::make_unique<TestRenderer>();
  first.reset();
  EXPECT_EQ(Renderer::getNumOfRenderers(), before + 1);
  // first stood at index before and second one after it; removing first moves second down, and an
  // index past the end then gives null.
  EXPECT_EQ(Renderer::getRenderer(before), second.get());
  second.reset();
  EXPECT_EQ(Renderer::getRenderer(before), nullptr);
}

TEST(RendererTest, ReferenceCountingDeletesTheRenderer) {
  const uint32_t before = Renderer::getNumOfRenderers();
  auto* renderer = new TestRenderer;
  renderer->ref();
  // This drops the only reference and deletes the object, which is why it comes from new and has
  // no delete here.
  renderer->unref();
  EXPECT_EQ(Renderer::getNumOfRenderers(), before);
}

TEST(RendererTest, FlagsTestAnyOfTheGivenBits) {
  TestRenderer renderer;
  renderer.setRenderingModeFlags(0x1);
  EXPECT_TRUE(renderer.isRenderingModeEnabledFlag(0x3));
  // Setting replaces the whole word: had 0x1 survived, the test against 0x3 would still pass once
  // 0x2 is removed.
  renderer.setRenderingModeFlags(0x2);
  EXPECT_TRUE(renderer.isRenderingModeEnabledFlag(0x3));
  renderer.removeRenderingModeFlag(0x2);
  EXPECT_FALSE(renderer.isRenderingModeEnabledFlag(0x3));
  renderer.addRenderingModeFlag(0x8);
  EXPECT_EQ(renderer.getRenderingModeFlags(), 0x8u);

  renderer.setExtendedOptionFlags(0x10);
  renderer.addExtendedOptionFlag(0x4);
  // The word is 0x10 | 0x4 = 0x14, and 0x14 & 0x5 = 0x4, so one shared bit is enough.
  EXPECT_TRUE(renderer.isExtendedOptionEnabled(0x5));
  renderer.removeExtendedOptionFlag(0x14);
  EXPECT_FALSE(renderer.isExtendedOptionEnabled(0xFF));
}

TEST(RendererTest, SettingsAreStored) {
  TestRenderer renderer;
  renderer.active();
  EXPECT_TRUE(renderer.isActive());
  renderer.deactive();
  EXPECT_FALSE(renderer.isActive());
  renderer.setRenderMode(RenderMode(3));
  EXPECT_EQ(renderer.getRenderMode(), RenderMode(3));
  renderer.setGlobalCacheMode(2);
  renderer.setGlobalCacheModeState(true);
  EXPECT_EQ(renderer.getGlobalCacheMode(), 2);
  EXPECT_TRUE(renderer.isGlobalCacheModeEnabled());
  renderer.setReferenceActiveFramesPerSecond(25);
  EXPECT_EQ(renderer.getReferenceActiveFramesPerSecond(), 25);
  renderer.enableActiveDegradingToBBox();
  EXPECT_TRUE(renderer.isActiveDegradingToBBox());
  renderer.setAnimationState(true);
  EXPECT_TRUE(renderer.getAnimationState());
  renderer.setBorderPainted(true);
  EXPECT_TRUE(renderer.isBorderPainted());
  renderer.enableInformations();
  EXPECT_TRUE(renderer.isInformationsEnabled());
  int data = 0;
  renderer.setUserData(&data);
  EXPECT_EQ(renderer.getUserData(), &data);
}

TEST(RendererTest, AUserRenderFunctionTurnsRegularRenderingOff) {
  TestRenderer renderer;
  renderer.setUserRenderFunction(nullptr, [](void*) {});
  EXPECT_FALSE(renderer.isRegularRenderEnabled());
  int data = 0;
  // The function pointer alone decides: data without a function brings regular rendering back.
  renderer.setUserRenderFunction(&data, nullptr);
  EXPECT_TRUE(renderer.isRegularRenderEnabled());
}

TEST(RendererTest, EraseColourWithoutADriverIsOnlyStored) {
  TestRenderer renderer;
  float color[4] = {0.25f, 0.5f, 0.75f, 1};
  renderer.setEraseColor(color);
  // Null leaves the stored colour as it is, so 0.5 is still read below.
  renderer.setEraseColor(nullptr);
  float read[4] = {};
  renderer.getEraseColor(read);
  EXPECT_EQ(read[1], 0.5f);
  renderer.getEraseColor(nullptr);
}

TEST(RendererTest, WithoutADriverNothingDraws) {
  TestRenderer renderer;
  EXPECT_FALSE(renderer.drawInteractive());
  // The refusal comes before render() is reached.
  EXPECT_EQ(renderer.renders, 0);
  EXPECT_FALSE(renderer.drawNonInteractive());
  KString file(u"out.png");
  EXPECT_FALSE(renderer.drawToImageFile(file));
  float a[3] = {0, 0, 0};
  renderer.drawLine3D(nullptr, a, a, a);
  renderer.setZShifting(nullptr, 1);
  renderer.updateGlobalLight();
  renderer.preDraw();
  EXPECT_FALSE(renderer.isCameraOK());
  EXPECT_FALSE(renderer.isFloorOK());
  // The cast address is no real camera; it will do because isCameraOK must not look inside it.
  renderer.setCamera(reinterpret_cast<CameraView*>(&renderer));
  EXPECT_TRUE(renderer.isCameraOK());
}

TEST(RendererTest, TransformBoxByAHalfTurnAboutZ) {
  TestRenderer renderer;
  const float halfTurn[16] = {-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  const BoundingBox in(Vector3f(0, 0, 0), Vector3f(2, 1, 1));
  BoundingBox out;
  // The turn maps (2, 1, 1) to (-2, -1, 1) and leaves the origin in place, so x and y change ends
  // and min and max must be sorted again.
  renderer.transformBBox(out, in, Matrix4f(halfTurn));
  EXPECT_EQ(out.getMin(), Vector3f(-2, -1, 0));
  EXPECT_EQ(out.getMax(), Vector3f(0, 0, 1));
}

TEST(RendererTest, FrustumTests) {
  TestRenderer renderer;
  // x <= 1 as plane x - 1; the other five planes are 0 everywhere.
  renderer.setPlane(0, 1, 0, 0, -1);
  float min[3] = {0, 0, 0};
  float max[3] = {1, 1, 1};
  // At x = 1 the plane gives 0, which still counts as inside; at 1.5 it gives 0.5, and the box is
  // refused although its min side is inside.
  EXPECT_TRUE(renderer.isBBoxInFrustum(min, max));
  max[0] = 1.5f;
  EXPECT_FALSE(renderer.isBBoxInFrustum(min, max));
  EXPECT_FALSE(renderer.isBBoxInFrustum(nullptr, max));

  float centre[3] = {-1, 0, 0};
  EXPECT_EQ(renderer.sphereInFrustum(centre, 3), 3);  // value -2, above -3
  EXPECT_EQ(renderer.sphereInFrustum(centre, 2), 0);  // value -2, at -2
}


}  // namespace
