/*
 * Tracks ranges in one, two and three dimensions, grown value by value from an empty state in
 * which the minimum lies above the maximum. The 2D extent delegates to a pair of 1D intervals,
 * while the 3D box keeps two corner points and does its own comparisons. Constructors and setters
 * store bounds as given, without putting them in order, so reversed bounds read as empty.
 */
#pragma once

#include "platform/kit/IwVector.h"

// Intervals and boxes of the kit. An empty extent runs from 1e20 down to -1e20, so that adding
// a first value makes it that value.
class IwExtent1d {
public:
  IwExtent1d() = default;
  IwExtent1d(double min, double max) : m_min(min), m_max(max) {}

  void SetMinMax(double min, double max) { m_min = min, m_max = max; }
  double GetMin() const { return m_min; }
  double GetMax() const { return m_max; }
  double GetSize() const { return m_max - m_min; }
  double GetMid() const { return 0.5 * (m_min + m_max); }
  // Negated so that a NaN bound counts as empty too.
  bool IsEmpty() const { return !(m_min <= m_max); }
  bool IsContaining(double t) const { return m_min <= t && t <= m_max; }
  // Both tests run, without an else, because the first value into an empty interval must set both
  // ends: 5 gives [5, 5]. A NaN changes neither.
  void Union(double t) {
    if (t < m_min) m_min = t;
    if (t > m_max) m_max = t;
  }
  // The value at fraction f of the interval, and the fraction of value t.
  double Evaluate(double f) const { return m_min + f * (m_max - m_min); }
  // Needs a non-zero length. For [2, 6] the value 3 gives 0.25, and values outside give fractions
  // outside 0 to 1.
  double Inversion(double t) const { return (t - m_min) / (m_max - m_min); }

private:
  double m_min = 1e20, m_max = -1e20;
};

class IwExtent2d {
public:
  IwExtent2d() = default;
  IwExtent2d(const IwVector2d& min, const IwVector2d& max) : m_u(min.x(), max.x()), m_v(min.y(), max.y()) {}
  IwExtent2d(const IwExtent1d& u, const IwExtent1d& v) : m_u(u), m_v(v) {}

  void SetMinMax(const IwVector2d& min, const IwVector2d& max) {
    m_u.SetMinMax(min.x(), max.x());
    m_v.SetMinMax(min.y(), max.y());
  }
  IwVector2d GetMin() const { return {m_u.GetMin(), m_v.GetMin()}; }
  IwVector2d GetMax() const { return {m_u.GetMax(), m_v.GetMax()}; }
  IwVector2d GetSize() const { return {m_u.GetSize(), m_v.GetSize()}; }
  const IwExtent1d& GetInterval(int direction) const { return direction == 0 ? m_u : m_v; }
  bool IsEmpty() const { return m_u.IsEmpty() || m_v.IsEmpty(); }
  void AddPoint(const IwVector2d& p) {
    m_u.Union(p.x());
    m_v.Union(p.y());
  }
  IwVector2d Evaluate(double fu, double fv) const { return {m_u.Evaluate(fu), m_v.Evaluate(fv)}; }

private:
  IwExtent1d m_u, m_v;
};

class IwExtent3d {
public:
  IwExtent3d() = default;
  IwExtent3d(const IwVector3d& min, const IwVector3d& max) : m_min(min), m_max(max) {}

  void SetMinMax(const IwVector3d& min, const IwVector3d& max) { m_min = min, m_max = max; }
  const IwVector3d& GetMin() const { return m_min; }
  const IwVector3d& GetMax() const { return m_max; }
  IwVector3d GetSize() const { return m_max - m_min; }
  bool IsEmpty() const {
    return !(m_min.x() <= m_max.x() && m_min.y() <= m_max.y() && m_min.z() <= m_max.z());
  }
  // The two closed boxes share a point: no axis separates them (our addition).
  bool Meets(const IwExtent3d& other) const {
    // Strict comparisons make boxes that merely touch count as meeting.
    for (int c = 0; c < 3; ++c)
      if (other.m_min[c] > m_max[c] || other.m_max[c] < m_min[c]) return false;
    return true;
  }
  void AddPoint(const IwVector3d& p) {
    // One inverted axis is enough to be empty, and the point then replaces the whole box, not that
    // axis alone.
    if (IsEmpty()) {
      m_min = m_max = p;
      return;
    }
    m_min.Set(p.x() < m_min.x() ? p.x() : m_min.x(), p.y() < m_min.y() ? p.y() : m_min.y(),
              p.z() < m_min.z() ? p.z() : m_min.z());
    m_max.Set(p.x() > m_max.x() ? p.x() : m_max.x(), p.y() > m_max.y() ? p.y() : m_max.y(),
              p.z() > m_max.z() ? p.z() : m_max.z());
  }

private:
  IwVector3d m_min{1e20, 1e20, 1e20}, m_max{-1e20, -1e20, -1e20};
};
