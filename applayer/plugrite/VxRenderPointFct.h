#pragma once

#include "core/Color.h"
#include "core/Vector3f.h"

#include <cstdint>

class GraphicDriver;

// The point renderer: draws the markers of points (curve points, control points, tangent ends,
// centres) through a graphic driver, each point type with its own size and shape. getObject
// gives the current renderer (the built-in one unless a plug-in installed another); a series is
// drawn between beginPoints and endPoints, a single point by renderOnePoint. The first three
// virtual operations keep their slots: drawers call them through the object getObject gives.
class VxRenderPointFct {
public:
  // Point types: the size and shape of a marker. Types outside 0 ... e_numTypes - 1 draw as
  // e_dot.
  enum RenderPointType : int32_t {
    e_dot = 0,               // a curve point: square at the dot size, point colour
    e_dotSelected = 1,       // a selected point: square at the selection dot size
    e_square = 2,            // square 5 px
    e_round = 3,             // round 5 px
    e_control = 4,           // a control point: square 7 px, parameter colour
    e_controlSelected = 5,   // square 9 px
    e_param = 6,             // a point parameter: round 7 px, parameter colour
    e_paramSelected = 7,     // round 9 px
    e_handle = 8,            // a tangent end or a centre: round 6 px, parameter colour
    e_tangentMark = 19,      // a point on a tangent line: round 4 px, point colour
    e_numTypes = 20,
  };

  // Colours the tools name.
  static const Color RP_F_RED;
  static const Color RP_F_GREEN;
  static const Color RP_F_BLUE;
  static const Color RP_F_WHITE;

  // Where a point is drawn.
  struct PointInput {
    PointInput() = default;
    explicit PointInput(const Vector3f& p) : position(p) {}
    Vector3f position;
  };

  // How a type is drawn: the point size in pixels, round or square, and whether its default
  // colour is the parameter colour (else the point colour).
  struct Style {
    float size = 1.0f;
    bool round = false;
    bool paramColour = false;
  };
  static Style getStyle(int type);
  // The colour a point of that type is drawn in when the caller gives none.
  static Color getDefaultColor(int type);

  // The current point renderer (never null).
  static VxRenderPointFct* getObject();
  // Installs a renderer (borrowed; null puts the built-in one back).
  static void setObject(VxRenderPointFct* renderer);
  // One point by itself: beginPoints, renderPoint, endPoints on the current renderer. Nothing
  // without a driver.
  static void renderOnePoint(GraphicDriver* driver, int type, const Color* colour,
                             const PointInput& input);

  virtual void beginPoints(GraphicDriver* driver);
  virtual void endPoints(GraphicDriver* driver);
  // colour null: the type's default colour.
  virtual void renderPoint(GraphicDriver* driver, int type, const Color* colour,
                           const PointInput* input);
  virtual ~VxRenderPointFct() = default;
};

// The built-in point renderer: the driver's lighting is switched off and the mode state saved
// between beginPoints and endPoints; each point is one point primitive of its type's size, round
// ones smoothed. The static forms act on the current renderer, for the feedbacks that draw
// their handles as one series.
class VxRenderPointImpl : public VxRenderPointFct {
public:
  static void sStartRenderPoints(GraphicDriver* driver);
  static void sEndRenderPoints(GraphicDriver* driver);
  static void sRenderPoint(GraphicDriver* driver, int type, const Color* colour,
                           const Vector3f& position);
};
