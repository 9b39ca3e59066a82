// Ambient occlusion: the scene lit in turn from directions over the upper sphere round it, each
// light casting hard depth-map shadows, and the pictures averaged in the accumulation buffer.

#include "plugins/RenderPlug/VxRenderOGL15.h"

#include <GL/glew.h>

#include "core/BoundingBox.h"
#include "framework/services/CursorServer.h"
#include "framework/services/FLocalizationServer.h"
#include "framework/views/CameraView.h"
#include "framework/widgets/FStatusBar.h"
#include "kernel/KMessageServer.h"
#include "applayer/corvane/VpMainFrame.h"
#include "applayer/corvane/VxSceneGraph.h"
#include "applayer/plugrite/VxRenderObjectManager.h"
#include "applayer/plugrite/VxRenderSettings.h"
#include "plugins/RenderPlug/VxRenderObjectTriangleOGL.h"
#include "plugins/RenderPlug/VxTextureServicesOGL.h"

#include <wx/utils.h>

namespace {

// The seed of every computation, so that an unchanged scene gives the same picture.
constexpr uint32_t kOcclusionSeed = 1973;
constexpr int kMinAccumulationBits = 8;

// Escape held down: the key state is read, no event is taken from the queue or dispatched.
bool isEscapeDown() { return wxGetKeyState(WXK_ESCAPE); }

VxRenderOGL15::EscapeTest s_escapeTest = nullptr;

void showStatus(FStatusBar* bar, const wxString& text) {
  if (!bar) return;
  bar->displayInformation(text);
  bar->paintImmediately();
}

}  // namespace

void VxRenderOGL15::setEscapeTest(EscapeTest test) { s_escapeTest = test; }

bool VxRenderOGL15::drawAmbientOcclusion(VxRenderObjectManager& manager) {
  GLint accumulationBits = 0;
  glGetIntegerv(GL_ACCUM_RED_BITS, &accumulationBits);
  if (accumulationBits < kMinAccumulationBits) {
    KMessageServer::displayRemovableInformationDialog(
        L"show-dialog-not-enough-accum-bits", L"%ls",
        FLocalizationServer::getText("not-enough-accum-bits").wc_str());
    return false;
  }
  VpMainFrame* frame = VpMainFrame::getMainFrame();
  FStatusBar* statusBar = frame ? frame->getStatusBar() : nullptr;
  const int samples = m_aoLatitudeSteps * m_aoLongitudeSteps;
  const double step = 100.0 / samples;
  double done = 0.0;
  m_aoRandom.seed(kOcclusionSeed);
  if (manager.getTriangleObjects().empty()) return true;
  CameraView* camera = getCamera();
  VxSceneGraph* graph = getSceneGraph();
  // Without a camera, a scene box or a light projection with depth range there are no shadows to
  // average: the plain scene pass stands in.
  if (!camera || !graph || !setUpLightProjection(*camera, *graph)) {
    drawScene(manager);
    return true;
  }

  CursorServer::beginBusyCursor();
  const bool antiAlias = VxRenderSettings::getAntiAlias();
  VxRenderSettings::setAntiAlias(false);
  // Hard comparison: a fragment in the shadow turns black.
  beginShadowMapping(false);
  GLint lights = 0;
  glGetIntegerv(GL_MAX_LIGHTS, &lights);
  for (GLint k = 0; k < lights; ++k) glDisable(GLenum(GL_LIGHT0 + k));
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glShadeModel(GL_SMOOTH);
  glEnable(GL_POLYGON_OFFSET_FILL);
  const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
  glPolygonOffset(2.0f, 4.0f);

  glClear(GL_ACCUM_BUFFER_BIT);
  const float weight = 1.0f / static_cast<float>(samples);
  camera->startEdition();
  // Each sample refits the planes twice, and every refit scales the frustum window: the camera
  // is put back exactly afterwards, so that the next frame looks through the same window.
  const CameraPose before = rememberPose(*camera);
  bool stopped = false;
  for (int row = 0; row < m_aoLatitudeSteps && !stopped; ++row)
    for (int column = 0; column < m_aoLongitudeSteps && !stopped; ++column) {
      drawOcclusionSample(row, column, manager);
      glAccum(GL_ACCUM, weight);
      done += step;
      showStatus(statusBar, wxString::Format("Ambient Occlusion Progress: %d", static_cast<int>(done)));
      stopped = s_escapeTest ? s_escapeTest() : isEscapeDown();
    }
  showStatus(statusBar, wxString());
  // The average, or after Escape the partial sum, becomes the picture.
  glAccum(GL_RETURN, 1.0f);

  // The samples fitted the planes to the scene box: the frame's come back.
  restorePose(*camera, before);
  BoundingBox nearFar, fog;
  computeNearFarBoxes(nearFar, fog);
  camera->setNearFarPlanesFrom(nearFar);
  camera->endEdition();
  updateViewingSystem();
  setShadowMapping(false, m_depthMapSize, false);

  // No parameter objects in this mode. Light 1 comes on again; lights 2 and up stay off.
  drawOverShadowedPicture(manager, false);
  VxRenderSettings::setAntiAlias(antiAlias);
  CursorServer::endBusyCursor();
  return true;
}

void VxRenderOGL15::drawOcclusionSample(int row, int column, VxRenderObjectManager& manager) {
  CameraView* camera = getCamera();
  VxSceneGraph* graph = getSceneGraph();
  BoundingBox scene;
  if (!camera || !graph || !graph->getBBox(scene)) return;
  GraphicDriver* driver = getGraphicDriver();
  VxRenderObjectTriangleOGL::setTextureFeatures(1);
  float latitude = 0.0f, longitude = 0.0f;
  jitterAoDirection(row, column, latitude, longitude);

  // The camera looks at the whole scene from the sample direction: the light's view.
  const CameraPose pose = rememberPose(*camera);
  camera->setCameraOrbit(latitude, longitude);
  camera->viewAll(scene);
  camera->setNearFarPlanesFrom(scene);
  camera->display(driver);
  const Vector3f lightPosition = camera->getPosition();
  const MatAff4f lightView = camera->getViewingMatrix();
  glPolygonOffset(3.5f, 12.0f);
  renderLightDepthMap(manager, lightView, lightPosition);
  restorePose(*camera, pose);
  camera->setNearFarPlanesFrom(scene);
  camera->display(driver);

  VxRenderObjectTriangleOGL::setTextureFeatures(31);
  glPolygonOffset(1.0f, 1.0f);
  MatAff4f shadowMatrix;
  loadShadowTextureMatrix(lightView, shadowMatrix);
  // Only the shadow unit takes the matrix: the stack goes back to identity, so that no other
  // texture drawn later in the frame is moved by it.
  glLoadIdentity();

  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  if (camera->getViewMode() == KCamera::e_perspective) {
    // A random shift of up to one pixel each way: the average is antialiased as well.
    const double dx = m_aoRandom.next() / double(AoRandom::kMax);
    const double dy = m_aoRandom.next() / double(AoRandom::kMax);
    glLoadIdentity();
    accPerspective(m_lightFov, camera->getRatio(), camera->getNear(), camera->getFar(), dx, dy);
  } else {
    glLoadMatrixf(getCameraProjMatrix()->getValue());
  }
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixf(getCameraViewingMatrix()->getValue());
  // A directional light from the sample direction.
  const float direction[4] = {lightPosition.x(), lightPosition.y(), lightPosition.z(), 0.0f};
  glLightfv(GL_LIGHT0, GL_POSITION, direction);
  drawGeometryPass(false, manager);
  setShadowTextureMatrix(nullptr);
}
