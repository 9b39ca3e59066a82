/*
 * Shared base code for drawing 3-D views: it feeds render objects and camera matrices to the
 * graphic driver, and works out the depths that order blended objects and place the near and far
 * planes. Attaching a scene graph comes first, because the box computation reads it and the
 * destructor uses it to detach from the render-object manager. Depth is measured in one place,
 * depthFromCamera, which serves both the sorting and the near/far fit, so the two agree on what
 * distance means. The member functions mostly fetch the current camera or driver, do nothing when
 * it is null, and pass the work to static helpers that accept any camera.
 */
#include "applayer/corvane/VxRealtimeRenderer.h"

#include "core/BoundingBox.h"
#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"
#include "framework/foundation/SignalManager.h"
#include "framework/views/CameraView.h"
#include "framework/views/Floor.h"
#include "gldriver/GraphicDriver.h"
#include "kernel/KCamera.h"
#include "kernel/KMessageServer.h"
#include "applayer/corvane/VxBrushAlgo.h"
#include "applayer/corvane/VxSceneGraph.h"
#include "applayer/plugrite/VxRenderObjectManager.h"
#include "applayer/plugrite/VxRenderObject.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <new>
#include <vector>

namespace {

// The switches: name (also the key of a preference that, when it exists, gives the first value)
// and default.
struct SettingInfo {
  const char* name;
  bool value;
};
// Rows must stay in the order of the Setting enum, since the constructor uses one index for both;
// the size check there catches a missing row but not two swapped ones.
constexpr SettingInfo kSettings[] = {
    {"renderer-second-floor-pass", true},     {"renderer-tool-params-at-cursor", true},
    {"renderer-highlight-name", true},        {"renderer-document-name", true},
    {"renderer-frame-rate", false},           {"renderer-text-beside-trihedral", true},
    {"renderer-trihedral-shown", true},
};

}  // namespace

VxRealtimeRenderer::VxRealtimeRenderer() {
  static_assert(sizeof(kSettings) / sizeof(kSettings[0]) == e_numSettings);
  for (int i = 0; i < e_numSettings; ++i) {
    const wxString name = wxString::FromAscii(kSettings[i].name);
    bool value = kSettings[i].value;
    // A preference of the same name but another type is ignored, and the default from the table
    // stands.
    if (const Param* pref = Preferences::find(name); pref && pref->getType() == Param::e_bool)
      value = pref->getBoolValue();
    m_params[i] = std::make_unique<Param>(name, Param::e_bool, name + "-help", 0);
    m_params[i]->boolSetConfig(value, 2);
  }
}

VxRealtimeRenderer::~VxRealtimeRenderer() {
  // Detaching comes before the unref, which may drop the last reference to the graph whose manager
  // leave still has to reach.
  leave(m_attached);
  if (m_attached) m_attached->unref();
  if (m_sceneGraph) m_sceneGraph->unref();
}

void VxRealtimeRenderer::setSceneGraph(VxSceneGraph* graph) {
  // The new graph is referenced before the old one is released, so setting the same graph again
  // cannot destroy it in between.
  if (graph) graph->ref();
  if (m_sceneGraph) m_sceneGraph->unref();
  m_sceneGraph = graph;
  // On null, m_attached keeps its reference, so the old graph's manager stays reachable for a
  // later leave.
  if (!graph || graph == m_attached) return;
  leave(m_attached);
  graph->ref();
  if (m_attached) m_attached->unref();
  m_attached = graph;
}

void VxRealtimeRenderer::leave(VxSceneGraph* graph) {
  if (!graph) return;
  VxRenderObjectManager* manager = graph->getRenderer();
  // Another renderer may have installed itself in this manager since; its registration and creator
  // must then stay.
  if (manager->getRenderer() != this) return;
  manager->setRenderObjectCreator(nullptr);
  manager->setRenderer(nullptr);
}

bool VxRealtimeRenderer::isOn(const Param* param) { return param && param->getBoolValue(); }

void VxRealtimeRenderer::drawFrameBracketed(GraphicDriver* driver,
                                            const std::function<void(CameraView*)>& body) {
  SignalManager::startDraw3D();
  // The camera is fetched once, so the one whose edition is opened is also the one closed, even if
  // body changes the current camera.
  CameraView* camera = getCamera();
  if (camera) camera->startEdition();
  try {
    body(camera);
  } catch (const std::exception& e) {
    KMessageServer::displayLogException(e);
    driver->resetGraphicDriverStatus();
  }
  if (camera) camera->endEdition();
  SignalManager::endDraw3D();
}

