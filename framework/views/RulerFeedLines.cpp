// The ruler's point: the pick line meets the working plane or the caught constraint lines, the
// point splits into local coordinates along the sequence axis and rounds to graduations.
#include "core/Distances.h"
#include "framework/foundation/Framework.h"
#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"
#include "framework/views/CameraView.h"
#include "framework/views/RulerFeed.h"

#include <cmath>

namespace {

// Turns the mouse position into the ruler's world point and manages the constraint lines that can
// hold it. updateMousePlaneInter() comes first and finds the point under the mouse, on the plane
// or on one or two caught lines. updateLocalPointAndProj() then splits it into coordinates along
// the local axes and may round them, and computeWorldPointFromProjections() writes the sum back to
// the world point parameter. The steps share m_mousePlanePoint, m_edgeOn and the two caught
// indices, which point into m_constraintLines and are therefore reset whenever lines are removed.
bool sameDirection(const Vector3f& a, const Vector3f& b) {
  return std::fabs(a.x() - b.x()) <= 0.0001f && std::fabs(a.y() - b.y()) <= 0.0001f &&
         std::fabs(a.z() - b.z()) <= 0.0001f;
}

// Same direction and the point of one on the other.
bool sameLine(const QsLine& a, const QsLine& b) {
  // Directions are compared with their sign, so (1, 0, 0) and (-1, 0, 0) do not match.
  if (!sameDirection(a.direction, b.direction)) return false;
  Vector3f closest;
  return distancePointLine(a.origin, b, closest) <= 0.0001f;
}

// The result lies on a, so argument order matters when the lines do not meet: callers put first
// the line the point must stay on.
Vector3f closestOnFirst(const QsLine& a, const QsLine& b) {
  float ta = 0.0f, tb = 0.0f;
  distanceLineLine(a, b, ta, tb);
  return a.origin + a.direction * ta;
}

}  // namespace

// ---- ConstraintLine --------------------------------------------------------------------------

bool RulerFeed::ConstraintLine::setLine(const Vector3f& a, const Vector3f& b,
                                        ConstraintLineType type) {
  Vector3f dir = b - a;
  const float length = dir.norm();
  // The negated comparison also catches NaN. On failure m_line keeps its earlier value and only
  // the type tells that the line is unusable.
  if (!(length >= 1e-8f) || !std::isfinite(length)) {
    m_type = e_lineNone;
    return false;
  }
  m_line.origin = a;
  m_line.direction = dir / length;
  m_type = type;
  return true;
}

// Takes the direction as it is, unlike the two-point overload, which normalizes it. sameLine()
// compares direction components directly, so the caller should pass a unit direction.
bool RulerFeed::ConstraintLine::setLine(const QsLine& line, ConstraintLineType type) {
  m_line = line;
  m_type = type;
  return true;
}

void RulerFeed::ConstraintLine::drawSegment(const Vector3f& a, const Vector3f& b) {
  m_segment[0] = a;
  m_segment[1] = b;
  m_hasSegment = true;
}

// The segment colour is set only for the two types that carry a reference segment; a type outside
// the cases keeps its present colours.
void RulerFeed::ConstraintLine::computeColorFromType() {
  const Vector3f yellow(1, 1, 0);
  switch (m_type) {
    case e_lineToVertex:
    case e_lineHorizontal:
    case e_lineVertical:
    case e_lineOnLine:
    case e_lineInter1:
    case e_lineInter2: m_lineColor = yellow; break;
    case e_lineParallel:
      m_segmentColor = Vector3f(0, 1, 0);
      m_lineColor = yellow;
      break;
    case e_lineOrthogonal:
      m_segmentColor = Vector3f(0, 0, 1);
      m_lineColor = yellow;
      break;
    case e_lineGuide: m_lineColor = Vector3f(0.8f, 0.8f, 0.8f); break;
    default: break;
  }
}

void RulerFeed::ConstraintLine::computeDashFromType() { m_dashed = true; }

