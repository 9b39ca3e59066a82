/*
 * Builds the arc feedback from copies of its geometry; the label starts cyan and empty.
 */
#include "framework/views/ArcFeed.h"

ArcFeed::ArcFeed(const Vector3f& centre, const Vector3f& baseVector, const Vector3f& rotationAxis,
                 float angle)
    : m_centre(centre),
      m_baseVector(baseVector),
      m_rotationAxis(rotationAxis),
      m_angle(angle),
      m_labelColour(Color::CYAN, 1.0f) {}
