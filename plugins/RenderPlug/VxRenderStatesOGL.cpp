/*
 * Computes where the two camera-following lights stand and sends lights, fog and base state to
 * fixed-function OpenGL. A light's angles go from degrees to radians, through the spherical frame
 * and then through the orbit-to-world matrix before reaching glLight. The frame, fog distance and
 * version functions touch no OpenGL state.
 */
#include "plugins/RenderPlug/VxRenderStatesOGL.h"

#include <GL/glew.h>

#include <cmath>

#include "core/MatAff4fBase.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegToRad = kPi / 180.0;
constexpr double kMinDistance = 1e-8;

Vector3f toFloat(double x, double y, double z) { return Vector3f(float(x), float(y), float(z)); }

// The vector scaled to length 1 (left as it is when null), then multiplied by k.
Vector3f normalised(double x, double y, double z, double k = 1.0) {
  const double n = std::sqrt(x * x + y * y + z * z);
  // Dividing k by the length does both scalings in one multiplication: (0, 3, 4) with k = -10 has
  // n = 5, so k becomes -2 and the result is (0, -6, -8), of length 10.
  if (n > 0.0) k /= n;
  return toFloat(x * k, y * k, z * k);
}

void lightv(GLenum light, GLenum name, const float* values) { glLightfv(light, name, values); }

void setLight(GLenum light, const Vector3f& position, const Color& c) {
  glEnable(light);
  // The fourth component 1 makes the light positional; 0 would make it directional.
  const float where[4] = {position.x(), position.y(), position.z(), 1.0f};
  lightv(light, GL_POSITION, where);
  const Vector4f rgba = c.getColor4f();
  float diffuse[4], ambient[4], specular[4];
  // Alpha is scaled along with the colour: a component of 1 gives 0.72 diffuse, 0.2 ambient and
  // 0.4 specular.
  for (int i = 0; i < 4; ++i) {
    diffuse[i] = kLightDiffuse * rgba[i];
    ambient[i] = kLightAmbient * rgba[i];
    specular[i] = kLightSpecular * rgba[i];
  }
  lightv(light, GL_DIFFUSE, diffuse);
  lightv(light, GL_AMBIENT, ambient);
  lightv(light, GL_SPECULAR, specular);
  // Constant 1 with linear and quadratic 0 means that brightness does not fall off with distance.
  glLightf(light, GL_CONSTANT_ATTENUATION, 1.0f);
  glLightf(light, GL_LINEAR_ATTENUATION, 0.0f);
  glLightf(light, GL_QUADRATIC_ATTENUATION, 0.0f);
  glLightf(light, GL_SPOT_EXPONENT, 0.125f);
}

Vector3f lightPosition(const LightCamera& camera, float latitudeOffset, float longitudeOffset) {
  Vector3f position, direction, up;
  // The offset is added before the pole clamp: a camera at latitude 70 puts light 0 at 100
  // degrees, which is taken as the pole.
  transformedLightFrame((camera.latitude + latitudeOffset) * kDegToRad,
                        (camera.longitude + longitudeOffset) * kDegToRad, camera.radius,
                        camera.sphereToWorld, position, direction, up);
  return position;
}

}  // namespace

void setupRendererGLStates(bool twoSidedLighting) {
  glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 0);
  // Lighting needs unit normals; this undoes a uniform scale in the model-view matrix.
  glEnable(GL_RESCALE_NORMAL);
  glEnable(GL_COLOR_MATERIAL);
  // Specular light is added after texturing, so a dark texture does not dim highlights.
  glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
  const float ambient[4] = {0.3f, 0.3f, 0.3f, 1.0f};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, twoSidedLighting ? 1 : 0);
  glDisable(GL_LINE_SMOOTH);
  glLineWidth(1.0f);
  glPointSize(1.0f);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glShadeModel(GL_SMOOTH);
}

void sphericalLightFrame(double latitude, double longitude, double distance, Vector3f& position,
                         Vector3f& direction, Vector3f& up) {
  if (distance < kMinDistance) return;
  double cosP = std::cos(latitude);
  double sinP = std::sin(latitude);
  // Clamping stops the frame from tipping over the pole, where up would reverse. Longitude still
  // counts there: at latitude pi/2 and longitude 0, direction is (0, -1, 0) and up is (0, 0, -1).
  if (latitude >= kPi / 2) {
    cosP = 0.0;
    sinP = 1.0;
  } else if (latitude <= -kPi / 2) {
    cosP = 0.0;
    sinP = -1.0;
  }
  const double cosY = std::cos(longitude);
  const double sinY = std::sin(longitude);
  // Latitude 0, longitude 0 and distance 10 give direction (0, 0, -1), position (0, 0, 10) and up
  // (0, 1, 0).
  direction = normalised(-sinY * cosP, -sinP, -cosY * cosP);
  position = normalised(-sinY * cosP, -sinP, -cosY * cosP, -distance);
  up = normalised(-sinY * sinP, cosP, -cosY * sinP);
}

void transformedLightFrame(double latitude, double longitude, double distance,
                           const MatAff4fBase& sphereToWorld, Vector3f& position,
                           Vector3f& direction, Vector3f& up) {
  Vector3f p(0, 0, 0), d(0, 0, 0), u(0, 0, 0);
  sphericalLightFrame(latitude, longitude, distance, p, d, u);
  sphereToWorld.multRightVec3f(position, p);
  sphereToWorld.multRightVec3fAsDir(direction, d);
  sphereToWorld.multRightVec3fAsDir(up, u);
  // A scale in the matrix changes the length of directions, hence the second normalisation;
  // position keeps that scale.
  up = normalised(up.x(), up.y(), up.z());
  direction = normalised(direction.x(), direction.y(), direction.z());
}

Vector3f globalLight0Position(const LightCamera& camera) {
  return lightPosition(camera, kLight0LatitudeOffset, kLight0LongitudeOffset);
}

Vector3f applyGlobalLights(const LightCamera& camera, const Color& light0, const Color& light1) {
  const Vector3f position0 = globalLight0Position(camera);
  const Vector3f position1 = lightPosition(camera, kLight1LatitudeOffset, kLight1LongitudeOffset);
  setLight(GL_LIGHT0, position0, light0);
  setLight(GL_LIGHT1, position1, light1);
  return position0;
}

// With level 2, a far of 200 ends the fog at 400. Level is the divisor when far is 1 or less, so
// it must not be zero there.
float fogEnd(float far, float level) { return far > 1.0f ? far * level : far / level; }

float fogStart(float near, float end) { return near + (end - near) * 0.5f; }

void applyLinearFog(const Color& colour, float start, float end) {
  glEnable(GL_FOG);
  const Vector4f rgba = colour.getColor4f();
  const float c[4] = {rgba[0], rgba[1], rgba[2], rgba[3]};
  glFogfv(GL_FOG_COLOR, c);
  glFogi(GL_FOG_MODE, GL_LINEAR);
  glFogf(GL_FOG_START, start);
  glFogf(GL_FOG_END, end);
}

bool isOpenGLVersionAtLeast14(const char* version) {
  if (!version || version[0] < '1' || version[0] > '9') return false;
  if (version[0] > '1') return true;
  // The tests run left to right, so a text of just "1" stops at its terminator. "1.4" passes and
  // "1.3" does not.
  return version[1] == '.' && version[2] >= '4' && version[2] <= '9';
}
