/*
 * Draws one domain of a triangle or quad mesh with fixed-function OpenGL. draw sets the material,
 * builds texture stages on consecutive units, binds the arrays, lets drawIndices issue or replay
 * the draw calls, and then undoes the stages it recorded. validateCaches has to run before it,
 * since the binding helpers rely on the buffer ids and the buffer switch set there. A depth-only
 * object takes a short path without material or textures, and a partial redraw replaces the index
 * range by the face blocks that the finder reports.
 */
#include "plugins/RenderPlug/VxRenderObjectTriangleOGL.h"

#include <GL/glew.h>

#include <algorithm>

#include "core/EnhancedMathFunctions.h"
#include "geometry/Data/Geometry/VxDisplayTrianglePrimitive.h"
#include "kernel/KCameraServer.h"
#include "kernel/KRenderServer.h"
#include "applayer/corvane/VxFSSubdivCache.h"
#include "applayer/corvane/VxFaceSetGeom.h"
#include "applayer/corvane/VxShape.h"
#include "applayer/plugrite/VxMaterial.h"
#include "applayer/plugrite/VxRenderObjectManager.h"
#include "applayer/plugrite/VxRenderSettings.h"
#include "applayer/plugrite/VxTexture.h"
#include "plugins/RenderPlug/VxTextureOGL.h"
#include "plugins/RenderPlug/VxTextureServicesOGL.h"

// 31 is 1 + 2 + 4 + 8 + 16, so the four named feature bits all start on; bit 1 has no name in the
// enum.
unsigned int VxRenderObjectTriangleOGL::s_textureFeatures = 31;
// Can be replaced through the setter, also by null: a partial redraw then finds no blocks and
// draws nothing.
VxRenderObjectTriangleOGL::FaceBlocksFinder VxRenderObjectTriangleOGL::s_finder =
    &VxRenderObjectTriangleOGL::findDomainFaceBlocks;

