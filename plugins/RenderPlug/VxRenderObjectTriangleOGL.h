#pragma once

#include "core/MatAff4f.h"
#include "core/QsArray.h"
#include "applayer/plugrite/VxRenderObject.h"
#include "plugins/RenderPlug/VxRenderObjectUtilsOGL.h"

#include <cstdint>

// Draws one material domain of a polygon mesh from its triangle primitive: material colours,
// up to five texture stages on units handed out in order from GL_TEXTURE0 (bump map with its
// light vectors, diffuse texture, sphere-mapped light map, lighting after the bump, shadow map),
// the arrays bound through the primitive's caches, and glDrawElements, replayed from display
// lists in cache mode 2 (entry = domain; slot 0 low, 1 full resolution, + 4 reversed normals)
// unless the bump stage is used. While the camera moves it may draw the low-resolution
// indices; in a partial redraw only the faces seen in the rectangle. A depth-only object writes
// depth and no colour. The clean-up undoes exactly the stages used.
class VxRenderObjectTriangleOGL : public VxRenderObjectTriangle, public VxRenderObjectUtilsOGL {
public:
  // Bits of the texture-feature word.
  enum TextureFeature : uint32_t {
    e_diffuseTexture = 2,
    e_lightMap = 4,
    e_bumpMap = 8,
    e_shadowMap = 16,
  };

  VxRenderObjectTriangleOGL();
  ~VxRenderObjectTriangleOGL() override;

  void validateCaches() override;
  void draw(GraphicDriver* driver, VxRenderObjectManager* manager) override;
  bool hasAlphaInTexture() override;

  // The stages the passes allow (initially 31: all).
  static void setTextureFeatures(unsigned int features) { s_textureFeatures = features; }
  static unsigned int getTextureFeatures() { return s_textureFeatures; }

  // Finds, for a partial redraw, the face blocks of the domain of a primitive seen in the
  // rectangle being redrawn, as (first, end) pairs appended to blocks. The default one asks the
  // shape of the primitive; a primitive whose shape is not a face set gives none.
  using FaceBlocksFinder = void (*)(VxDisplayTrianglePrimitive* primitive, int domain,
                                    const MatAff4f& transform, QsArray<int>& blocks);
  static void setFaceBlocksFinder(FaceBlocksFinder finder) { s_finder = finder; }
  static void findDomainFaceBlocks(VxDisplayTrianglePrimitive* primitive, int domain,
                                   const MatAff4f& transform, QsArray<int>& blocks);

private:
  // The tangent-space light vectors for the eye in the object's frame; null when the primitive
  // cannot give them.
  const float* tangentSpaceLight(VxDisplayTrianglePrimitive* primitive);
  // Issues the draw calls of the indices at base (host address or buffer offset) of the
  // resolution chosen; slot is the display-list slot, -1 for none.
  void drawIndices(VxDisplayTrianglePrimitive* primitive, bool lowRes, uintptr_t base, int slot,
                   QsArray<int>& blocks);

  static unsigned int s_textureFeatures;
  static FaceBlocksFinder s_finder;
};
