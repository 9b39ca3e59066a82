#pragma once

#include "plugins/RenderPlug/tests/gui/RenderFixture.h"

#include <vector>

#include "geometry/Data/Geometry/VxDisplayTrianglePrimitive.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetTopologyCacheData.h"
#include "geometry/Data/Geometry/VxTSBCacheData.h"
#include "geometry/Data/Geometry/VxTriangleData.h"
#include "applayer/plugrite/VxImage.h"
#include "applayer/plugrite/VxMaterial.h"
#include "applayer/plugrite/VxTexture.h"
#include "applayer/plugrite/VxTextureServer.h"
#include "plugins/RenderPlug/VxRenderObjectTriangleOGL.h"
#include "plugins/RenderPlug/VxTextureOGL.h"
#include "plugins/RenderPlug/VxTextureServicesOGL.h"

// Drawing tests with material textures: the texture server is emptied around each test (its
// mirrors' textures deleted), every unit left without texture target, matrix or coordinates.
class TextureTest : public RenderTest {
protected:
  void SetUp() override;
  void TearDown() override;

public:
  // A texture in the server with an image of width x height of the packing, every pixel the
  // bytes of pixel (repeated as the depth needs).
  static VxTexture* makeTexture(int width, int height, int32_t packing,
                                const std::vector<uint8_t>& pixel);
  // Level 0 of the 2-D texture bound on the active unit, RGBA rows.
  static std::vector<uint8_t> readTexture(int* width = nullptr, int* height = nullptr);
  static GLint maxUnits();
  // True when no unit has a texture-coordinate array enabled.
  static bool noTexCoordArrayEnabled();
  // True when no unit has GL_TEXTURE_2D or GL_TEXTURE_CUBE_MAP enabled.
  static bool noTextureTargetEnabled();
};

// The unit square (0, 0)-(1, 1) as two triangles (or one quad) of a triangle primitive, with
// normals +z, texture coordinates = position, and a tangent frame when asked for; its drawer
// with a white material.
struct TexturedSquare {
  VxFaceSetData faceSet;
  VxFaceSetTopologyCacheData topology;
  QsArray<VxTriangleData> triangles;
  QsArray<Vector3f> vertexNormals;
  QsArray<int> normalIndices;
  QsArray<Vector3f> faceNormals;
  VxTSBCacheData tsb;
  QsArray<Vector3f> sourcePoints;
  QsArray<Vector3f> sourceNormals;
  QsArray<Vector2f> sourceUVs;
  VxDisplayTrianglePrimitive primitive;
  VxMaterial material;
  VxRenderObjectTriangleOGL object;

  explicit TexturedSquare(bool tangentFrame, bool uvs = true, bool quads = false);
  ~TexturedSquare();
  void drawOnce();
};