void RulerFeed::ConstraintLine::computeAttributsFromType() {
  // Has to come first, because the marker colours below are copied from m_lineColor.
  computeColorFromType();
  computeDashFromType();
  if (m_type == e_lineGuide) {
    // A guide starts unfixed, so it takes part only while the mouse is near it, until
    // fixActiveConstraintLine() or switchFixActiveConstraintLine() pins it.
    m_fixed = false;
    m_guide = true;
    m_marker = 1;
    m_markerColor = m_lineColor;
    m_idleMarker = 0;
    m_idleMarkerColor = Vector3f(0, 1, 1);
    m_mouseOnMarker = 1;
    m_mouseOnMarkerColor = Vector3f(0, 1, 0);
  } else if (m_type >= e_lineToVertex && m_type <= e_lineInter2) {
    // The range test above depends on the enum order: a new picked-line type has to be declared
    // between e_lineToVertex and e_lineInter2 to be fixed here.
    m_fixed = true;
    m_guide = false;
    m_marker = 1;
    m_markerColor = m_lineColor;
    m_idleMarker = 0;
    m_mouseOnMarker = 0;
    m_showLabel = false;
  } else if (m_type == e_lineNone) {
    m_guide = false;
    m_fixed = false;
    m_marker = 0;
    m_mouseOnMarker = 0;
    m_showLabel = false;
  }
}

// ---- The list --------------------------------------------------------------------------------

void RulerFeed::addConstraintLine(const ConstraintLine& line) { m_constraintLines.push_back(line); }

// Returns the first match or null. The pointer refers to an element of m_constraintLines, so it
// must not be kept across an addition or removal.
RulerFeed::ConstraintLine* RulerFeed::getConstraintLine(ConstraintLineType type) {
  for (ConstraintLine& line : m_constraintLines)
    if (line.m_type == type) return &line;
  return nullptr;
}

void RulerFeed::removeAllConstraints() {
  m_constraintLines.clear();
  m_caughtLine = m_secondCaughtLine = -1;
  m_showSegment = false;
}

namespace {
// Removes the lines that match, scanning from the last; true when any went.
template <typename Match>
bool removeLinesWhere(QsArray<RulerFeed::ConstraintLine>& lines, int& caught, int& second,
                      Match match) {
  bool removed = false;
  // Going backwards means erase(i) shifts only elements already examined.
  for (int i = lines.size() - 1; i >= 0; --i) {
    if (!match(lines[i])) continue;
    lines.erase(i);
    removed = true;
  }
  // A removal can shift the remaining lines, so the stored indices may name the wrong one. They
  // stay at -1 until updateMousePlaneInter() catches lines again.
  if (removed) caught = second = -1;
  return removed;
}
}  // namespace

bool RulerFeed::removeConstraintLines(ConstraintLineType type) {
  return removeLinesWhere(m_constraintLines, m_caughtLine, m_secondCaughtLine,
                          [&](const ConstraintLine& l) { return l.m_type == type; });
}

bool RulerFeed::removeConstraintLines(ConstraintLineType type, const Vector3f& point) {
  return removeLinesWhere(m_constraintLines, m_caughtLine, m_secondCaughtLine,
                          [&](const ConstraintLine& l) {
                            // The origin is compared exactly, without tolerance, so pass the value
                            // the line was built with rather than a recomputed one.
                            return l.m_type == type && l.m_line.origin.x() == point.x() &&
                                   l.m_line.origin.y() == point.y() &&
                                   l.m_line.origin.z() == point.z();
                          });
}

bool RulerFeed::removeConstraintLines(const Vector3f& point) {
  return removeLinesWhere(m_constraintLines, m_caughtLine, m_secondCaughtLine,
                          [&](const ConstraintLine& l) {
                            return l.m_line.origin.x() == point.x() &&
                                   l.m_line.origin.y() == point.y() &&
                                   l.m_line.origin.z() == point.z();
                          });
}

// Removes every guide that is not fixed, whether or not the mouse is on it. Pinned guides stay.
bool RulerFeed::removeActiveOnMouseCLines() {
  return removeLinesWhere(m_constraintLines, m_caughtLine, m_secondCaughtLine,
                          [](const ConstraintLine& l) { return l.m_guide && !l.m_fixed; });
}

bool RulerFeed::hasNoActiveConstraint() const {
  for (const ConstraintLine& line : m_constraintLines)
    if (line.isActive()) return false;
  return true;
}

// A fixed line is caught without any distance test, so pinning a guide makes it hold the point
// wherever the mouse goes.
bool RulerFeed::fixActiveConstraintLine(bool firstOnly) {
  bool any = false;
  for (ConstraintLine& line : m_constraintLines) {
    if (line.m_fixed || !line.m_guide || !line.m_mouseIsOn) continue;
    line.m_fixed = true;
    any = true;
    if (firstOnly) break;
  }
  return any;
}

