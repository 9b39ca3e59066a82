// Depth-map shadows from light 0: the triangle objects rendered from the light into a square depth
// image, then the geometry drawn again from the eye with that image compared against eye-linear
// texture coordinates carried into the light's clip space.

#include "plugins/RenderPlug/VxRenderOGL15.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include "core/BoundingBox.h"
#include "core/Color.h"
#include "framework/views/CameraView.h"
#include "applayer/corvane/VxSceneGraph.h"
#include "applayer/plugrite/VxRenderObjectManager.h"
#include "applayer/plugrite/VxRenderSettings.h"
#include "plugins/RenderPlug/VxRenderObjectTriangleOGL.h"
#include "plugins/RenderPlug/VxTextureServicesOGL.h"

#include <cstring>

namespace {

// The texture stages of the depth image (none) and of the geometry that receives shadows (all).
constexpr unsigned int kDepthImageFeatures = 1;
constexpr unsigned int kShadowReceiverFeatures = 31;

// Where the shadow passes look from the light: the centre of the scene box.
Vector3f s_shadowTarget(0.0f, 0.0f, 0.0f);

}  // namespace

const Vector3f& VxRenderOGL15::getShadowTarget() { return s_shadowTarget; }

VxRenderOGL15::CameraPose VxRenderOGL15::rememberPose(const CameraView& camera) {
  CameraPose pose;
  pose.latitude = camera.getLatitude();
  pose.longitude = camera.getLongitude();
  pose.target = camera.getTarget();
  pose.position = camera.getPosition();
  pose.viewpoint = camera.getViewpoint();
  pose.orthoViewSize = camera.getOrthoViewSize();
  pose.lastBox = camera.getLastBoundingBox();
  pose.near = camera.getNear();
  pose.far = camera.getFar();
  pose.left = camera.getLeft();
  pose.right = camera.getRight();
  pose.bottom = camera.getBottom();
  pose.top = camera.getTop();
  return pose;
}

void VxRenderOGL15::restorePose(CameraView& camera, const CameraPose& pose) {
  camera.setCameraOrbit(pose.latitude, pose.longitude);
  camera.setTargetAndPosition(pose.target, pose.position);
  // Looking from elsewhere names the camera a free perspective one and framing a box changes
  // its orthographic size: both are put back with the place.
  camera.setStoredViewpoint(pose.viewpoint);
  camera.setOrthoViewSize(pose.orthoViewSize);
  camera.setLastBoundingBox(pose.lastBox);
  // Refitting the planes scales the frustum window with the near distance: after many refits
  // rounding would move the field of view and the ratio, so planes and window come back as
  // they were.
  camera.setNear(pose.near);
  camera.setFar(pose.far);
  camera.setLeft(pose.left);
  camera.setRight(pose.right);
  camera.setBottom(pose.bottom);
  camera.setTop(pose.top);
}

bool VxRenderOGL15::setUpLightProjection(CameraView& camera, VxSceneGraph& graph) {
  BoundingBox scene;
  if (!graph.getBBox(scene) || !scene.isInitialized()) return false;
  s_shadowTarget = scene.getCenter();
  m_lightFov = camera.getCameraFov();
  m_lightNear = 0.5f;
  m_lightFar = 2.0f * (camera.getTarget() - getLight0Position()).norm();
  // A light at the target or within a quarter unit of it gives a projection without depth
  // range: no depth image can be made from it.
  return m_lightFar > m_lightNear;
}

bool VxRenderOGL15::drawShadowPass(VxRenderObjectManager& manager) {
  if (manager.getTriangleObjects().empty()) return true;
  CameraView* camera = getCamera();
  VxSceneGraph* graph = getSceneGraph();
  // Nothing to look from, or no valid light projection: the plain picture stays as it is.
  if (!camera || !graph || !setUpLightProjection(*camera, *graph)) return true;

  const bool antiAlias = VxRenderSettings::getAntiAlias();
  VxRenderSettings::setAntiAlias(false);
  beginShadowMapping(true);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glEnable(GL_DEPTH_TEST);
  glClearDepth(1.0);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glEnable(GL_NORMALIZE);

  drawShadowedGeometry(manager);
  setShadowMapping(false, m_depthMapSize, true);

  drawOverShadowedPicture(manager, true);
  VxRenderSettings::setAntiAlias(antiAlias);
  return true;
}

void VxRenderOGL15::beginShadowMapping(bool soft) {
  setShadowMapping(true, m_depthMapSize, soft);
  updateLightMapTexture();
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, VxRenderSettings::getTwoSidedLighting() ? 1 : 0);
  if (isTwoSidedDisplay()) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
  }
}

void VxRenderOGL15::drawOverShadowedPicture(VxRenderObjectManager& manager, bool withParams) {
  updateFloorRendering(0);
  drawSubSelectionObjects(manager);
  drawHighlightedObjects(manager);
  // Centres stay visible behind geometry.
  glDepthFunc(GL_ALWAYS);
  displayRenderObjectList(manager.getCenterObjects(), &manager);
  glDepthFunc(GL_LESS);
  if (withParams) displayRenderObjectList(manager.getParamObjects(), &manager);
  updateFloorRendering(1);
  updateFloorRendering(-1);
  // Light 1 and the colours of both lights, which the shadowed geometry changed.
  updateGlobalLight();
}

void VxRenderOGL15::loadShadowTextureMatrix(const MatAff4f& lightView, MatAff4f& matrix) const {
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  glTranslatef(0.5f, 0.5f, 0.5f);
  glScalef(0.5f, 0.5f, 0.5f);
  gluPerspective(m_lightFov, 1.0, m_lightNear, m_lightFar);
  glMultMatrixf(lightView.getValue());
  glGetFloatv(GL_TEXTURE_MATRIX, matrix.getValue());
  setShadowTextureMatrix(&matrix);
}

