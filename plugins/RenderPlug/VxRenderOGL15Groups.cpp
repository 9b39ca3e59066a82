// The passes of the render-object groups, each with the OpenGL state its group needs, and the
// rebuild of the render objects before a frame.

#include "plugins/RenderPlug/VxRenderOGL15.h"

#include <GL/glew.h>

#include "gldriver/GraphicDriver.h"
#include "applayer/corvane/VxSDK.h"
#include "applayer/corvane/VxSGTreeLock.h"
#include "applayer/corvane/VxSceneGraph.h"
#include "applayer/plugrite/VxRenderObject.h"
#include "applayer/plugrite/VxRenderObjectManager.h"
#include "applayer/plugrite/VxRenderSettings.h"
#include "plugins/RenderPlug/VxRendererCommonOGL.h"

namespace {

// Lines on both faces; smoothed and blended with antialiasing on.
void lineSetUp() {
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  setUpLineSmoothing();
}

// Selected edges and points show through objects when the settings say so.
void subSelectionDepth() {
  glDepthFunc(VxRenderSettings::getTransparentSubSelection() ? GL_ALWAYS : GL_LEQUAL);
}

// The scene graph rebuildRenderObjects works on, and the argument carried across the tree
// lock's call-back.
VxSceneGraph* s_rebuildGraph = nullptr;
void* s_rebuildArgument = nullptr;

}  // namespace

QsArray<VxRenderObject*>& VxRenderOGL15::emptyRenderObjectList() {
  static QsArray<VxRenderObject*> list;
  return list;
}

void VxRenderOGL15::drawSegmentObjects(VxRenderObjectManager& manager) {
  lineSetUp();
  glEnable(GL_LIGHTING);
  displayRenderObjectList(manager.getLightedSegmentObjects(), &manager);
  glDisable(GL_LIGHTING);
  displayRenderObjectList(manager.getFlatSegmentObjects(), &manager);
  glDepthFunc(GL_LEQUAL);
  displayRenderObjectList(manager.getBBoxObjects(), &manager);
  displayRenderObjectList(manager.getSymmetryObjects(), &manager);
  glDepthFunc(GL_LESS);
  displayRenderObjectList(manager.getIntermediateSegmentObjects(), &manager);
  glDepthFunc(GL_LESS);
}

void VxRenderOGL15::drawControlSegmentObjects(VxRenderObjectManager& manager) {
  lineSetUp();
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_LIGHTING);
  displayRenderObjectList(manager.getControlSegmentObjects(), &manager);
  glDepthFunc(GL_LESS);
}

void VxRenderOGL15::drawHighlightedObjects(VxRenderObjectManager& manager) {
  lineSetUp();
  glDisable(GL_LIGHTING);
  // What lies behind other geometry, dashed.
  glDepthFunc(GL_GREATER);
  glEnable(GL_LINE_STIPPLE);
  glLineStipple(1, 0x00FF);
  displayRenderObjectList(manager.getGDHighlightedObjects(), &manager);
  // The visible parts, solid.
  glLineStipple(1, 0xFFFF);
  glDisable(GL_LINE_STIPPLE);
  glDepthFunc(GL_LEQUAL);
  displayRenderObjectList(manager.getGDHighlightedObjects(), &manager);
  glDepthFunc(GL_LESS);
  glEnable(GL_LINE_SMOOTH);
}

void VxRenderOGL15::drawSubSelectionObjects(VxRenderObjectManager& manager) {
  glEnable(GL_LIGHTING);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_LEQUAL);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  const float specular[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  const float ambient[4] = {0.8f, 0.8f, 0.8f, 1.0f};
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
  displayRenderObjectList(manager.getFacesObjects(), &manager);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_BLEND);
  glDisable(GL_LIGHTING);
  glDepthMask(GL_TRUE);

  subSelectionDepth();
  displayRenderObjectList(manager.getEdgesObjects(), &manager);
  glDepthFunc(GL_LESS);

  subSelectionDepth();
  glPointSize(VxRenderSettings::getSelectionDotSize());
  displayRenderObjectList(manager.getPointsObjects(), &manager);
  glDepthFunc(GL_LESS);
}

void VxRenderOGL15::drawBlendedObjects(VxRenderObjectManager& manager,
                                       QsArray<VxRenderObject*>* objects) {
  QsArray<VxRenderObject*>& list = objects ? *objects : emptyRenderObjectList();
  if (list.empty()) return;
  updateObjectDistances(list);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_LESS);
  GraphicDriver* driver = getGraphicDriver();
  auto drawAll = [&] {
    for (VxRenderObject* object : list)
      if (object) renderOneObject(object, driver, 0, &manager);
  };
  if (isTwoSidedDisplay()) {
    // Back faces first, so that the near side of each object blends over its far side.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    drawAll();
    glCullFace(GL_BACK);
    drawAll();
    glDisable(GL_CULL_FACE);
  } else {
    drawAll();
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void VxRenderOGL15::drawStippledObjects(VxRenderObjectManager& manager,
                                        QsArray<VxRenderObject*>& objects) {
  glEnable(GL_POLYGON_STIPPLE);
  GraphicDriver* driver = getGraphicDriver();
  for (VxRenderObject* object : objects) {
    if (!object) continue;
    // The triangle group holds triangle objects only.
    driver->setStipple(static_cast<VxRenderObjectTriangle*>(object)->getTransparencyCoef());
    renderOneObject(object, driver, 0, &manager);
  }
  glDisable(GL_POLYGON_STIPPLE);
}

bool VxRenderOGL15::isTwoSidedDisplay() {
  if (VxRenderSettings::getShowBackfaces()) return true;
  VxSceneGraph* graph = getSceneGraph();
  if (!graph) return false;
  const int mode = graph->getRenderMode();
  return mode == 1 || mode == 3;
}

void VxRenderOGL15::setRebuildSceneGraph(VxSceneGraph* graph) { s_rebuildGraph = graph; }

void VxRenderOGL15::rebuildRenderObjects(void* argument) {
  if (argument == &s_rebuildArgument) {
    // The tree lock calls back after a change made while it was held.
    VxSDK::setSGModifDisplay(true);
    argument = s_rebuildArgument;
  } else {
    VxSDK::setSGModifDisplay(false);
  }
  VxSGTreeLock lock(&VxRenderOGL15::rebuildRenderObjects, &s_rebuildArgument);
  s_rebuildArgument = argument;
  if (s_rebuildGraph) s_rebuildGraph->getRenderer()->render();
}