// Unlike fixActiveConstraintLine(), this also releases lines and does not require a guide. It can
// release a pinned one because updateMousePlaneInter() leaves m_mouseIsOn untouched on fixed
// lines, so the flag keeps its last value.
bool RulerFeed::switchFixActiveConstraintLine(bool firstOnly) {
  bool any = false;
  for (ConstraintLine& line : m_constraintLines) {
    if (!line.m_mouseIsOn) continue;
    line.m_fixed = !line.m_fixed;
    any = true;
    if (firstOnly) break;
  }
  return any;
}

void RulerFeed::resetAllMouseIsOn() {
  for (ConstraintLine& line : m_constraintLines) line.m_mouseIsOn = false;
}

void RulerFeed::setConstraintLineWithPickedPoints(const Vector3f& a, const Vector3f& b,
                                                  ConstraintLineType type) {
  // Keeps at most one line of a type set through this method, and also clears the caught indices.
  removeConstraintLines(type);
  ConstraintLine line;
  switch (type) {
    case e_lineToVertex:
      line.setLine(m_origin, a, type);
      line.m_label = "to vertex";
      line.m_labelOffset = Vector2s(10, -5);
      break;
    case e_lineParallel:
      line.setLine(m_origin, m_origin + (b - a), type);
      line.drawSegment(a, b);
      line.m_label = "parallel";
      line.m_labelOffset = Vector2s(10, -5);
      break;
    case e_lineOrthogonal:
      // The cross product with the plane's local z turns the picked edge by a quarter turn within
      // the plane: an edge of (2, 0, 0) with z (0, 0, 1) gives (0, -2, 0), which setLine()
      // normalizes.
      line.setLine(m_origin, m_origin + (b - a).cross(m_localZ), type);
      line.drawSegment(a, b);
      line.m_label = "orthogonal";
      line.m_labelOffset = Vector2s(10, -5);
      break;
    case e_lineHorizontal:
      line.setLine(a, a + m_localX, type);
      line.m_label = "horizontal";
      line.m_labelOffset = Vector2s(0, -10);
      break;
    case e_lineVertical:
      line.setLine(a, a + m_localY, type);
      line.m_label = "vertical";
      line.m_labelOffset = Vector2s(10, 0);
      break;
    case e_lineOnLine:
    case e_lineInter1:
    case e_lineInter2:
      line.setLine(a, b, type);
      line.m_label = type == e_lineOnLine ? "on line" : type == e_lineInter1 ? "inter line1"
                                                                              : "inter line2";
      line.m_labelOffset = Vector2s(10, -7);
      break;
    default:
      line.setType(e_lineNone);
      line.m_label = wxString();
      break;
  }
  // Must follow setLine(), whose failure on coinciding points turns the type into e_lineNone. The
  // line is still added, but being neither fixed nor a guide it is never caught.
  line.computeAttributsFromType();
  addConstraintLine(line);
}

// ---- The point -------------------------------------------------------------------------------

