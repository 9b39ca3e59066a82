/*
 * Drives the OBJ builder and its translator against a real scene graph, and the material library
 * by itself. The scene tests gather a small square, close the builder and then look at the graph's
 * root, the shape's face domains and the material store. The translator has to exist before the
 * builder, which writes into the translator's format.
 */
#include "platform/io/MTLData.h"
#include "platform/io/OBJ2VellorData.h"
#include "platform/io/VxFromOBJTranslator.h"

#include "applayer/corvane/VxFaceSetGeom.h"
#include "applayer/corvane/VxShape.h"
#include "applayer/corvane/tests/CorvaneTestSupport.h"
#include "applayer/plugrite/VxFaceDomainManager.h"
#include "applayer/plugrite/VxMaterial.h"

#include <gtest/gtest.h>

namespace {

class OBJBuilderTest : public SceneTest {
protected:
  // A unit square as two triangles, 1-based as in OBJ files.
  void square(OBJ2VellorData& builder) {
    // Only the first name becomes the shape's name. The points follow as (0,0), (1,0), (0,1),
    // (1,1), so index 4 is the corner opposite index 1.
    builder.newGroup({"square", "unused"});
    for (float y : {0.f, 1.f})
      for (float x : {0.f, 1.f}) builder.addVertex(x, y, 0);
    builder.addTextCoord(0, 0);
  }

  // Owns the materials that the face domains borrow.
  std::vector<std::unique_ptr<VxMaterial>> store;
};

TEST_F(OBJBuilderTest, FacesTakeTheMaterialSetBeforeThem) {
  VxFromOBJTranslator translator(graph, store);
  OBJ2VellorData builder(translator.getFormat());
  MTLData library;
  square(builder);
  const Material* red = library.createMaterial("red");
  library.setDiffuseColor(1, 0, 0, 1);
  library.setTransparency(0.25f);
  const int32_t first[] = {1, 2, 4}, second[] = {1, 4, 3}, uvs[] = {1, 1, 1};
  // No material is set yet, so this face opens domain 0 with a null material; the next face opens
  // domain 1 with red.
  builder.addFace(3, first, uvs, nullptr);
  builder.setObjectMaterial(red, library);
  builder.addFace(3, second, uvs, nullptr);
  ASSERT_TRUE(builder.close(library, false, false));
  ASSERT_EQ(graph->getRoot()->getNumChildren(), 1);
  VxShape* shape = VxShape::cast(graph->getRoot()->getChild(0));
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->getName(), "square");
  const VxFaceSetData& data = VxFaceSetGeom::cast(shape->getGeometry())->getFaceSetData();
  EXPECT_EQ(std::vector<int>(data.m_vertices.begin(), data.m_vertices.end()),
            (std::vector<int>{0, 1, 3, 0, 3, 2}));
  VxFaceDomainManager* domains = shape->getFaceDomainManager();
  ASSERT_EQ(domains->getNumFaceDomains(), 2);
  EXPECT_EQ(domains->getDomainMaterial(0)->getMaterial(), nullptr);
  ASSERT_EQ(store.size(), 1u);
  EXPECT_EQ(domains->getDomainMaterial(1)->getMaterial(), store[0].get());
  // The alpha comes from the transparency, 1 - 0.25, and not from the alpha given to
  // setDiffuseColor.
  EXPECT_FLOAT_EQ(store[0]->getDiffuseColor().getAlpha(), 0.75f);
}

// The square has four points and one texture coordinate, so after the shift to 0-based the bad
// indices are -1, 4 and 1.
TEST_F(OBJBuilderTest, IndicesOutOfRangeAddNothing) {
  struct Case {
    const char* name;
    int32_t points[3];
    int32_t uvs[3];
  } cases[] = {{"point 0 (1-based)", {0, 1, 2}, {1, 1, 1}},
               {"point past the last", {1, 2, 5}, {1, 1, 1}},
               {"texture coordinate past the last", {1, 2, 3}, {1, 2, 1}}};
  for (const Case& c : cases) {
    // A fresh translator for each case, because a format keeps the faces gathered before.
    VxFromOBJTranslator translator(graph, store);
    OBJ2VellorData builder(translator.getFormat());
    MTLData library;
    square(builder);
    builder.addFace(3, c.points, c.uvs, nullptr);
    EXPECT_FALSE(builder.close(library, false, false)) << c.name;
    EXPECT_EQ(graph->getRoot()->getNumChildren(), 0) << c.name;
  }
}

// A setter called before createMaterial must neither fail nor create a material.
TEST_F(OBJBuilderTest, LibrarySettersNeedAMaterial) {
  MTLData library;
  library.setDiffuseColor(1, 1, 1, 1);
  EXPECT_EQ(library.getNumMaterials(), 0);
  Material* m = library.createMaterial("m");
  library.setSpecularColor(0.5f, 0.5f, 0.5f, 1);
  library.setSpecularExponent(12);
  library.setTextureOnDiffuse("/t/m.png");
  EXPECT_EQ(library.getMaterial(0), m);
  EXPECT_EQ(library.getMaterial(1), nullptr);
  EXPECT_FLOAT_EQ(m->specular[0], 0.5f);
  EXPECT_FLOAT_EQ(m->specularExponent, 12);
  EXPECT_EQ(m->diffuseTexture, "/t/m.png");
}

}  // namespace