bool VxRealtimeRenderer::renderOneObject(VxRenderObject* object, GraphicDriver* driver, uint32_t,
                                         VxRenderObjectManager* manager) {
  if (!object || !driver) return false;
  const bool transformed = !object->transformIsIdentity();
  if (transformed) {
    // The matrix is pushed before it is multiplied in, so the pop below restores the previous
    // model-view matrix for the next object.
    MatAff4f transform = object->getTransform();
    driver->setTransformMode(TRANSFORM_MODELVIEW);
    driver->pushTransform();
    driver->multMatrix(transform.getValue());
  }
  object->validateCaches();
  object->draw(driver, manager);
  if (transformed) {
    // The mode is selected again because drawing the object may have changed it, and the pop must
    // act on the model-view stack.
    driver->setTransformMode(TRANSFORM_MODELVIEW);
    driver->popTransform();
  }
  return true;
}

void VxRealtimeRenderer::displayRenderObjectList(QsArray<VxRenderObject*>& list,
                                                 VxRenderObjectManager* manager) {
  GraphicDriver* driver = getGraphicDriver();
  for (int i = 0; i < list.size(); ++i)
    if (list[i]) renderOneObject(list[i], driver, 0, manager);
}

void VxRealtimeRenderer::updateObjectDistances(QsArray<VxRenderObject*>& list) {
  if (const KCamera* camera = kernelCamera()) sortByDistance(*camera, list);
}

void VxRealtimeRenderer::startFPSCounter() {
  m_frameStart = std::chrono::steady_clock::now();
  m_counting = true;
}

void VxRealtimeRenderer::stopFPSCounter() {
  // A stop without a matching start is ignored, as is one after resetFPS in mid-frame, so no stale
  // start time is measured.
  if (!m_counting) return;
  m_counting = false;
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - m_frameStart;
  // The slot wraps round: with 16 slots, the frame counted when m_framesCounted is 17 overwrites
  // slot 1.
  m_frameSeconds[m_framesCounted % kFPSFrames] = took.count();
  ++m_framesCounted;
}

void VxRealtimeRenderer::resetFPS() {
  m_counting = false;
  m_framesCounted = 0;
  std::fill(std::begin(m_frameSeconds), std::end(m_frameSeconds), 0.0);
}

float VxRealtimeRenderer::getFPS(bool averaged) {
  if (m_framesCounted == 0) return 0.0f;
  const int frames = averaged ? std::min<int32_t>(m_framesCounted, kFPSFrames) : 1;
  double seconds = 0.0;
  // Walks back from the newest frame. After 18 frames the average reads slots 1, 0, 15 and so on
  // down to 2; 16 frames that took 0.32 s together give 50 frames per second.
  for (int i = 1; i <= frames; ++i) seconds += m_frameSeconds[(m_framesCounted - i) % kFPSFrames];
  return seconds > 0.0 ? float(frames / seconds) : 0.0f;
}

bool VxRealtimeRenderer::computeNearFar(const BoundingBox& box, float& near, float& far) {
  const KCamera* camera = kernelCamera();
  return camera && nearFarOf(*camera, box, near, far);
}

void VxRealtimeRenderer::print(float x, float y, float rotation, float scale, Color& color,
                               const KString& text) {
  if (GraphicDriver* driver = getGraphicDriver()) driver->print(x, y, rotation, scale, color, text);
}

void VxRealtimeRenderer::updateViewingSystem() {
  const KCamera* camera = kernelCamera();
  GraphicDriver* driver = getGraphicDriver();
  // Returning before the copies below means the matrix getters keep their previous values when the
  // camera or driver is absent.
  if (!camera || !driver) return;
  m_projectionMatrix = camera->getProjectionMatrix();
  m_viewingMatrix = camera->getViewingMatrix();
  m_cameraMatrix = camera->getMatrix();
  m_inverseCameraMatrix = camera->getInverseMatrix();
  loadCameraMatrices(driver, *camera);
}

BrushAlgo* VxRealtimeRenderer::createBrushAlgo() { return new (std::nothrow) VxBrushAlgo; }

void VxRealtimeRenderer::loadCameraMatrices(GraphicDriver* driver, const KCamera& camera) {
  Matrix4f projection = camera.getProjectionMatrix();
  MatAff4f viewing = camera.getViewingMatrix();
  driver->setTransformMode(TRANSFORM_PROJECTION);
  driver->loadMatrix(projection.getValue());
  driver->setTransformMode(TRANSFORM_MODELVIEW);
  driver->loadMatrix(viewing.getValue());
}

