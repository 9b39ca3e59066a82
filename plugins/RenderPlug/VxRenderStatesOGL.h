#pragma once

#include "core/Color.h"
#include "core/Vector3f.h"

class MatAff4fBase;

// The fixed OpenGL state of the viewport renderer, its two camera-following lights and its fog,
// as plain functions of their inputs so that the renderer and its tests share them. All but the
// pure computations need the view's OpenGL context current.

// The renderer's base state: no local viewer, normals rescaled, colour material, separate
// specular colour, global ambient 0.3, two-sided lighting as given, no line smoothing, line
// width and point size 1, depth test GL_LESS, no blending, filled polygons, smooth shading.
void setupRendererGLStates(bool twoSidedLighting);

// A light placed on a sphere around the orbit centre: latitude and longitude in radians,
// distance d. Below d = 1e-8 nothing is written. Past the poles (|latitude| >= pi/2) the pole
// values are taken (cos 0, sin +-1). direction points from the light to the centre, position is
// direction * -d, up is perpendicular to both. Computed in double precision.
void sphericalLightFrame(double latitude, double longitude, double distance, Vector3f& position,
                         Vector3f& direction, Vector3f& up);
// The same frame carried by an orbit-to-world matrix: position as a point, direction and up as
// (normalised) directions. The three start from zero, so a distance below 1e-8 puts the light
// on the matrix's origin.
void transformedLightFrame(double latitude, double longitude, double distance,
                           const MatAff4fBase& sphereToWorld, Vector3f& position,
                           Vector3f& direction, Vector3f& up);

// The camera an orbit light follows: angles in degrees, orbit radius, orbit-to-world matrix.
struct LightCamera {
  float latitude;
  float longitude;
  float radius;
  const MatAff4fBase& sphereToWorld;
};

// Offsets of the two lights from the camera, in degrees.
constexpr float kLight0LatitudeOffset = 30.0f;
constexpr float kLight0LongitudeOffset = -20.0f;
constexpr float kLight1LatitudeOffset = 0.0f;
constexpr float kLight1LongitudeOffset = 10.0f;
// Shares of a light's colour in its three terms.
constexpr float kLightDiffuse = 0.72f;
constexpr float kLightAmbient = 0.2f;
constexpr float kLightSpecular = 0.4f;

// The world position of OpenGL light 0 for a camera (what the shadow passes use as their light).
Vector3f globalLight0Position(const LightCamera& camera);
// Enables and sets OpenGL lights 0 and 1 (positional, at the camera's orbit radius, offset from
// the camera by the angles above) with the colours given, and returns light 0's world position.
// The positions go through the model-view matrix current at the call.
Vector3f applyGlobalLights(const LightCamera& camera, const Color& light0, const Color& light1);

// Linear fog between a scene's near and far distances: the far end is far * level when far is
// above 1, else far / level; the start is halfway from near to that end.
float fogEnd(float far, float level);
float fogStart(float near, float end);
// Enables linear fog of the colour over [start, end].
void applyLinearFog(const Color& colour, float start, float end);

// True for an OpenGL version text of 1.4 or later: a leading digit 1 to 9, and for 1 a following
// "." and a digit 4 to 9. Null or empty is not acceptable.
bool isOpenGLVersionAtLeast14(const char* version);