bool RulerFeed::updateMousePlaneInter(CameraView& camera) {
  QsLine pick;
  camera.getLine3D(pick, camera.getNormalizedPosition(m_mousePosition));
  pick.direction.normalize();

  if (m_modeOrient == e_modeAxisRadius) {
    const Vector3f axis = getAxisRadiusVec();
    // The plane across the axis is seen edge-on when the pick line is nearly perpendicular to the
    // axis.
    m_edgeOn = std::fabs(pick.direction.dot(axis)) < m_edgeOnThreshold;
    if (m_edgeOn) {
      m_mousePlanePoint = m_origin;
      return true;
    }
    m_mousePlanePoint = closestOnFirst(pick, QsLine(m_origin, axis, true));
    Vector3f radial = m_mousePlanePoint - m_origin;
    // Removing the part along the axis leaves the radial direction: with axis (0, 0, 1) and an
    // offset of (3, 0, 5), (3, 0, 0) remains and normalizes to (1, 0, 0). The third vector is then
    // (0, 1, 0).
    radial -= axis * radial.dot(axis);
    if (radial.norm() < 0.0001f) {
      // On the axis itself there is no radial direction, so any perpendicular serves. The 0.9 test
      // avoids crossing the axis with a vector almost parallel to it.
      radial = axis.cross(std::fabs(axis.x()) < 0.9f ? Vector3f(1, 0, 0) : Vector3f(0, 1, 0));
    }
    radial.normalize();
    getAxisRadiusNextVec() = radial;
    getAxisRadiusNextNextVec() = axis.cross(radial);
    return true;
  }

  m_edgeOn = std::fabs(pick.direction.dot(m_plane.normal)) < m_edgeOnThreshold;
  // An edge-on plane gives no stable hit, so the origin stands in and updateLocalPointAndProj()
  // measures along each axis instead.
  if (m_edgeOn) {
    m_mousePlanePoint = m_origin;
    return true;
  }
  m_caughtLine = m_secondCaughtLine = -1;
  m_linesIntersect = false;

  if (m_sequenceAxis == 3) {
    // Squared distances, starting above the limit a guide must pass. Two guides at 0.0003 and then
    // 0.0001 trace as follows: the first becomes caught, then the second takes its place and the
    // first moves to second caught.
    float best = 10.0f, second = 10.0f;
    const Matrix4f& toView = camera.getMatrix();
    for (int i = 0; i < m_constraintLines.size(); ++i) {
      ConstraintLine& line = m_constraintLines[i];
      // Fixed lines keep distance 0 and so outrank guides the mouse is not exactly on. Among
      // several fixed lines the earlier ones in the list win.
      float distance = 0.0f;
      if (!line.m_fixed) {
        if (!line.m_guide) continue;
        float tp = 0.0f, tl = 0.0f;
        distanceLineLine(pick, line.m_line, tp, tl);
        const Vector3f a = toView * (pick.origin + pick.direction * tp);
        const Vector3f b = toView * (line.m_line.origin + line.m_line.direction * tl);
        distance = (a - b).norm2();
        // The distance is squared and measured after the camera matrix, so 0.0004 means within
        // 0.02 units there.
        line.m_mouseIsOn = distance < 0.0004f;
        if (!line.m_mouseIsOn) continue;
      }
      const auto same = [&](int other) {
        return other >= 0 && sameLine(line.m_line, m_constraintLines[other].m_line);
      };
      if (distance < best) {
        if (same(m_caughtLine) || same(m_secondCaughtLine)) continue;
        if (m_caughtLine < 0) {
          second = best;
          m_caughtLine = i;
        } else if (line.m_line.origin == m_constraintLines[m_caughtLine].m_line.origin) {
          // Lines from the same origin cross at that origin, so only the nearer is kept instead of
          // pairing them as an intersection.
          m_caughtLine = i;
        } else {
          m_secondCaughtLine = m_caughtLine;
          second = best;
          m_caughtLine = i;
        }
        best = distance;
      } else if (distance < second) {
        if (same(m_secondCaughtLine)) continue;
        if (m_caughtLine < 0 ||
            !(line.m_line.origin == m_constraintLines[m_caughtLine].m_line.origin)) {
          m_secondCaughtLine = i;
          second = distance;
        }
      }
    }
  }

  if (m_caughtLine >= 0 && m_secondCaughtLine >= 0) {
    const Vector3f& b = m_constraintLines[m_caughtLine].m_line.direction;
    const Vector3f& s = m_constraintLines[m_secondCaughtLine].m_line.direction;
    if (std::fabs(s.y() * b.x() - s.x() * b.y()) <= 0.0001f) m_secondCaughtLine = -1;
  }
  if (m_caughtLine >= 0 && m_secondCaughtLine >= 0) {
    m_mousePlanePoint = closestOnFirst(m_constraintLines[m_caughtLine].m_line,
                                       m_constraintLines[m_secondCaughtLine].m_line);
    m_linesIntersect = true;
  } else if (m_caughtLine >= 0) {
    m_mousePlanePoint = closestOnFirst(m_constraintLines[m_caughtLine].m_line, pick);
  } else {
    Vector3f hit;
    // If the pick line misses the plane, the previous point is kept.
    if (m_planeProjector.project(hit, pick)) m_mousePlanePoint = hit;
  }
  if (m_free) m_origin = m_mousePlanePoint;
  return true;
}

// The force flag wins over both the preference and the forbid flag. drawRuler() asks the same
// question, so graduations show only when snapping is on.
bool RulerFeed::graduationSnapping() const {
  Param* snapFeed = Preferences::find("snap-feed");
  const bool pref = snapFeed && snapFeed->getType() == Param::e_bool && snapFeed->getBoolValue();
  return (pref && !m_forbidGradSnap) || m_forceGradSnap;
}

