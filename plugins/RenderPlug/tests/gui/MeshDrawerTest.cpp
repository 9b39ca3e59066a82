// The mesh drawer: material colours, the texture stages and their clean-up, normals of mirrored
// objects, display lists, depth-only objects and partial redraws.

#include "plugins/RenderPlug/tests/gui/TextureFixture.h"

#include "kernel/KRect2D.h"
#include "kernel/KRenderServer.h"
#include "applayer/plugrite/VxRenderSettings.h"

namespace {

using Rgb = std::array<uint8_t, 3>;

Rgb rgb(const std::vector<uint8_t>& view, int x, int y) {
  const auto p = RenderTest::pixel(view, x, y);
  return {p[0], p[1], p[2]};
}

std::array<float, 4> currentColour() {
  std::array<float, 4> c{};
  glGetFloatv(GL_CURRENT_COLOR, c.data());
  return c;
}

std::array<float, 4> frontDiffuse() {
  std::array<float, 4> c{};
  glGetMaterialfv(GL_FRONT, GL_DIFFUSE, c.data());
  return c;
}

// Partial redraws on, over the whole view, for the life of the object, with the face blocks
// the test gives.
QsArray<int> s_blocks;
void findBlocks(VxDisplayTrianglePrimitive*, int, const MatAff4f&, QsArray<int>& blocks) {
  for (int b : s_blocks) blocks.push_back(b);
}
struct PartialRedraw : PartialRedrawMode {
  explicit PartialRedraw(QsArray<int> blocks) {
    s_blocks = std::move(blocks);
    VxRenderObjectTriangleOGL::setFaceBlocksFinder(&findBlocks);
  }
  ~PartialRedraw() {
    VxRenderObjectTriangleOGL::setFaceBlocksFinder(
        &VxRenderObjectTriangleOGL::findDomainFaceBlocks);
  }
};

// A bump texture of a uniform height on the square's bump channel.
VxTexture* addBump(TexturedSquare& square) {
  VxTexture* bump = TextureTest::makeTexture(8, 8, VxSdkImage::RGB, {100, 100, 100});
  bump->setBump(true);
  square.material.setTexture(kBumpChannel, bump);
  return bump;
}

// Draws with the eye half a unit in front of the square: the light vectors lean towards its
// normal.
void drawFromFront(TexturedSquare& square) {
  glTranslatef(0.0f, 0.0f, -0.5f);
  square.drawOnce();
  glLoadIdentity();
}

}  // namespace

TEST_F(TextureTest, LightingOffDrawsTheDiffuseColourWithoutMaterialCalls) {
  TexturedSquare square(false);
  square.material.setDiffuseColor(Color(1, 0, 0, 1));
  const float marker[4] = {0.25f, 0.5f, 0.75f, 1.0f};
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, marker);
  square.drawOnce();
  const auto view = readView();
  EXPECT_EQ(rgb(view, 32, 32), (Rgb{255, 0, 0}));
  EXPECT_EQ(rgb(view, 8, 8), (Rgb{0, 0, 0}));
  EXPECT_EQ(frontDiffuse(), (std::array<float, 4>{0.25f, 0.5f, 0.75f, 1.0f}));
  EXPECT_TRUE(noClientArrayEnabled());
}

TEST_F(TextureTest, TransparencyCoefficientReplacesAlphaUnlessOpaque) {
  struct Case {
    float transparency, alpha;
  };
  for (const Case c : {Case{0.0f, 0.7f}, Case{0.5f, 0.5f}}) {
    TexturedSquare square(false);
    square.material.setDiffuseColor(Color(0, 1, 0, 0.7f));
    square.object.setTransparency(c.transparency);
    square.drawOnce();
    EXPECT_FLOAT_EQ(currentColour()[3], c.alpha);
    // With lighting the same colour goes to the material.
    glEnable(GL_LIGHTING);
    square.drawOnce();
    glDisable(GL_LIGHTING);
    EXPECT_FLOAT_EQ(frontDiffuse()[1], 1.0f);
    EXPECT_FLOAT_EQ(frontDiffuse()[3], c.alpha);
  }
}

