/*
 * Gives the shapes that tools show what they have in common: their neighbours on the current feed
 * stack, the view, camera and driver to draw with, and drawing helpers that go in pairs. What
 * beginDrawing, beginAntialias and setVertices set up is taken back by endDrawing, endAntialias
 * and unlockVertices. The two helpers that may leave a state alone answer with a bool, which the
 * caller has to pass to the matching end.
 */
#include "framework/views/Feedback.h"

#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"
#include "framework/services/FWorkspaceServer.h"
#include "framework/views/ToolManager.h"
#include "gldriver/GraphicDriver.h"
#include "gldriver/RenderRecords.h"
#include "kernel/KCamera.h"
#include "kernel/KCameraServer.h"

#include <cstdint>

static_assert(sizeof(Vector3f) == 3 * sizeof(float), "vertex arrays hand Vector3f over as floats");

BoundingBox Feedback::m_feedbacksBBox;

// The pointers are borrowed, so they are cleared and not released.
Feedback::~Feedback() {
  m_owner = nullptr;
  m_camera = nullptr;
  m_driver = nullptr;
  m_view = nullptr;
}

namespace {

QsArray<Feedback*> bottomUp(ToolManager* manager) {
  QsArray<Feedback*> feeds;
  if (!manager) return feeds;
  // Walking moves the list's own cursor, so it is done on a local list and not through the
  // manager's.
  QsPtrDList stack = manager->getFeedStack();
  for (bool more = stack.goToStart(); more; more = stack.goToNext())
    feeds.push_back(static_cast<Feedback*>(stack.getCurrentData()));
  return feeds;
}

}  // namespace

Feedback* Feedback::child() const {
  const QsArray<Feedback*> feeds = bottomUp(ToolManager::getCurrent());
  const int i = feeds.find(const_cast<Feedback*>(this), 0);
  // find gives -1 for a feedback that is not on the stack; without the first test, -1 + 1 would
  // pick the bottom one.
  return i >= 0 && i + 1 < feeds.size() ? feeds[i + 1] : nullptr;
}

Feedback* Feedback::parent() const {
  const QsArray<Feedback*> feeds = bottomUp(ToolManager::getCurrent());
  const int i = feeds.find(const_cast<Feedback*>(this), 0);
  // Both 0 (the bottom) and -1 (not on the stack) have no feedback below them.
  return i > 0 ? feeds[i - 1] : nullptr;
}

GraphicDriver* Feedback::getCurrentGraphicDriver() {
  KCamera* camera = KCameraServer::getCurrentCamera();
  return camera ? dynamic_cast<GraphicDriver*>(camera->getGLDriver()) : nullptr;
}

bool Feedback::updateFrameworkObjects() {
  // Whatever exists is stored, so that a feedback still finds the view when the camera is
  // missing.
  m_view = FWorkspaceServer::getCurrentView();
  m_camera = KCameraServer::getCurrentCamera();
  m_driver = FWorkspaceServer::getCurrentGraphicDriver();
  return m_view && m_camera && m_driver;
}

void Feedback::beginDrawing(GraphicDriver& driver, uint32_t stateMask) {
  // Pushed first, so that the pop in endDrawing takes back the changes that follow; each call
  // needs its endDrawing.
  driver.pushRenderingState(stateMask);
  driver.setRenderState(RS_LIGHT, 2, nullptr);
  driver.setRenderState(RS_TEXTURE, 2048, nullptr);
  for (VERTEXTYPE kind : {VERTEX_TEXCOORD2, VERTEX_BYTECOLOR, VERTEX_NORMAL})
    driver.drawIndexedPrimitive(PRIM_DISABLEDATA, kind, 0, nullptr, 0, nullptr, 0);
}

void Feedback::endDrawing(GraphicDriver& driver) { driver.popRenderingState(); }

bool Feedback::beginAntialias(GraphicDriver& driver) {
  Param* antialias = Preferences::find("renderer-antialias");
  if (!antialias || !antialias->getBoolValue()) return false;
  driver.setRenderState(RS_MODE, 1024, nullptr);
  driver.setRenderState(RS_BLEND, 2, nullptr);
  return true;
}

// was is what beginAntialias returned. Asking the preference again could give another answer if it
// changed in between, and leave the driver's states unbalanced.
void Feedback::endAntialias(GraphicDriver& driver, bool was) {
  if (!was) return;
  driver.setRenderState(RS_MODE, 2048, nullptr);
  driver.setRenderState(RS_BLEND, 1, nullptr);
}

void Feedback::setDrawColor(GraphicDriver& driver, float r, float g, float b, float a) {
  // A whole material record: the driver reads (and may write back) fields past the colour.
  MaterialRecord material;
  material.currentColor[0] = r;
  material.currentColor[1] = g;
  material.currentColor[2] = b;
  material.currentColor[3] = a;
  driver.setRenderState(RS_MATERIAL, 16, &material);
}

bool Feedback::setVertices(GraphicDriver& driver, Vector3f* vertices, uint32_t count) {
  driver.drawIndexedPrimitive(PRIM_SETDATAONLY, VERTEX_POSITION, count, vertices, 0, nullptr, 0);
  // The lock applies to the array just handed over, so it comes second; the vertices must stay in
  // place and unchanged until unlockVertices.
  const bool lock = driver.getDriverInfo().compiledVertexArrays != 0;
  if (lock) driver.setRenderState(RS_MODE, 16384, nullptr);
  return lock;
}

void Feedback::unlockVertices(GraphicDriver& driver, bool locked) {
  if (locked) driver.setRenderState(RS_MODE, 32768, nullptr);
}
