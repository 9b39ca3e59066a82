/*
 * Cuts 3-D segments against triangles and stores what stays visible as 2-D lines. Triangles and
 * segments wait in two linked lists held in static members, so there is one shared batch and no
 * instance. The plane coefficients must exist before the facing step can flip them, and
 * lineSegment relies on both steps, so prepare, removeBackfaces and compute run in that order once
 * the input is complete. Compute appends to lines, and the results stay there until cleanAll
 * empties them together with both lists.
 */
#include "framework/views/HLRProcessor.h"

#include <algorithm>

#include <cmath>
#include <cstdlib>
#include <vector>

HLRProcessor::trilist* HLRProcessor::m_trilist = nullptr;
HLRProcessor::linelist* HLRProcessor::m_linelist = nullptr;
HLRProcessor::linelist* HLRProcessor::m_lineTail = nullptr;
QsArray<HLRProcessor::line2d> HLRProcessor::lines;
int HLRProcessor::m_counters[9] = {};

namespace {

constexpr double kHlrEps = 1e-10;

// Counter slots.
enum { e_segments, e_visible, e_inFront, e_separated, e_outside, e_hidden, e_noCrossing,
       e_crossingInFront, e_split };

}  // namespace

bool HLRProcessor::init() { return cleanAll(); }

bool HLRProcessor::cleanAll() {
  while (m_trilist) {
    trilist* next = m_trilist->next;
    std::free(m_trilist);
    m_trilist = next;
  }
  while (m_linelist) {
    linelist* next = m_linelist->next;
    std::free(m_linelist);
    m_linelist = next;
  }
  m_lineTail = nullptr;
  lines.clear();
  for (int& c : m_counters) c = 0;
  return true;
}

// Copies the nine coordinates into a malloc'd node that cleanAll later frees, so the arguments
// need not outlive the call. Nodes go in at the head, which makes the list run in reverse order of
// adding. The plane stays zero until prepare fills it. Returns false when memory runs out, leaving
// the list as it was.
bool HLRProcessor::addTriangle(Vector3f& a, Vector3f& b, Vector3f& c) {
  auto* node = static_cast<trilist*>(std::malloc(sizeof(trilist)));
  if (!node) return false;
  const Vector3f* v[3] = {&a, &b, &c};
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) node->v[3 * i + k] = (*v[i])[k];
  node->a = node->b = node->c = node->d = 0.0;
  node->next = m_trilist;
  m_trilist = node;
  return true;
}

bool HLRProcessor::addSegment(Vector3f& p, Vector3f& q) {
  auto* node = static_cast<linelist*>(std::malloc(sizeof(linelist)));
  if (!node) return false;
  for (int k = 0; k < 3; ++k) {
    node->p[k] = p[k];
    node->p[3 + k] = q[k];
  }
  node->next = nullptr;
  // Appending at the tail keeps segments in the order they were added, and compute walks them in
  // that order. An empty list has no tail, so the first node becomes the head as well.
  if (m_lineTail)
    m_lineTail->next = node;
  else
    m_linelist = node;
  m_lineTail = node;
  return true;
}

// Derives each triangle's plane a*x + b*y + c*z = d from its vertices. The coefficient c is twice
// the signed area in x and y, positive for a counter-clockwise outline: (0,0), (1,0), (0,1) gives
// c = 1.
void HLRProcessor::prepare() {
  for (trilist* t = m_trilist; t; t = t->next) {
    const double x0 = t->v[0], y0 = t->v[1], z0 = t->v[2];
    const double x1 = t->v[3], y1 = t->v[4], z1 = t->v[5];
    const double x2 = t->v[6], y2 = t->v[7], z2 = t->v[8];
    double a = y0 * (z1 - z2) - y1 * (z0 - z2) + y2 * (z0 - z1);
    double b = -(x0 * (z1 - z2) - x1 * (z0 - z2) + x2 * (z0 - z1));
    double c = x0 * (y1 - y2) - x1 * (y0 - y2) + x2 * (y0 - y1);
    double d = x0 * (y1 * z2 - z1 * y2) - y0 * (x1 * z2 - z1 * x2) + z0 * (x1 * y2 - y1 * x2);
    if (d != 0.0) {
      double length = std::sqrt(a * a + b * b + c * c);
      // Guards the divisions below when the three normal components vanish, as for a triangle
      // collapsed to a line.
      if (length == 0.0) length = 1.0;
      a /= length;
      b /= length;
      c /= length;
      d /= length;
    }
    t->a = a;
    t->b = b;
    t->c = c;
    t->d = d;
  }
}

