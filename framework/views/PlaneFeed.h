#pragma once

#include "core/Color.h"
#include "core/Vector3f.h"
#include "framework/views/Feedback.h"

// A translucent quadrilateral, drawn at opacity 0.5 whatever its colour's alpha.
class PlaneFeed : public Feedback {
public:
  PlaneFeed(const Vector3f& a, const Vector3f& b, const Vector3f& c, const Vector3f& d);

  void setCoordinates(const Vector3f& a, const Vector3f& b, const Vector3f& c, const Vector3f& d);
  // Corners centre - a + b, centre + a + b, centre + a - b, centre - a - b with
  // a = u * width / 2 and b = v * height / 2.
  void setCoordinatesFromBase(const Vector3f& u, const Vector3f& v, const Vector3f& centre,
                              float width, float height);
  void getCoordinates(Vector3f (&out)[4]) const;
  void setColor(const Color& color) { m_color = color; }
  Color getColor() const { return m_color; }

  void draw(FView*) override { drawPlane(); }

protected:
  void drawPlane();

private:
  Vector3f m_corners[4];
  Color m_color;
  float m_opacity = 0.5f;
};
