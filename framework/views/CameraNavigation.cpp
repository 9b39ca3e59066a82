/*
 * Turns modifier masks and mouse movement into camera calls, and lets the mouse pick a plane on
 * the floor's trihedron. The gesture tests and drag share the same mask helpers and read the
 * kernel's drag mode afresh on each call, so a mode set elsewhere takes effect on the next event.
 * For the trihedron, hoverTrihedron stores the plane under the mouse in the floor and
 * clickTrihedron acts on that stored plane, so a hover has to come before the click.
 */
#include "framework/views/CameraNavigation.h"

#include "framework/foundation/FModifier.h"
#include "framework/foundation/Framework.h"
#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"
#include "framework/services/FModifierServer.h"
#include "framework/views/CameraView.h"
#include "framework/views/Floor.h"
#include "framework/views/RulerFeed.h"
#include "kernel/KCameraDragContext.h"
#include "kernel/KPickableElement.h"
#include "kernel/KPickerObject.h"
#include "kernel/KPickingContainer.h"
#include "kernel/KRenderServer.h"

namespace CameraNavigation {
namespace {

constexpr int kShift = 1, kAlt = 2, kControl = 4, kLeft = 16, kRight = 32, kMiddle = 64;
constexpr int kButtons = kLeft | kRight | kMiddle;

enum DragMode { e_none = 0, e_rotate = 1, e_pan = 2, e_zoom = 3 };

// π / 20 in single precision.
constexpr float kAngleFactor = 0.15707964f;
constexpr float kRotationScale = 19.0f;
constexpr float kPanScale = 0.05f;
constexpr float kZoomStep = 0.6f;
constexpr float kZoomScale = 0.1f;
constexpr float kWheelNotch = 3.0f;

int dragMode() { return static_cast<int>(KCameraDragContext::getCameraDragMode()); }

bool altAlone(int m) { return (m & kAlt) && !(m & kShift) && !(m & kControl); }
bool noModifier(int m) { return !(m & (kShift | kAlt | kControl)); }
// Compares the button bits alone, whatever the modifiers. Alt with left is 18, and 18 & 112 is 16,
// so left only holds; left with right gives 48 and fails.
bool only(int m, int button) { return (m & kButtons) == button; }

// The fallback lets a caller tell a missing preference from one set to false; drag relies on this
// for its two rotations.
bool boolPreference(const char* key, bool missing) {
  const Param* p = Preferences::find(key);
  return p ? p->getBoolValue() : missing;
}

bool inside(const Vector2s& p, const Vector2s& min, const Vector2s& max) {
  return p.x() >= min.x() && p.x() <= max.x() && p.y() >= min.y() && p.y() <= max.y();
}

}  // namespace

bool isKeyGesture(int modifiers) {
  return FModifierServer::isCameraModifier(modifiers) || dragMode() != e_none;
}

bool isMouseGesture(int modifiers) {
  return FModifierServer::isCameraModifier(modifiers) ||
         (noModifier(modifiers) && only(modifiers, kMiddle)) || dragMode() != e_none;
}

bool isCameraOnly(int modifiers) {
  return FModifierServer::isCameraModifier(modifiers) || dragMode() != e_none;
}

void updateCameraDrag(bool gesture) {
  // The kernel's state is tested first, so repeated events of one gesture do not start or end the
  // drag twice.
  if (gesture && !KCameraDragContext::isInCameraDrag())
    KCameraDragContext::startCameraDrag();
  else if (!gesture && KCameraDragContext::isInCameraDrag())
    KCameraDragContext::endCameraDrag();
}

bool drag(CameraView& camera, int m, const Vector2s& delta, int width, int height,
          const std::function<void()>& capture) {
  const float s = boolPreference("invert-mouse", false) ? -1.0f : 1.0f;
  const Param* speedPreference = Preferences::find("rotation-speed");
  const float speed = speedPreference ? speedPreference->getFloatValue() : 1.0f;
  const int mode = dragMode();
  const float dx = delta.x();
  const float dy = delta.y();
  // A drag across the full width at speed 1 turns by 19 × 9° = 171°, whatever the view's size. For
  // 10 pixels of 800, hr is 10 × -19 / 800 = -0.2375 and the turn -0.0373 radians.
  const float k = -s * speed * kRotationScale;
  // A view without size turns by nothing rather than by an infinite angle.
  const float hr = width > 0 ? dx * k / float(width) : 0.0f;
  const float vr = height > 0 ? dy * k / float(height) : 0.0f;
  const float hp = s * kPanScale * dx;
  const float vp = s * kPanScale * dy;
  const float a = kAngleFactor;
  const bool horizontal = delta.x() != 0;
  const bool vertical = delta.y() != 0;
  bool used = false;
  auto begin = [&] {
    if (capture) capture();
  };
  auto rotate = [&](bool aroundCentre) {
    // When no special centre is set, this falls back to the camera's own orbit, one call for each
    // axis that moved.
    if (aroundCentre && CameraView::hasSpecificCameraRotationCenter()) {
      camera.rotateCameraAroundPoint(-a * vr, a * hr, CameraView::getSpecificCameraRotationCenter(),
                                     false);
      used = true;
    } else {
      if (horizontal) camera.hRotateCamera(a * hr, false);
      if (vertical) camera.vRotateCamera(-a * vr, false);
      used = used || horizontal || vertical;
    }
    KRenderServer::requireRender();
  };

  // The steps are separate tests, not a chain: in rotate mode with the left button only, both
  // rotations below run and capture is called for each. Capture also runs when delta is zero.
  if (mode == e_pan || (mode == e_none && altAlone(m) && only(m, kRight)) ||
      (mode == e_none && noModifier(m) && only(m, kMiddle))) {
    begin();
    if (horizontal) camera.hStrafeCamera(hp);
    if (vertical) camera.vStrafeCamera(vp);
    if (horizontal || vertical) {
      KRenderServer::requireRender();
      used = true;
    }
  }
  if (mode == e_rotate || (mode == e_none && altAlone(m) && only(m, kLeft))) {
    begin();
    rotate(boolPreference("rotate-around-selection", true));
  }
  if (only(m, kLeft) &&
      (mode == e_rotate || ((m & kControl) && (m & kAlt) && !(m & kShift)))) {
    begin();
    // A missing preference means the special centre here as well as in the rotation above. Once it
    // is set, the two differ: true gives the centre to the first, false to this one.
    rotate(!boolPreference("rotate-around-selection", false));
  }
  if (mode == e_zoom || (mode == e_none && altAlone(m) && only(m, kMiddle))) {
    begin();
    if (vertical) {
      camera.zoomCamera((delta.y() < 0 ? kZoomStep : -kZoomStep) * kZoomScale, nullptr);
      KRenderServer::requireRender();
      return true;
    }
  }
  return used;
}

void wheel(CameraView& camera, int notches, const Vector2s& mouse) {
  camera.zoomCamera_Pref(float(notches) * kWheelNotch * kZoomScale, &mouse);
  KRenderServer::requireRender();
}

bool hoverTrihedron(Floor& floor, const Vector2s& mouse) {
  Vector2s min, max;
  floor.getTriedraPickMinMax(min, max);
  if (!inside(mouse, min, max)) {
    // Renders are requested only when the highlighted plane changes, so ordinary motion over the
    // view costs none.
    if (floor.getPlaneUnderMouse() != -1) {
      floor.setPlaneUnderMouse(-1);
      KRenderServer::requireRender();
    }
    return false;
  }
  // A picker built for this one call holds just the trihedron's faces, so nothing else in the
  // scene can be hit. The hit is then matched by address to find its plane.
  KPickerObject picker;
  for (int plane = 0; plane < 3; ++plane)
    if (KPickableElement* face = floor.getTriedraPickableFace(plane))
      picker.getPickingContainer().addPickableElement(face);
  KPickingContainer picked;
  picker.pick(picked, mouse.x(), mouse.y(), 1.0f, nullptr);
  if (picked.getNumOfPickableElements() == 0) return false;
  // The first element picked names the plane: the face of that plane type.
  const KPickableElement* first = picked.getPickableElement(0);
  int plane = -1;
  for (int type = 0; type < 3; ++type)
    if (floor.getTriedraPickableFace(type) == first) plane = type;
  if (plane == -1) return false;
  if (plane != floor.getPlaneUnderMouse()) {
    floor.setPlaneUnderMouse(plane);
    KRenderServer::requireRender();
  }
  return true;
}

bool clickTrihedron(Floor& floor, const Vector2s& mouse) {
  Vector2s min, max;
  floor.getTriedraPickMinMax(min, max);
  const int plane = floor.getPlaneUnderMouse();
  // The rectangle is tested again because the stored plane may come from an earlier mouse
  // position.
  if (!inside(mouse, min, max) || plane == -1) return false;
  if (plane == floor.getSelectedPlane()) {
    floor.setSelectedPlane(-1);
    // Passing the frame its own axes leaves them as they are.
    RulerFeed::setGlobalFrameOrient(RulerFeed::m_globalFrameX, RulerFeed::m_globalFrameY,
                                    RulerFeed::m_globalFrameZ);
  } else {
    const int mode = RulerFeed::getGlobalModeOrient();
    const bool fixedWithPlane =
        mode == RulerFeed::e_modeFixedPlaneType && floor.getSelectedPlane() != -1;
    // The press is still reported as used, though neither the plane nor the frame changes.
    if (mode != RulerFeed::e_modeFrame && !fixedWithPlane) return true;
    floor.setSelectedPlane(plane);
    RulerFeed::setGlobalFrameByFixingPlaneType(&plane);
  }
  RulerFeed::makeCurrentRulerUseGlobalOrient(true);
  Framework::redrawViews(true);
  return true;
}

}  // namespace CameraNavigation