float VxRealtimeRenderer::depthFromCamera(const KCamera& camera, const Vector3f& p) {
  Vector3f direction = camera.getViewDirection();
  // Without unit length the depth would be scaled by the direction's length. With the eye at (0,
  // 0, 10) and direction (0, 0, -2), the point (3, 0, 4) has depth 6: the sideways offset does not
  // count, and a point behind the eye gives a negative depth.
  direction.normalize();
  return (p - camera.getPosition()).dot(direction);
}

bool VxRealtimeRenderer::nearFarOf(const KCamera& camera, const BoundingBox& box, float& near,
                                   float& far) {
  if (!box.isInitialized()) return false;
  const Vector3f& lo = box.getMin();
  const Vector3f& hi = box.getMax();
  float n = 0.0f, f = 0.0f;
  for (int k = 0; k < 8; ++k) {
    // The three low bits of k choose the low or high side per axis: k = 5 takes high x, low y,
    // high z.
    const Vector3f corner((k & 1) ? hi.x() : lo.x(), (k & 2) ? hi.y() : lo.y(),
                          (k & 4) ? hi.z() : lo.z());
    const float depth = depthFromCamera(camera, corner);
    n = k == 0 ? depth : std::min(n, depth);
    f = k == 0 ? depth : std::max(f, depth);
  }
  // Far is settled first because near may be derived from it. Depths from -2 to 50 give near 0.005
  // and far 50; a box wholly behind the eye gives 0.0001 and 1.
  if (f <= 0.0f) f = 1.0f;
  if (n <= 0.0f) n = f * 0.0001f;
  near = n;
  far = f;
  return true;
}

// Distances are computed once per object into a side list, which is sorted and written back over
// the same array. Distances 5, null, 9, 5 come out as 9, 5, 5, null.
void VxRealtimeRenderer::sortByDistance(const KCamera& camera, QsArray<VxRenderObject*>& list) {
  std::vector<std::pair<float, VxRenderObject*>> keyed;
  std::vector<VxRenderObject*> nulls;
  keyed.reserve(size_t(list.size()));
  for (int i = 0; i < list.size(); ++i) {
    VxRenderObject* o = list[i];
    if (!o) {
      nulls.push_back(o);
      continue;
    }
    float lo[3], hi[3];
    o->getBBox(lo, hi);
    Vector3f centre((lo[0] + hi[0]) * 0.5f, (lo[1] + hi[1]) * 0.5f, (lo[2] + hi[2]) * 0.5f);
    Vector3f world;
    // The box centre is taken in the object's own space, so the object's transform must be applied
    // before it is compared with the camera.
    o->getTransform().multRightVec3f(world, centre);
    // A distance that is not a number would break the ordering.
    float distance = depthFromCamera(camera, world);
    if (std::isnan(distance)) distance = 0.0f;
    o->setDistanceFromCamera(distance);
    keyed.emplace_back(distance, o);
  }
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  int at = 0;
  for (const auto& [distance, o] : keyed) list[at++] = o;
  for (VxRenderObject* o : nulls) list[at++] = o;
}

void VxRealtimeRenderer::computeNearFarBoxes(BoundingBox& nearFar, BoundingBox& fog) {
  BoundingBox floorBox;
  if (Floor* floor = getFloor()) {
    const BoundingBox box = floor->getBBox(false);
    if (box.isInitialized()) floorBox = box;
  }
  // Both results are set before the early return, so without a scene box they still hold the
  // floor's box, or an empty one.
  fog = floorBox;
  nearFar = floorBox;
  BoundingBox scene;
  if (!m_sceneGraph || !m_sceneGraph->getBBox(scene) || !scene.isInitialized()) return;
  // The fog takes the scene box here, before the camera target and the margin enlarge it.
  fog.add(scene);
  if (CameraView* camera = getCamera()) {
    const Vector3f& target = camera->getTarget();
    Vector3f along = camera->getViewDirection();
    along *= camera->getRadius() * 0.2f;
    scene.add(target);
    scene.add(target + along);
    scene.add(target - along);
  }
  // The size is fixed before either corner is added, so both sides grow equally: a scene from 0 to
  // 10 along x becomes -10 to 20, three times its extent.
  const Vector3f size = scene.getMax() - scene.getMin();
  scene.add(scene.getMin() - size);
  scene.add(scene.getMax() + size);
  nearFar.add(scene);
}

// The conversion from CameraView to its KCamera base needs both full types, which this source
// includes and the header does not.
const KCamera* VxRealtimeRenderer::kernelCamera() const { return getCamera(); }