void VxRenderOGL15::drawShadowedGeometry(VxRenderObjectManager& manager) {
  CameraView* camera = getCamera();
  if (!camera) return;
  glEnable(GL_POLYGON_OFFSET_FILL);
  // The depth image is pushed back against self-shadowing.
  glPolygonOffset(3.5f, 12.0f);
  VxRenderObjectTriangleOGL::setTextureFeatures(kDepthImageFeatures);

  const CameraPose pose = rememberPose(*camera);
  const Vector3f light = getLight0Position();
  camera->setTargetAndPosition(s_shadowTarget, light);
  const MatAff4f lightView = camera->getViewingMatrix();
  renderLightDepthMap(manager, lightView, light);
  restorePose(*camera, pose);

  glPolygonOffset(1.0f, 1.0f);
  MatAff4f shadowMatrix;
  loadShadowTextureMatrix(lightView, shadowMatrix);
  // The mesh drawer's shadow unit loads the matrix; the stack itself is left at identity.
  glLoadIdentity();

  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(getCameraProjMatrix()->getValue());
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixf(getCameraViewingMatrix()->getValue());
  const float position[4] = {light.x(), light.y(), light.z(), 1.0f};
  glLightfv(GL_LIGHT0, GL_POSITION, position);
  glDisable(GL_LIGHT1);
  glClear(GL_DEPTH_BUFFER_BIT);
  VxRenderObjectTriangleOGL::setTextureFeatures(kShadowReceiverFeatures);

  // One light of the two lights' mean colour; twice the global lights' ambient share.
  const Vector4f l0 = VxRenderSettings::getGlobalLight0Color().getColor4f();
  const Vector4f l1 = VxRenderSettings::getGlobalLight1Color().getColor4f();
  float diffuse[4], ambient[4];
  for (int k = 0; k < 4; ++k) {
    diffuse[k] = (l0[k] + l1[k]) * 0.5f;
    ambient[k] = diffuse[k] * 0.4f;
  }
  glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
  glLightfv(GL_LIGHT0, GL_SPECULAR, diffuse);
  glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);

  drawGeometryPass(false, manager);
  // The matrix lives on this frame only.
  setShadowTextureMatrix(nullptr);
  VxRenderSettings::setAntiAlias(false);
}

bool VxRenderOGL15::bindDepthImageTarget() {
  if (!glGenFramebuffers || !glBindFramebuffer || !glFramebufferTexture2D ||
      !glCheckFramebufferStatus || getShadowMapTexture() == 0xFFFFFFFFu)
    return false;
  GraphicDriver* driver = getGraphicDriver();
  // Framebuffer objects belong to one context: a renderer bound to another driver makes its own
  // (the one of the former context goes with that context).
  if (m_depthTargetDriver != driver) {
    m_depthTarget = 0;
    m_depthTargetDriver = driver;
    m_depthTargetFailed = false;
  }
  if (m_depthTargetFailed) return false;
  if (m_depthTarget == 0) glGenFramebuffers(1, &m_depthTarget);
  glBindFramebuffer(GL_FRAMEBUFFER, m_depthTarget);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, getShadowMapTexture(),
                         0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    m_depthTargetFailed = true;
    return false;
  }
  return true;
}

void VxRenderOGL15::renderLightDepthMap(VxRenderObjectManager& manager, const MatAff4f& lightView,
                                        const Vector3f& lightPosition) {
  const bool twoSided = isTwoSidedDisplay();
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  // Back faces cast shadows too.
  if (!twoSided) glDisable(GL_CULL_FACE);

  // The depth image goes into a square of its own, whatever the size of the view: a view
  // smaller than the image would leave texels undefined. The view's framebuffer, viewport and
  // scissor come back afterwards.
  GLint drawFramebuffer = 0, readFramebuffer = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer);
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
  const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  const bool offScreen = bindDepthImageTarget();
  if (offScreen) {
    glDisable(GL_SCISSOR_TEST);
  } else if (glBindFramebuffer) {
    // An incomplete target leaves the view's framebuffer bound.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(drawFramebuffer));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(readFramebuffer));
  }

  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  GLfloat viewport[4] = {0, 0, 0, 0};
  glGetFloatv(GL_VIEWPORT, viewport);
  glViewport(0, 0, m_depthMapSize, m_depthMapSize);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  CameraView* camera = getCamera();
  gluPerspective(camera ? camera->getCameraFov() : m_lightFov, 1.0, m_lightNear, m_lightFar);
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixf(lightView.getValue());
  const float position[4] = {lightPosition.x(), lightPosition.y(), lightPosition.z(), 1.0f};
  glLightfv(GL_LIGHT0, GL_POSITION, position);
  drawGeometryPass(true, manager);

  if (offScreen) {
    // The shadow-map texture is the target's depth: nothing to copy.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(drawFramebuffer));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(readFramebuffer));
    if (scissor) glEnable(GL_SCISSOR_TEST);
  } else {
    glReadBuffer(GL_BACK);
    glBindTexture(GL_TEXTURE_2D, getShadowMapTexture());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, 0, 0, m_depthMapSize, m_depthMapSize, 0);
  }

  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glViewport(GLint(viewport[0]), GLint(viewport[1]), GLsizei(viewport[2]), GLsizei(viewport[3]));
  glMatrixMode(GL_MODELVIEW);
  if (!twoSided) glEnable(GL_CULL_FACE);
  const Vector4f background = VxRenderSettings::get3DViewBackgroundColor().getColor4f();
  glClearColor(background[0], background[1], background[2], background[3]);
}