// The renderer's set-up leaves colour material on, and the geometry drawn before leaves some
// colour current: a lit mesh still takes the colours of its material, and colour material is
// as it was after the draw.
TEST_F(TextureTest, LitMeshTakesItsMaterialsColourWhateverColourIsCurrent) {
  TexturedSquare square(false);
  square.material.setAmbientColor(Color(0, 0, 0, 1));
  square.material.setDiffuseColor(Color(0, 1, 0, 1));
  // One white light along the square's normal; no highlight, no glow.
  const float white[4] = {1, 1, 1, 1};
  const float black[4] = {0, 0, 0, 1};
  const float alongZ[4] = {0, 0, 1, 0};
  glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
  glLightfv(GL_LIGHT0, GL_SPECULAR, black);
  glLightfv(GL_LIGHT0, GL_POSITION, alongZ);
  glEnable(GL_LIGHT0);
  for (const bool colourMaterial : {true, false})
    for (const Rgb before : {Rgb{255, 0, 0}, Rgb{0, 0, 255}, Rgb{255, 255, 255}}) {
      SCOPED_TRACE(::testing::Message() << colourMaterial << " " << int(before[0]) << ","
                                        << int(before[2]));
      clearView();
      glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, black);
      glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, black);
      if (colourMaterial) glEnable(GL_COLOR_MATERIAL);
      glColor3ub(before[0], before[1], before[2]);
      glEnable(GL_LIGHTING);
      square.drawOnce();
      glDisable(GL_LIGHTING);
      EXPECT_EQ(glIsEnabled(GL_COLOR_MATERIAL) == GL_TRUE, colourMaterial);
      glDisable(GL_COLOR_MATERIAL);
      EXPECT_EQ(rgb(readView(), 32, 32), (Rgb{0, 255, 0}));
    }
  glDisable(GL_LIGHT0);
}

TEST_F(TextureTest, DiffuseTextureColoursTheSquareAndIsUndone) {
  TexturedSquare square(false);
  VxTexture* texture = makeTexture(2, 2, VxSdkImage::RGB, {0, 0, 255});
  square.material.setTexture(0, texture);
  square.drawOnce();
  const auto view = readView();
  EXPECT_EQ(rgb(view, 32, 32), (Rgb{0, 0, 255}));
  EXPECT_TRUE(noTexCoordArrayEnabled());
  EXPECT_TRUE(noTextureTargetEnabled());
  EXPECT_TRUE(noClientArrayEnabled());
  EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE0);

  // Without the feature bit, or without texture coordinates, the colour stays plain.
  VxRenderObjectTriangleOGL::setTextureFeatures(31 & ~2u);
  clearView();
  square.drawOnce();
  EXPECT_EQ(rgb(readView(), 32, 32), (Rgb{255, 255, 255}));
  VxRenderObjectTriangleOGL::setTextureFeatures(31);
  TexturedSquare bare(false, false);
  bare.material.setTexture(0, texture);
  clearView();
  bare.drawOnce();
  EXPECT_EQ(rgb(readView(), 32, 32), (Rgb{255, 255, 255}));
  EXPECT_TRUE(noTextureTargetEnabled());
}

TEST_F(TextureTest, BumpAndDiffuseStagesLeaveNoTextureStateBehind) {
  TexturedSquare square(true);
  VxTexture* bump = addBump(square);
  square.material.setTexture(0, makeTexture(2, 2, VxSdkImage::RGB, {255, 255, 255}));
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  drawFromFront(square);
  glDisable(GL_LIGHT0);
  glDisable(GL_LIGHTING);
  EXPECT_TRUE(noTexCoordArrayEnabled());
  EXPECT_TRUE(noTextureTargetEnabled());
  EXPECT_TRUE(noClientArrayEnabled());
  EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
  // The bump map was made as a normal map on the bump channel, and the square drawn.
  EXPECT_NE(getTextureOGL(bump->getIndexInManager())->getTextureId(), VxTextureOGL::kNoTexture);
  EXPECT_GT(countLit(readView()), 900);
}

// A primitive without tangent frame gives no light vectors: the bump stage is left out rather
// than pointing a coordinate array at nothing.
TEST_F(TextureTest, BumpStageIsLeftOutWithoutLightVectors) {
  TexturedSquare square(false);
  VxTexture* bump = addBump(square);
  square.material.setTexture(0, makeTexture(2, 2, VxSdkImage::RGB, {0, 255, 0}));
  square.drawOnce();
  EXPECT_EQ(rgb(readView(), 32, 32), (Rgb{0, 255, 0}));
  EXPECT_EQ(getTextureOGL(bump->getIndexInManager())->getTextureId(), VxTextureOGL::kNoTexture);
  EXPECT_TRUE(noTexCoordArrayEnabled());
  EXPECT_TRUE(noTextureTargetEnabled());
}

TEST_F(TextureTest, MirroredObjectCullsFrontFacesForItsDrawOnly) {
  TexturedSquare square(false);
  float mirror[16] = {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1};
  square.object.setTransformationMatrix(mirror);
  ASSERT_TRUE(square.object.transformIsSymetry());
  glEnable(GL_CULL_FACE);
  square.drawOnce();
  glDisable(GL_CULL_FACE);
  EXPECT_EQ(integer(GL_CULL_FACE_MODE), GL_BACK);
  EXPECT_TRUE(noClientArrayEnabled());
}

TEST_F(TextureTest, DisplayListsAreKeptPerDomainUnlessAnimated) {
  setCacheMode(2);
  TexturedSquare square(false);
  square.drawOnce();
  EXPECT_NE(square.primitive.getDisplayListCache().getList(0).getDisplayList(1), -1);
  square.drawOnce();
  EXPECT_EQ(rgb(readView(), 32, 32), (Rgb{255, 255, 255}));

  TexturedSquare animated(false);
  animated.object.setAnimated(true);
  animated.drawOnce();
  for (int slot = 0; slot < 8; ++slot)
    EXPECT_EQ(animated.primitive.getDisplayListCache().getList(0).getDisplayList(slot), -1);
}