// Returns whether the local point changed, except for a free ruler or a published origin, which
// zero everything and always report true.
bool RulerFeed::updateLocalPointAndProj() {
  const Vector3f before = m_localPoint;
  if (m_free || m_publishOrigin) {
    m_localPoint = m_horizontalProj = m_verticalProj = Vector3f();
    m_localHorizontal = m_localVertical = m_rawHorizontal = m_rawVertical = 0.0f;
    return true;
  }
  if (m_edgeOn) {
    QsLine pick;
    if (CameraView* camera = Framework::getCurrentCameraView()) {
      camera->getLine3D(pick, camera->getNormalizedPosition(m_mousePosition));
      pick.direction.normalize();
    }
    const auto along = [&](const Vector3f& axis) {
      // An axis seen almost end-on has no well-defined nearest point to the pick line, so its
      // coordinate is taken as 0.
      if (axis.cross(pick.direction).norm2() <= m_edgeOnThreshold2) return 0.0f;
      float ta = 0.0f, tp = 0.0f;
      distanceLineLine(QsLine(m_origin, axis, true), pick, ta, tp);
      return ta;
    };
    m_rawHorizontal = along(m_localX);
    m_rawVertical = along(m_localY);
  } else {
    const Vector3f d = m_mousePlanePoint - m_origin;
    m_rawHorizontal = m_localX.dot(d);
    m_rawVertical = m_localY.dot(d);
  }
  m_localHorizontal = (m_sequenceAxis & 1) ? m_rawHorizontal : 0.0f;
  m_localVertical = (m_sequenceAxis & 2) ? m_rawVertical : 0.0f;

  if (graduationSnapping()) {
    // Rounding may pull the point off a caught line: on a line of slope one half, (1.4, 0.7) would
    // round to (1, 1) with precision 1. It is therefore applied only with no line caught, or with
    // a single one that matches a ruler axis. A crossing of two lines is kept exact.
    bool apply = m_caughtLine < 0;
    if (m_caughtLine >= 0 && m_secondCaughtLine < 0) {
      const QsLine& caught = m_constraintLines[m_caughtLine].m_line;
      apply = sameLine(QsLine(m_origin, m_localX, true), caught) ||
              sameLine(QsLine(m_origin, m_localY, true), caught);
    }
    if (apply) snap();
  }
  switch (m_sequenceAxis) {
    case 1: m_localPoint = Vector3f(m_localHorizontal, 0, 0); break;
    case 2: m_localPoint = Vector3f(0, m_localVertical, 0); break;
    default: m_localPoint = Vector3f(m_localHorizontal, m_localVertical, 0); break;
  }
  // Built after snapping, so the world point and the drawn segments use the rounded coordinates.
  m_horizontalProj = m_localX * m_localHorizontal;
  m_verticalProj = m_localY * m_localVertical;
  return !(before == m_localPoint);
}

void RulerFeed::snap() {
  if (!(m_precision > 0.0f) || !std::isfinite(m_precision)) return;
  // With precision 0.25, 0.37 becomes round(1.48) * 0.25 = 0.25. Halves round away from zero, so
  // -0.125 becomes -0.25. The raw coordinates are left as measured.
  m_localHorizontal = std::round(m_localHorizontal / m_precision) * m_precision;
  m_localVertical = std::round(m_localVertical / m_precision) * m_precision;
}

void RulerFeed::computeWorldPointFromProjections() {
  if (m_disableAllComputation) return;
  if (m_pointIsFromMouse) {
    if (m_free || m_publishOrigin) {
      setPointIsFromMouse();
      publishWorldPoint(m_origin);
      m_localPoint = Vector3f();
      return;
    }
    const Vector3f candidate = m_origin + m_horizontalProj + m_verticalProj;
    // The parameter is written only when the value differs, so an unmoved mouse causes no further
    // write.
    m_worldPointChanged = !(candidate == m_worldPointParam->getV3fValue());
    if (m_worldPointChanged) {
      setPointIsFromMouse();
      m_worldPointParam->setV3fValue(candidate, this);
    }
  } else if (m_free) {
    // Here the data flows the other way: the parameter holds the position and a free ruler's
    // origin follows it.
    m_origin = m_worldPointParam->getV3fValue();
  }
}