// Drops no triangle: one with negative c is turned round instead. Afterwards no c is negative, so
// a point deeper than the plane gives a larger a*x + b*y + c*z, which is what the depth tests in
// lineSegment assume.
void HLRProcessor::removeBackfaces() {
  for (trilist* t = m_trilist; t; t = t->next) {
    if (!(t->c < 0.0)) continue;
    t->a = -t->a;
    t->b = -t->b;
    t->c = -t->c;
    t->d = -t->d;
    // Exchanging the first two vertices reverses the winding to match the negated plane. The edge
    // tests count a positive value as outside, which holds for counter-clockwise outlines alone.
    for (int k = 0; k < 3; ++k) std::swap(t->v[k], t->v[3 + k]);
  }
}

bool HLRProcessor::compute() {
  for (linelist* l = m_linelist; l; l = l->next) {
    ++m_counters[e_segments];
    lineSegment(l->p[0], l->p[1], l->p[2], l->p[3], l->p[4], l->p[5], m_trilist);
  }
  return true;
}

void HLRProcessor::outputLine(double x1, double y1, double x2, double y2) {
  lines.push_back(line2d{x1, y1, x2, y2});
}

namespace {

// Where a piece stands: against which triangles it is still to be cut.
struct HlrPiece {
  double p[6];
  HLRProcessor::trilist* next;
};

}  // namespace