TEST_F(TextureTest, DepthOnlyObjectWritesDepthAndNoColour) {
  TexturedSquare square(false);
  square.object.setDepthOnly(true);
  glEnable(GL_DEPTH_TEST);
  square.drawOnce();
  glDisable(GL_DEPTH_TEST);
  EXPECT_EQ(countLit(readView()), 0);
  float depth = 1.0f;
  glReadPixels(32, 32, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
  EXPECT_LT(depth, 1.0f);
  GLboolean mask[4] = {};
  glGetBooleanv(GL_COLOR_WRITEMASK, mask);
  EXPECT_TRUE(mask[0] && mask[1] && mask[2] && mask[3]);
}

TEST_F(TextureTest, PartialRedrawDrawsTheBlocksGiven) {
  {
    TexturedSquare square(false);
    PartialRedraw partial({1, 2});  // the second triangle: (0,0)-(1,1)-(0,1)
    square.drawOnce();
    const auto view = readView();
    EXPECT_TRUE(isLit(view, 20, 44));
    EXPECT_FALSE(isLit(view, 44, 20));
  }
  {
    TexturedSquare square(false);
    PartialRedraw partial{QsArray<int>()};
    clearView();
    square.drawOnce();
    EXPECT_EQ(countLit(readView()), 0);
  }
}

TEST_F(TextureTest, AlphaInTexturesIsStoredOnlyWhenFound) {
  TexturedSquare square(false);
  VxTexture* opaque = makeTexture(2, 2, VxSdkImage::RGBA, {1, 2, 3, 255});
  square.material.setTexture(0, opaque);
  square.drawOnce();
  EXPECT_FALSE(square.object.hasAlphaInTexture());
  EXPECT_EQ(square.material.getHasAlphaInTexture(), -1);
  VxTexture* clear = makeTexture(2, 2, VxSdkImage::RGBA, {1, 2, 3, 10});
  square.material.setTexture(0, clear);
  square.drawOnce();
  EXPECT_TRUE(square.object.hasAlphaInTexture());
  EXPECT_EQ(square.material.getHasAlphaInTexture(), 1);
}


TEST_F(TextureTest, LowResolutionNeedsLowResolutionIndices) {
  LowResolutionAsked asked;
  TexturedSquare square(false);
  square.drawOnce();  // none: full resolution, the current type left alone
  auto view = readView();
  EXPECT_TRUE(isLit(view, 20, 44));
  EXPECT_TRUE(isLit(view, 44, 20));
  EXPECT_EQ(KRenderServer::getCurrentRenderType(), e_fullRender);

  // The first triangle (0,0)-(1,0)-(1,1) as the coarse mesh.
  square.primitive.m_lowResIndices = {0, 1, 2};
  square.primitive.m_numLowResIndices = 3;
  square.object.setLowResIndexRange(0, 3);
  clearView();
  square.drawOnce();
  view = readView();
  EXPECT_FALSE(isLit(view, 20, 44));
  EXPECT_TRUE(isLit(view, 44, 20));
  EXPECT_EQ(KRenderServer::getCurrentRenderType(), e_lowResRender);

  // A partial redraw draws at full resolution.
  asked.manager->setCurrentRenderType(e_fullRender);
  PartialRedraw partial({0, 2});
  clearView();
  square.drawOnce();
  view = readView();
  EXPECT_TRUE(isLit(view, 20, 44));
  EXPECT_EQ(KRenderServer::getCurrentRenderType(), e_fullRender);
}

// The default finder asks the primitive's shape: a primitive of no face set draws nothing.
TEST_F(TextureTest, PartialRedrawOfAPrimitiveWithoutFaceSetDrawsNothing) {
  TexturedSquare square(false);
  PartialRedraw partial{QsArray<int>()};
  VxRenderObjectTriangleOGL::setFaceBlocksFinder(&VxRenderObjectTriangleOGL::findDomainFaceBlocks);
  square.drawOnce();
  EXPECT_EQ(countLit(readView()), 0);
  EXPECT_TRUE(noClientArrayEnabled());
}

// With the bump stage and no diffuse texture the coordinates still go to the next unit; they
// are undone with the stages.
TEST_F(TextureTest, BumpWithoutDiffuseTextureLeavesNoCoordinateArray) {
  TexturedSquare square(true);
  addBump(square);
  drawFromFront(square);
  EXPECT_TRUE(noTexCoordArrayEnabled());
  EXPECT_TRUE(noTextureTargetEnabled());
  EXPECT_TRUE(noClientArrayEnabled());
  EXPECT_GT(countLit(readView()), 900);
}
