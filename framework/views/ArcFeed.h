#pragma once

#include "core/Color.h"
#include "core/Vector3f.h"
#include "framework/views/Feedback.h"

#include <wx/string.h>

class CameraView;

// A circular arc shown in world space while a tool runs: around a centre, from the tip of a base
// vector (whose length is the radius), turning about a rotation axis through an angle in
// degrees, with an optional label. The owner asks for redraws; no setter does.
class ArcFeed : public Feedback {
public:
  ArcFeed(const Vector3f& centre, const Vector3f& baseVector, const Vector3f& rotationAxis,
          float angle);

  void draw(FView*) override { drawArc(); }

  // Draws an arc through driver (nothing without one) as one line strip over everything else,
  // its label beside its middle on the side away from the centre when the camera given, or else
  // the current one, exists. The first and last points go to the outputs that are given. The
  // pattern is not used.
  static void immediateDraw(GraphicDriver* driver, Vector3f& centre, Vector3f& baseVector,
                            Vector3f& axis, float& angle, Color& arcColour, int& arcPattern,
                            int& penSize, float& radiusScale, wxString& label, Color& labelColour,
                            Vector3f* firstPoint, Vector3f* lastPoint, CameraView* view);

  void setCenter(const Vector3f& centre) { m_centre = centre; }
  Vector3f getCenter() const { return m_centre; }
  void setBaseVector(const Vector3f& base) { m_baseVector = base; }
  Vector3f getBaseVector() const { return m_baseVector; }
  void setAxisRotation(const Vector3f& axis) { m_rotationAxis = axis; }
  Vector3f getAxisRotation() const { return m_rotationAxis; }
  void setAngle(float angle) { m_angle = angle; }
  float getAngle() const { return m_angle; }
  void setArcColor(const Color& colour) { m_arcColour = colour; }
  Color getArcColor() const { return m_arcColour; }
  // 16-bit line stipple pattern; 0xFFFF is a solid line.
  void setArcPattern(int pattern) { m_arcPattern = pattern; }
  int getArcPattern() const { return m_arcPattern; }
  void setPenSize(int size) { m_penSize = size; }
  int getPenSize() const { return m_penSize; }
  void setLabel(const wxString& label) { m_label = label; }
  wxString getLabel() const { return m_label; }
  void setLabelColor(const Color& colour) { m_labelColour = colour; }
  Color getLabelColor() const { return m_labelColour; }

protected:
  void drawArc();

private:
  Vector3f m_centre;
  Vector3f m_baseVector;
  Vector3f m_rotationAxis;
  float m_angle;
  Color m_arcColour{0.0f, 0.0f, 0.7f, 1.0f};
  int m_arcPattern = 0xFFFF;
  int m_penSize = 1;
  wxString m_label;
  Color m_labelColour;
};