// Each piece walks the triangle list in a loop; only a triangle that splits it queues the
// parts before and after it, so the depth of the work list grows with the visible pieces, not
// with the number of triangles.
void HLRProcessor::lineSegment(double x1, double y1, double z1, double x2, double y2, double z2,
                               trilist* list) {
  std::vector<HlrPiece> work;
  work.push_back(HlrPiece{{x1, y1, z1, x2, y2, z2}, list});
  while (!work.empty()) {
    HlrPiece piece = work.back();
    work.pop_back();
    const double X1 = piece.p[0], Y1 = piece.p[1], Z1 = piece.p[2];
    const double X2 = piece.p[3], Y2 = piece.p[4], Z2 = piece.p[5];
    bool done = false;
    for (trilist* t = piece.next; t && !done; t = t->next) {
      const double eps = kHlrEps * (t->d + 1.0);
      // Plane values of both ends: above d means behind the triangle, below d in front. If neither
      // end is behind, the triangle cannot hide the piece.
      const double s1 = t->a * X1 + t->b * Y1 + t->c * Z1;
      const double s2 = t->a * X2 + t->b * Y2 + t->c * Z2;
      if (!(s1 > t->d + eps) && !(s2 > t->d + eps)) {
        ++m_counters[e_inFront];
        continue;
      }
      // Separation: the three vertices on one side of the segment's line.
      int above = 0, below = 0;
      for (int i = 0; i < 3; ++i) {
        // Cross product in x and y that tells which side of the segment's line a vertex is on. A
        // vertex within the tolerance counts for neither side, so a line touching a corner is not
        // separated here and goes on to the edge tests.
        const double side = (t->v[3 * i] - X1) * (Y2 - Y1) + (t->v[3 * i + 1] - Y1) * (X1 - X2);
        if (side > kHlrEps) ++above;
        if (side < -kHlrEps) ++below;
      }
      if (above == 3 || below == 3) {
        ++m_counters[e_separated];
        continue;
      }
      // Edges: outside one edge at both ends means outside the triangle.
      bool p1Out = false, p2Out = false, outside = false;
      for (int i = 0; i < 3 && !outside; ++i) {
        const int j = (i + 1) % 3;
        const double vix = t->v[3 * i], viy = t->v[3 * i + 1];
        const double vjx = t->v[3 * j], vjy = t->v[3 * j + 1];
        const double a1 = (X1 - vix) * (vjy - viy) + (Y1 - viy) * (vix - vjx);
        const double a2 = (X2 - vix) * (vjy - viy) + (Y2 - viy) * (vix - vjx);
        if (a1 > kHlrEps && a2 > kHlrEps) outside = true;
        if (a1 > kHlrEps) p1Out = true;
        if (a2 > kHlrEps) p2Out = true;
      }
      if (outside) {
        ++m_counters[e_outside];
        continue;
      }
      if (!p1Out && !p2Out) {
        ++m_counters[e_hidden];
        done = true;
        break;
      }
      // Crossings with the three edges, bounds as each edge takes them.
      double tmin = 2.0, tmax = -1.0;
      bool crossed = false;
      for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        const double ex = t->v[3 * j] - t->v[3 * i], ey = t->v[3 * j + 1] - t->v[3 * i + 1];
        const double sx = X2 - X1, sy = Y2 - Y1;
        const double den = sx * ey - sy * ex;
        // An edge parallel to the segment has no single crossing, and dividing by zero is avoided.
        if (den == 0.0) continue;
        const double wx = t->v[3 * i] - X1, wy = t->v[3 * i + 1] - Y1;
        const double ts = (wx * ey - wy * ex) / den;  // along the segment
        const double te = (wx * sy - wy * sx) / den;  // along the edge
        const double lo = -kHlrEps, hi = 1.0 + kHlrEps;
        bool counts = false;
        if (i == 0)
          counts = te >= lo && te < hi && ts > lo && ts <= hi;
        else if (i == 1)
          counts = te > lo && te <= hi && ts >= lo && ts <= hi;
        else
          counts = te >= lo && te <= hi && ts >= lo && ts <= hi;
        if (!counts) continue;
        crossed = true;
        tmin = std::min(tmin, ts);
        tmax = std::max(tmax, ts);
      }
      if (!crossed) {
        ++m_counters[e_noCrossing];
        continue;
      }
      const auto at = [&](double s, int k) {
        return piece.p[k] + s * (piece.p[3 + k] - piece.p[k]);
      };
      // Depth is compared at the two crossings as well as at the ends. If either crossing is in
      // front of the plane, the piece goes on whole to the next triangle.
      const double smin = t->a * at(tmin, 0) + t->b * at(tmin, 1) + t->c * at(tmin, 2);
      const double smax = t->a * at(tmax, 0) + t->b * at(tmax, 1) + t->c * at(tmax, 2);
      if (smin < t->d - eps || smax < t->d - eps) {
        ++m_counters[e_crossingInFront];
        continue;
      }
      ++m_counters[e_split];
      // The part after the triangle is queued first so that the part before comes out first.
      if (p2Out || s2 < t->d - eps)
        work.push_back(HlrPiece{{at(tmax, 0), at(tmax, 1), at(tmax, 2), X2, Y2, Z2}, t->next});
      // An end that is inside the outline and not in front gets no piece. Both parts resume at
      // t->next because the earlier triangles have already let the whole piece through.
      if (p1Out || s1 < t->d - eps)
        work.push_back(HlrPiece{{X1, Y1, Z1, at(tmin, 0), at(tmin, 1), at(tmin, 2)}, t->next});
      done = true;
    }
    if (!done) {
      ++m_counters[e_visible];
      outputLine(X1, Y1, X2, Y2);
    }
  }
}
