#pragma once

#include "core/Vector2s.h"
#include "core/Vector3f.h"
#include "framework/views/Feedback.h"
#include "gldriver/GraphicDriver.h"

#include <wx/string.h>

class CameraView;
class Color;

// The ruler with which point-entry tools place their points. What exists so far: the
// class-wide working frame that the floor and the trihedrals follow, the choice of the working
// plane for a view direction, and the screen-space drawing helpers that the ruler and other
// feeds share (clipping a line to the visible volume, framed text labels, primitives pinned to a
// world point).
class RulerFeed : public Feedback {
public:
  // Axis codes and plane types (the plane named by its two spanning axes).
  static constexpr int X = 0, Y = 1, Z = 2, X1 = 3, Y1 = 4, Z1 = 5, NO_AXIS = -1;
  static constexpr int YZ = 0, XZ = 1, XY = 2;

  // The working frame shared by every ruler: unit axes, the world axes at first.
  static Vector3f m_globalFrameX;
  static Vector3f m_globalFrameY;
  static Vector3f m_globalFrameZ;

  // The plane type whose normal axis is most aligned with n; ties go to z, then to y.
  static int findPlaneType(const Vector3f& x, const Vector3f& y, const Vector3f& z,
                           const Vector3f& n);
  // The world length that pixels cover at point; 0 without a camera.
  static float getWorldLengthFromPixelAtPoint(const CameraView* camera, float pixels,
                                              const Vector3f& point);

  // The two world points where the line through point along dir enters and leaves the visible
  // volume; a line that misses it gives the points at -2 and 2 around the image of point.
  static void clipInViewingVolume(Vector3f& from, Vector3f& to, const Vector3f& point,
                                  const Vector3f& dir, const CameraView& camera);
  // A framed label at a window position (pixels, y down). offset 0 centres the box on the
  // anchor along that coordinate; a negative offset ends the box there, a positive one starts
  // it there.
  static void drawEncapsulatedText(const wxString& text, const Vector2s& anchor,
                                   const Vector2s& offset, const Color& textColour,
                                   const Color& fill, const Color& frame, CameraView* camera,
                                   GraphicDriver* driver);
  // The same at the window image of a world point.
  static void drawEncapsulatedText(const wxString& text, const Vector3f& anchor,
                                   const Vector2s& offset, const Color& textColour,
                                   const Color& fill, const Color& frame, CameraView* camera,
                                   GraphicDriver* driver);
  // A primitive whose vertices are in normalised screen units, placed at the screen image of
  // a world point.
  static void draw2DPrimitive(GraphicDriver* driver, PRIMITIVETYPE type, VERTEXTYPE vertexType,
                              uint32_t count, void* vertices, const Vector3f& position);
};