namespace {

void env(GLenum name, GLint value) { glTexEnvi(GL_TEXTURE_ENV, name, value); }

// The texture-environment rows of the stages; each sets the combine mode first.
void envBumpMap() {
  // Passes the normal-map texel on unchanged, so that the next unit can take its dot product with
  // the light vector.
  env(GL_TEXTURE_ENV_MODE, GL_COMBINE);
  env(GL_SOURCE0_RGB, GL_TEXTURE);
  env(GL_COMBINE_RGB, GL_REPLACE);
}

void envLight() {
  // Dots this unit's texel with the normal handed on by the previous unit. The texel comes from
  // the normalization cube map, looked up with the light vector as texture coordinate.
  env(GL_TEXTURE_ENV_MODE, GL_COMBINE);
  env(GL_SOURCE0_RGB, GL_TEXTURE);
  env(GL_COMBINE_RGB, GL_DOT3_RGB);
  env(GL_SOURCE1_RGB, GL_PREVIOUS);
}

void envDiffuseAfterBump() {
  // Colour is the texture times the bump result. Alpha is the primary alpha times one minus the
  // texture's alpha: 0.8 with a texture alpha of 0.25 gives 0.6.
  env(GL_TEXTURE_ENV_MODE, GL_COMBINE);
  env(GL_SOURCE0_RGB, GL_TEXTURE);
  env(GL_COMBINE_RGB, GL_MODULATE);
  env(GL_SOURCE1_RGB, GL_PREVIOUS);
  env(GL_SOURCE0_ALPHA, GL_PRIMARY_COLOR);
  env(GL_SOURCE1_ALPHA, GL_TEXTURE);
  env(GL_COMBINE_ALPHA, GL_MODULATE);
  env(GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
  env(GL_OPERAND1_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void envLightMap(bool afterBump) {
  env(GL_TEXTURE_ENV_MODE, GL_COMBINE);
  env(GL_SOURCE0_RGB, GL_TEXTURE);
  env(GL_COMBINE_RGB, GL_MODULATE);
  env(GL_SOURCE1_RGB, GL_PREVIOUS);
  // Without a bump stage the alpha combiner is left as it stands. After one, alpha becomes the
  // primary alpha times one minus the alpha of the previous stage.
  if (!afterBump) return;
  env(GL_COMBINE_ALPHA, GL_MODULATE);
  env(GL_SOURCE0_ALPHA, GL_PRIMARY_COLOR);
  env(GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
  env(GL_SOURCE1_ALPHA, GL_PREVIOUS);
  env(GL_OPERAND1_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void envLighting() {
  // The unit's own texture is not a source here: the previous colour is multiplied by the lit
  // primary colour.
  env(GL_TEXTURE_ENV_MODE, GL_COMBINE);
  env(GL_SOURCE0_RGB, GL_PRIMARY_COLOR);
  env(GL_COMBINE_RGB, GL_MODULATE);
  env(GL_SOURCE1_RGB, GL_PREVIOUS);
  env(GL_SOURCE0_ALPHA, GL_PRIMARY_COLOR);
  env(GL_COMBINE_ALPHA, GL_MODULATE);
  env(GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
  env(GL_OPERAND1_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  env(GL_SOURCE1_ALPHA, GL_PREVIOUS);
}

// One texture stage of a draw: whether it was set up and on which unit.
struct Stage {
  bool used = false;
  GLenum unit = GL_TEXTURE0;
};

// Disables the texture-coordinate array of a client unit and the target of its unit.
void undoStage(const Stage& stage, GLenum target) {
  // Client and server units are selected separately: the coordinate array belongs to the client
  // unit, the texture target to the active one.
  if (hasClientActiveTexture()) glClientActiveTexture(stage.unit);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  if (hasActiveTexture()) glActiveTexture(stage.unit);
  glDisable(target);
}

// The block lists of the partial redraws, refilled at each (one for the depth path).
QsArray<int>& colourBlocks() {
  // One list shared by all drawers of this class, so its content holds only within a single
  // drawIndices call, which clears it first.
  static QsArray<int> blocks;
  return blocks;
}
QsArray<int>& depthBlocks() {
  static QsArray<int> blocks;
  return blocks;
}

}  // namespace

VxRenderObjectTriangleOGL::VxRenderObjectTriangleOGL() = default;

VxRenderObjectTriangleOGL::~VxRenderObjectTriangleOGL() {
  // The caches belong to the primitive: only the client state is left clean.
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
}

void VxRenderObjectTriangleOGL::validateCaches() {
  int mode = getCacheMode();
  // Bump mapping sends light vectors that follow the eye: client arrays only.
  const VxMaterial* material = getMaterial();
  const VxTexture* bump = material ? material->getTexture(kBumpChannel) : nullptr;
  // Mode 0 also makes the call below release the buffers and display lists that the primitive
  // still has.
  if ((s_textureFeatures & e_bumpMap) && bump && bump->isVisible()) mode = 0;
  validatePrimitiveCaches(getPrimitive(), mode, m_useBuffers, m_ids);
}

bool VxRenderObjectTriangleOGL::hasAlphaInTexture() {
  VxMaterial* material = getMaterial();
  if (!material) return false;
  // -1 means not known yet; any other value is a stored answer and saves the search through the
  // textures.
  if (material->getHasAlphaInTexture() != -1) return material->getHasAlphaInTexture() != 0;
  if (!material->hasTextures()) return false;
  // The first visible transparent texture settles the answer, which is then stored in the material
  // for later calls.
  for (int channel = 0; channel <= 2; ++channel) {
    VxTexture* texture = material->getTexture(channel);
    if (texture && texture->isVisible() && isTextureTransparent(texture)) {
      material->setHasAlphaInTexture(1);
      return true;
    }
  }
  // Not stored: the texture may gain alpha at its next upload.
  return false;
}

const float* VxRenderObjectTriangleOGL::tangentSpaceLight(VxDisplayTrianglePrimitive* primitive) {
  float modelView[16];
  float inverse[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
  // A matrix that cannot be inverted gives no vectors, and draw then leaves out the bump stage.
  if (!EnhancedMathFunctions::getCurrent()->inverseAffine(inverse, modelView)) return nullptr;
  // The eye (the origin of eye space) in the object's own frame.
  const Vector3f eye(inverse[12], inverse[13], inverse[14]);
  const QsArray<Vector3f>& vectors = primitive->getTangentSpaceLight(eye);
  // One vector per point is needed: with fewer, OpenGL would read past the end of the array.
  if (vectors.empty() || vectors.size() < primitive->getNumPoints()) return nullptr;
  // No copy is made, so the array has to stay unchanged until the draw calls have read it.
  return reinterpret_cast<const float*>(vectors.data());
}

void VxRenderObjectTriangleOGL::findDomainFaceBlocks(VxDisplayTrianglePrimitive* primitive,
                                                     int domain, const MatAff4f& transform,
                                                     QsArray<int>& blocks) {
  VxShape* shape = VxRenderObjectManager::findPrimitiveShape(primitive);
  const VxFaceSetGeom* faces = shape ? VxFaceSetGeom::cast(shape->getGeometry()) : nullptr;
  if (!faces) return;
  bool flag = false;
  VxFSSubdivCache* cache = shape->getSubdivCache()->getSubdivCache(flag);
  cache->getDomainFaceBlocsInRect(domain, KRenderServer::getPartToRedraw(), KCameraServer::getCurrentCamera(),
                                  transform, blocks, flag);
}

void VxRenderObjectTriangleOGL::drawIndices(VxDisplayTrianglePrimitive* primitive, bool lowRes,
                                            uintptr_t base, int slot, QsArray<int>& blocks) {
  const GLenum mode = primitive->m_quads ? GL_QUADS : GL_TRIANGLES;
  const int numIndices = lowRes ? primitive->m_numLowResIndices : primitive->m_numIndices;
  // Clamps the range to the indices of the chosen resolution and skips an empty one. With 300
  // indices, the range 280 to 340 draws the last 20, and 300 to 340 draws nothing.
  const auto drawRange = [&](int first, int end) {
    first = std::max(first, 0);
    end = std::min(end, numIndices);
    if (end <= first) return;
    // With an index buffer bound base is 0 and the sum is a byte offset; otherwise it is a host
    // address. Index 6 lies 24 bytes after base.
    glDrawElements(mode, end - first, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(base + sizeof(uint32_t) * uintptr_t(first)));
  };
  if (KRenderServer::canRedrawPart()) {
    // Only the face blocks seen in the rectangle, always at full resolution.
    blocks.clear();
    if (s_finder) s_finder(primitive, getDomain(), getTransform(), blocks);
    const QsArray<int>& offsets = primitive->m_blockOffsets;
    // The list holds pairs of first and end, the end excluded; an odd last entry is ignored.
    for (int i = 0; i + 1 < blocks.size(); i += 2) {
      const int first = blocks[i], end = blocks[i + 1];
      // Each quad takes four indices, so blocks 2 to 5 cover indices 8 to 19. Otherwise the
      // offsets table gives the start of each block, and it needs an entry at end too, because
      // that entry closes the range.
      if (primitive->m_quads) {
        drawRange(4 * first, 4 * end);
      } else if (first >= 0 && end < offsets.size() && first <= end) {
        drawRange(offsets[first], offsets[end]);
      }
    }
    // The blocks depend on the rectangle and the view, so this path returns before a display list
    // is replayed or recorded.
    return;
  }
  const int first = lowRes ? getFirstLowResIndex() : getFirstIndex();
  const int end = lowRes ? getEndLowResIndex() : getEndIndex();
  if (slot >= 0) {
    const int entry = getDomain();
    // An existing list is replayed. Failing that, one is recorded and drawn in the same step,
    // unless the object is animated or no list can be made; the plain draw at the end then serves.
    if (callDisplayList(primitive, entry, slot)) return;
    if (!isAnimated() && beginDisplayList(primitive, entry, slot)) {
      drawRange(first, end);
      glEndList();
      return;
    }
  }
  drawRange(first, end);
}

void VxRenderObjectTriangleOGL::draw(GraphicDriver*, VxRenderObjectManager*) {
  VxDisplayTrianglePrimitive* primitive = getTrianglePrimitive();
  if (!primitive) return;
  const bool animated = isAnimated();

  // Three conditions must hold: the server asks for low resolution, the whole view is being
  // redrawn, and the primitive has low-resolution indices. Otherwise the full indices are drawn.
  const bool lowRes = KRenderServer::getRequiredRenderType() == e_lowResRender &&
                      !KRenderServer::canRedrawPart() && primitive->m_numLowResIndices > 0;
  // Tells the server that low-resolution indices were really used, which the request alone does
  // not show.
  if (lowRes) KRenderServer::setCurrentRenderType(e_lowResRender);
  // Binds the index buffer and returns the base for drawIndices: 0 when a buffer is in use, else
  // the host address, which is null if there are no indices.
  const auto bindIndices = [&]() -> uintptr_t {
    const int kind = lowRes ? VBO_LOWRES_INDICES : VBO_INDICES;
    if (lowRes)
      bindLowResIndexBuffer(primitive, animated);
    else
      bindIndexBuffer(primitive, animated);
    if (usesBuffers() && isVBOSupported() && getBufferId(kind) != -1) return 0;
    const QsArray<int>& host = lowRes ? primitive->m_lowResIndices : primitive->m_indices;
    return reinterpret_cast<uintptr_t>(host.data());
  };
  // Tells the two meanings of a zero base apart. It has to be asked after bindIndices, which may
  // have just created the buffer and stored its id.
  const auto canDraw = [&](uintptr_t base) {
    const int kind = lowRes ? VBO_LOWRES_INDICES : VBO_INDICES;
    return base != 0 || (usesBuffers() && isVBOSupported() && getBufferId(kind) != -1);
  };

  if (isDepthOnly()) {
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    bindVertexArray(primitive, animated);
    const uintptr_t base = bindIndices();
    const int slot = getCacheMode() == 2 ? (lowRes ? 0 : 1) : -1;
    if (canDraw(base)) drawIndices(primitive, lowRes, base, slot, depthBlocks());
    unbindArrays();
    // Colour writes must be back on before returning, or whatever is drawn next would leave no
    // colour.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    return;
  }

  VxMaterial* material = getMaterial();
  if (!material) return;
  const Color& diffuse = material->getDiffuseColor();
  float colour[4] = {diffuse.color.x(), diffuse.color.y(), diffuse.color.z(), diffuse.alpha};
  const float coefficient = getTransparencyCoef();
  // The coefficient replaces the material's alpha and is not multiplied with it: alpha 0.5 with
  // coefficient 0.8 draws at 0.8. A coefficient of 1 keeps the material's alpha.
  if (coefficient != 1.0f) colour[3] = coefficient;
  // The renderer's set-up leaves colour material on for the drawers that colour lit geometry
  // with glColor. It would make the ambient and diffuse set here track the current colour,
  // whatever the geometry drawn before left, so it is off while the mesh draws and on again
  // after.
  bool colourMaterial = false;
  if (glIsEnabled(GL_LIGHTING)) {
    colourMaterial = glIsEnabled(GL_COLOR_MATERIAL);
    if (colourMaterial) glDisable(GL_COLOR_MATERIAL);
    const Color& ambient = material->getAmbientColor();
    const float ambientColour[4] = {ambient.color.x(), ambient.color.y(), ambient.color.z(),
                                    ambient.alpha};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambientColour);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, colour);
    // With the views' global specular on, the scene pass has set one highlight for every
    // material; otherwise each material gives its own.
    if (!VxRenderSettings::getGlobalSpecular()) {
      const Color& specular = material->getSpecularColor();
      const float specularColour[4] = {specular.color.x(), specular.color.y(),
                                       specular.color.z(), specular.alpha};
      glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specularColour);
      glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, material->getShininess());
    }
  } else {
    glColor4fv(colour);
  }

  const bool client = hasClientActiveTexture();
  const bool active = hasActiveTexture();
  const bool uvs = primitive->hasUVs();
  GLenum counter = GL_TEXTURE0;
  Stage bump, light, diffuseStage, lightMap, lighting, strayUVs;

  // Bump: the normal map on unit 0 and the light vectors dotted with it on the next unit. A
  // primitive that cannot give light vectors gets no bump stage.
  VxTexture* bumpTexture = material->getTexture(kBumpChannel);
  if ((s_textureFeatures & e_bumpMap) && bumpTexture && uvs) {
    const float* vectors = tangentSpaceLight(primitive);
    if (vectors && bindTexture(bumpTexture, kBumpChannel, GL_TEXTURE0)) {
      envBumpMap();
      bump.used = true;
      bump.unit = GL_TEXTURE0;
      if (client) {
        glClientActiveTexture(GL_TEXTURE0);
        bindUVArray(primitive, animated);
        counter = GL_TEXTURE1;
      }
      if (active) {
        glActiveTexture(counter);
        glBindTexture(GL_TEXTURE_CUBE_MAP, getNormalizationCubeMap());
        glEnable(GL_TEXTURE_CUBE_MAP);
      }
      if (client) {
        glClientActiveTexture(counter);
        // The vectors are host memory, whatever buffer the coordinates came from.
        if (isVBOSupported()) glBindBuffer(GL_ARRAY_BUFFER, 0);
        glTexCoordPointer(3, GL_FLOAT, 0, vectors);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
      }
      envLight();
      light.used = true;
      light.unit = counter;
      ++counter;
    }
  }

  // Diffuse texture.
  VxTexture* diffuseTexture = material->getTexture(0);
  if ((s_textureFeatures & e_diffuseTexture) && diffuseTexture && uvs &&
      bindTexture(diffuseTexture, 0, counter)) {
    // In mode 1 white replaces the ambient and diffuse set above, so the material does not tint
    // the texture; the diffuse alpha still carries the transparency.
    if (diffuseTexture->getEnvMode() == 1) {
      const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
      const float whiteAlpha[4] = {1.0f, 1.0f, 1.0f, colour[3]};
      glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, white);
      glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, whiteAlpha);
    }
    // Where the texture's border is sampled, the texel is the material colour with zero alpha.
    const float border[4] = {colour[0], colour[1], colour[2], 0.0f};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    if (bump.used) envDiffuseAfterBump();
    diffuseStage.used = true;
    diffuseStage.unit = counter;
    if (client) {
      glClientActiveTexture(counter);
      bindUVArray(primitive, animated);
      ++counter;
    }
  } else if (client) {
    glClientActiveTexture(counter);
    if (bump.used) {
      bindUVArray(primitive, animated);
      // Not a stage, but its coordinates are undone with the stages.
      strayUVs.used = true;
      strayUVs.unit = counter;
    } else {
      // An array left enabled by an earlier drawer would still be read during the draw.
      glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
  } else {
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  }

  // Light map, sphere-mapped.
  const uint32_t lightMapTexture = getLightMapTexture();
  if ((s_textureFeatures & e_lightMap) && lightMapTexture != VxTextureOGL::kNoTexture) {
    lightMap.used = true;
    lightMap.unit = counter;
    if (active) {
      glActiveTexture(counter);
      glBindTexture(GL_TEXTURE_2D, lightMapTexture);
      glEnable(GL_TEXTURE_2D);
      envLightMap(bump.used);
      // Sphere mapping derives the coordinates from the position and normal in eye space, so this
      // unit needs no coordinate array.
      glEnable(GL_TEXTURE_GEN_S);
      glEnable(GL_TEXTURE_GEN_T);
      glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
      glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      ++counter;
    }
  }

  // Lighting after the bump: the result so far times the lit vertex colour.
  if (bump.used && active) {
    glActiveTexture(counter);
    // The combiner never reads this texel, but a fixed-function unit takes part only while a
    // texture target is enabled on it, so some texture has to be bound.
    glBindTexture(GL_TEXTURE_2D, getBlackTexture());
    glEnable(GL_TEXTURE_2D);
    envLighting();
    lighting.used = true;
    lighting.unit = counter;
    ++counter;
  }

  // Takes the first unit left free, so it has to follow all the stages that advance the counter.
  const bool shadow = (s_textureFeatures & e_shadowMap) && bindShadowMap(counter);

  const bool normals = usesNormals() && primitive->hasNormals();
  // When reversed, bindNormalArray binds the inverse normals and, unless back faces are shown,
  // switches culling to front faces. That switch is taken back after the draw.
  const bool reversed = normals && transformIsSymetry();
  bindNormalArray(primitive, normals, reversed, animated);
  bindVertexArray(primitive, animated);
  const uintptr_t base = bindIndices();
  // Full resolution with reversed normals gives slot 1 + 4 = 5. With bump mapping the slot is -1:
  // the light vectors follow the eye, and a recorded list would freeze them.
  const int slot =
      getCacheMode() == 2 && !bump.used ? (lowRes ? 0 : 1) + (reversed ? 4 : 0) : -1;
  if (canDraw(base)) drawIndices(primitive, lowRes, base, slot, colourBlocks());

  // Clean-up of exactly the stages set up.
  if (bump.used) {
    if (client) glClientActiveTexture(GL_TEXTURE0);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    if (client) glClientActiveTexture(light.unit);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    if (active) glActiveTexture(GL_TEXTURE0);
    glDisable(GL_TEXTURE_2D);
    if (active) glActiveTexture(light.unit);
    glDisable(GL_TEXTURE_CUBE_MAP);
    if (active) glActiveTexture(GL_TEXTURE0);
  }
  const auto undo = [&](const Stage& stage, bool texgen) {
    if (!stage.used) return;
    undoStage(stage, GL_TEXTURE_2D);
    // undoStage leaves the stage's unit active, and texture generation is state of that unit, so
    // it is switched off before going back to unit 0.
    if (texgen) {
      glDisable(GL_TEXTURE_GEN_S);
      glDisable(GL_TEXTURE_GEN_T);
    }
    if (active) glActiveTexture(GL_TEXTURE0);
  };
  undo(diffuseStage, false);
  undo(lightMap, true);
  undo(lighting, false);
  if (strayUVs.used) {
    glClientActiveTexture(strayUVs.unit);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  }
  if (shadow) unbindShadowMap();
  // Mirrors the condition under which bindNormalArray changed the culling. If the two drift apart,
  // later meshes are culled on the wrong side.
  if (reversed && !VxRenderSettings::getShowBackfaces()) glCullFace(GL_BACK);
  // unbindArrays disables the coordinate array of the current client unit, so unit 0 is selected
  // first.
  if (client) glClientActiveTexture(GL_TEXTURE0);
  unbindArrays();
  if (colourMaterial) glEnable(GL_COLOR_MATERIAL);
}
