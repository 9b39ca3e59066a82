// The scene pass: every group of the render-object manager in its fixed order, opaque triangle
// objects at once and translucent ones blended afterwards; and the reduced object sequence of
// the shadow and occlusion passes.

#include "plugins/RenderPlug/VxRenderOGL15.h"

#include <GL/glew.h>

#include "applayer/plugrite/VxRenderObject.h"
#include "applayer/plugrite/VxRenderObjectManager.h"
#include "applayer/plugrite/VxRenderSettings.h"
#include "plugins/RenderPlug/VxRenderObjectTriangleOGL.h"
#include "plugins/RenderPlug/VxTextureServicesOGL.h"

namespace {

// The texture stages of the scene pass: diffuse textures, light map and bump maps, no shadow
// map (the lowest bit is set in every pass's word).
constexpr unsigned int kSceneTextureFeatures = 15;

// The translucent objects of the latest pass of each kind (not owned).
QsArray<VxRenderObject*> s_sceneDeferredList;
QsArray<VxRenderObject*> s_geometryDeferredList;

}  // namespace

const QsArray<VxRenderObject*>& VxRenderOGL15::getSceneDeferredList() { return s_sceneDeferredList; }

void VxRenderOGL15::setSceneLighting(bool twoSided) {
  glEnable(GL_LIGHTING);
  updateLightMapTexture();
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, VxRenderSettings::getTwoSidedLighting() ? 1 : 0);
  if (twoSided) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
  }
  if (VxRenderSettings::getGlobalSpecular()) {
    const Vector4f c = VxRenderSettings::getGlobalSpecularColor().getColor4f();
    const float specular[4] = {c[0], c[1], c[2], c[3]};
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, VxRenderSettings::getGlobalSpecularStrength());
  }
}

void VxRenderOGL15::drawScene(VxRenderObjectManager& manager) {
  VxRenderObjectTriangleOGL::setTextureFeatures(kSceneTextureFeatures);
  updateFloorRendering(0);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glDisableClientState(GL_COLOR_ARRAY);
  glPolygonOffset(1.0f, 1.0f);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  const bool twoSided = isTwoSidedDisplay();
  setSceneLighting(twoSided);

  const bool fast = VxRenderSettings::getTranslucencyFast();
  if (!fast) drawOpaqueObjects(manager, manager.getTriangleObjects(), &s_sceneDeferredList);
  else drawStippledObjects(manager, manager.getTriangleObjects());
  glDisable(GL_POLYGON_OFFSET_FILL);

  drawControlSegmentObjects(manager);
  drawSegmentObjects(manager);
  if (!twoSided) glDisable(GL_CULL_FACE);

  if (!fast && !s_sceneDeferredList.empty()) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 1.0f);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    setSceneLighting(twoSided);
    drawBlendedObjects(manager, &s_sceneDeferredList);
    glDisable(GL_POLYGON_OFFSET_FILL);
  }

  drawSubSelectionObjects(manager);
  drawHighlightedObjects(manager);
  // Centres stay visible behind geometry.
  glDepthFunc(GL_ALWAYS);
  displayRenderObjectList(manager.getCenterObjects(), &manager);
  glDepthFunc(GL_LESS);
  glDisable(GL_LINE_SMOOTH);
  glDisable(GL_BLEND);
  displayRenderObjectList(manager.getParamObjects(), &manager);
  updateFloorRendering(1);
  updateFloorRendering(-1);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

void VxRenderOGL15::drawOpaqueObjects(VxRenderObjectManager& manager,
                                      const QsArray<VxRenderObject*>& objects,
                                      QsArray<VxRenderObject*>* deferred) {
  QsArray<VxRenderObject*>& later = deferred ? *deferred : emptyRenderObjectList();
  later.clear();
  GraphicDriver* driver = getGraphicDriver();
  for (VxRenderObject* object : objects) {
    if (!object) continue;
    // The triangle group holds triangle objects only.
    auto* triangle = static_cast<VxRenderObjectTriangle*>(object);
    if (triangle->getTransparencyCoef() != 1.0f || triangle->hasAlphaInTexture())
      later.push_back(object);
    else
      renderOneObject(object, driver, 0, &manager);
  }
  // Objects deferred without a list of the caller's are not drawn: the list stays empty.
  if (!deferred) later.clear();
}

void VxRenderOGL15::drawGeometryPass(bool depthOnly, VxRenderObjectManager& manager) {
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  if (depthOnly) {
    displayRenderObjectList(manager.getTriangleObjects(), &manager);
    return;
  }
  glDisableClientState(GL_COLOR_ARRAY);
  drawOpaqueObjects(manager, manager.getTriangleObjects(), &s_geometryDeferredList);
  drawBlendedObjects(manager, &s_geometryDeferredList);
  glDisable(GL_POLYGON_OFFSET_FILL);
  drawControlSegmentObjects(manager);
  drawSegmentObjects(manager);
  glEnable(GL_POLYGON_OFFSET_FILL);
}
