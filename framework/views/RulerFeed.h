#pragma once

#include "core/Vector2s.h"
#include "core/Vector3f.h"
#include "framework/views/Feedback.h"
#include "gldriver/GraphicDriver.h"

#include <wx/string.h>

class CameraView;
class Color;

// The ruler with which point-entry tools place their points. What exists so far: the
// class-wide working frame that the floor and the trihedrals follow, with its orientation mode
// (a click on the floor's trihedron fixes or frees the plane type) and the part of it a ruler
// copies; the choice of the working plane for a view direction; and the screen-space drawing
// helpers that the ruler and other feeds share (clipping a line to the visible volume, framed
// text labels, primitives pinned to a world point).
class RulerFeed : public Feedback {
public:
  // Axis codes and plane types (the plane named by its two spanning axes).
  static constexpr int X = 0, Y = 1, Z = 2, X1 = 3, Y1 = 4, Z1 = 5, NO_AXIS = -1;
  static constexpr int YZ = 0, XZ = 1, XY = 2;

  // The working frame shared by every ruler: unit axes, the world axes at first.
  static Vector3f m_globalFrameX;
  static Vector3f m_globalFrameY;
  static Vector3f m_globalFrameZ;

  // Orientation modes of a frame: the frame as given (0), the camera plane (1), one direction
  // rebuilt from the view (2) or fixed (3), X and Y fixed (4), the frame with a fixed plane type
  // (5), an axis with a radius (6).
  enum ModeOrient {
    e_modeFrame = 0,
    e_modeCameraPlane = 1,
    e_modeOneDirection = 2,
    e_modeOneDirectionFixed = 3,
    e_modeXYFixed = 4,
    e_modeFixedPlaneType = 5,
    e_modeAxisRadius = 6
  };
  // The orientation mode and plane type of the shared frame (0 and YZ at first).
  static int m_globalModeOrient;
  static int m_globalPlaneType;
  static int getGlobalModeOrient() { return m_globalModeOrient; }
  static const Vector3f& getGlobalFrameX() { return m_globalFrameX; }
  static const Vector3f& getGlobalFrameY() { return m_globalFrameY; }
  static const Vector3f& getGlobalFrameZ() { return m_globalFrameZ; }
  // The shared frame's axes (normalised); orientation mode 0.
  static void setGlobalFrameOrient(const Vector3f& x, const Vector3f& y, const Vector3f& z);
  // The shared plane type when given; orientation mode 5.
  static void setGlobalFrameByFixingPlaneType(const int* type);
  // The current ruler, when there is one and it allows orientation changes, takes the shared
  // orientation (useGlobalFrameOrient).
  static void makeCurrentRulerUseGlobalOrient(bool update);

  // This ruler's frame: the shared axes and mode; in mode 5 the shared plane type too. The
  // outputs are computed by the ruler's point machinery, which is not built yet: update has no
  // further effect.
  void useGlobalFrameOrient(bool update);
  void setAllowChangeFrameOrient(bool allow) { m_allowChangeFrameOrient = allow; }
  bool getAllowChangeFrameOrient() const { return m_allowChangeFrameOrient; }
  const Vector3f& getFrameX() const { return m_frameX; }
  const Vector3f& getFrameY() const { return m_frameY; }
  const Vector3f& getFrameZ() const { return m_frameZ; }
  int getModeOrient() const { return m_modeOrient; }
  int getPlaneType() const { return m_planeType; }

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

private:
  Vector3f m_frameX = Vector3f(1, 0, 0);
  Vector3f m_frameY = Vector3f(0, 1, 0);
  Vector3f m_frameZ = Vector3f(0, 0, 1);
  int m_modeOrient = e_modeFrame;
  int m_planeType = YZ;
  bool m_allowChangeFrameOrient = true;
};
