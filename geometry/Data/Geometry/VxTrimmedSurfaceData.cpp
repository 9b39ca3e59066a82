/*
 * Manages the loops of a trimmed surface and the curves of each loop, both held as raw pointers
 * with a parallel array of ownership flags. Copying clones what is owned and shares the rest,
 * level by level: a surface clones its loops, which clone their curves. Assignment builds a full
 * copy first and swaps it in, so the temporary's destructor frees the old contents. The last part
 * builds sample surfaces through the same add functions.
 */
#include "geometry/Data/Geometry/VxTrimmedSurfaceData.h"

#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Operation/Primitives/VxPrimitiveBuilder.h"

#include <initializer_list>
#include <memory>

// ---- VxNurbsLoopData

VxNurbsLoopData::VxNurbsLoopData(const VxNurbsLoopData& other)
    : m_owned(other.m_owned), m_sameOrientation(other.m_sameOrientation) {
  m_curves.reserve(other.m_curves.size());
  for (int i = 0; i < other.m_curves.size(); ++i) {
    VxNurbsCurveData* curve = other.m_curves[i];
    // A curve that is not owned ends up in both loops, so it has to outlive both of them.
    m_curves.push_back(curve && other.m_owned.get(i) ? new VxNurbsCurveData(*curve) : curve);
  }
}

VxNurbsLoopData& VxNurbsLoopData::operator=(const VxNurbsLoopData& other) {
  if (&other == this) return *this;
  // The copy is made before this loop lets go of its curves (other may share one of them), and
  // deletes them on leaving.
  VxNurbsLoopData copy(other);
  // All three arrays are swapped together: the destructor of the temporary pairs curve i with flag
  // i when it deletes.
  m_curves.swap(copy.m_curves);
  m_owned.swap(copy.m_owned);
  m_sameOrientation.swap(copy.m_sameOrientation);
  return *this;
}

VxNurbsLoopData::~VxNurbsLoopData() { deleteOwnedCurves(); }

void VxNurbsLoopData::deleteOwnedCurves() {
  // The pointers stay in the array after deletion, so this suits only the destructor, its one
  // caller.
  for (int i = 0; i < m_curves.size(); ++i)
    if (m_owned.get(i)) delete m_curves[i];
}

void VxNurbsLoopData::addCurve(VxNurbsCurveData* curve, bool owned, bool sameOrientation) {
  const int n = m_curves.size();
  m_curves.push_back(curve);
  // The count was read before the push, so both flag arrays grow to the new number of curves.
  m_owned.resize(n + 1, owned);
  m_sameOrientation.resize(n + 1, sameOrientation);
}

// ---- VxTrimmedSurfaceData

VxTrimmedSurfaceData::VxTrimmedSurfaceData(const VxTrimmedSurfaceData& other)
    : VxNurbsSurfaceData(other), m_naturalTrimming(other.m_naturalTrimming) {
  m_kind.m_trimmed = true;
  copyLoops(other);
}

VxTrimmedSurfaceData& VxTrimmedSurfaceData::operator=(const VxTrimmedSurfaceData& other) {
  copyData(other);
  return *this;
}

VxTrimmedSurfaceData::~VxTrimmedSurfaceData() { deleteOwnedLoops(); }

void VxTrimmedSurfaceData::deleteOwnedLoops() {
  for (int i = 0; i < m_loops.size(); ++i)
    if (m_ownedLoops.get(i)) delete m_loops[i];
  // Emptied as well as deleted, because clearData runs this on a surface that lives on, and its
  // destructor would otherwise delete the same loops again.
  m_loops.clear();
  m_ownedLoops.clearArray();
}

void VxTrimmedSurfaceData::copyLoops(const VxTrimmedSurfaceData& other) {
  // The flags can be taken over whole, since a clone of an owned loop is owned and a shared one
  // stays shared. Loops are appended, so m_loops must be empty on entry, as it is in the copy
  // constructor.
  m_ownedLoops = other.m_ownedLoops;
  m_loops.reserve(other.m_loops.size());
  for (int i = 0; i < other.m_loops.size(); ++i) {
    VxNurbsLoopData* loop = other.m_loops[i];
    m_loops.push_back(loop && other.m_ownedLoops.get(i) ? new VxNurbsLoopData(*loop) : loop);
  }
}

void VxTrimmedSurfaceData::clearData() {
  VxNurbsSurfaceData::clearData();
  deleteOwnedLoops();
}

void VxTrimmedSurfaceData::copyData(const VxTrimmedSurfaceData& other, VxEntity*) {
  if (&other == this) return;
  // Copied before this record lets go of its loops: other may share one of them.
  VxTrimmedSurfaceData copy(other);
  swapData(copy);
  // Copied separately because swapData leaves this flag alone.
  m_naturalTrimming = other.m_naturalTrimming;
}

void VxTrimmedSurfaceData::swapData(VxTrimmedSurfaceData& other, VxEntity*) {
  VxNurbsSurfaceData::swapData(other);
  m_loops.swap(other.m_loops);
  m_ownedLoops.swap(other.m_ownedLoops);
}

void VxTrimmedSurfaceData::addLoop(VxNurbsLoopData* loop, bool owned, VxEntity*) {
  const int n = m_loops.size();
  m_loops.push_back(loop);
  m_ownedLoops.resize(n + 1, owned);
}

namespace {

struct UV {
  float u, v;
};

// The degree-2 clamped curve of the control points (u, v, 0), given in tenths and turned into
// parameters by multiplying by 0.1 or by dividing by 10: the sample keeps the exact floats of
// each computation.
VxNurbsCurveData* sampleCurve(std::initializer_list<UV> tenths, bool multiply, bool closed) {
  VxPolylineData cvs;
  for (const UV& p : tenths)
    cvs.m_points.push_back(multiply ? Vector3f(p.u * 0.1f, p.v * 0.1f, 0.0f) : Vector3f(p.u / 10, p.v / 10, 0.0f));
  cvs.m_closed = closed;
  auto* curve = new VxNurbsCurveData;
  curve->setCanonical(cvs, 2, true, VxFillKnotsMode::e_clampedUniform);
  return curve;
}

}  // namespace

void VxTrimmedSurfaceData::setAsExample(int example) {
  if (example < 2 || example > 5) return;
  VxQuadMeshData grid;
  VxPrimitiveBuilder::makeGridXY(grid, 1.0f, 1.0f, 5, 4);
  grid.m_points[0].z() += 2.0f;
  grid.m_points[13].z() -= 2.0f;
  grid.m_points[15].z() += 1.0f;
  setCanonical(grid, 2, 2, false);
  // The thresholds add up: example 4 passes this test and the next, giving two loops with two and
  // three curves.
  if (example >= 3) {
    auto loop = std::make_unique<VxNurbsLoopData>();
    loop->addCurve(sampleCurve({{5, 1}, {9, 4}, {9, 6}, {5, 9}}, true, false), true, true);
    // Starts at (0.5, 0.9), where the curve before ends, and returns to that curve's start (0.5,
    // 0.1), which closes the loop.
    loop->addCurve(sampleCurve({{5, 9}, {0.5f, 6}, {0.5f, 4}, {5, 1}}, true, false), true, true);
    // Releasing the pointer goes with passing true: from here the surface deletes the loop.
    addLoop(loop.release(), true);
  }
  if (example >= 4) {
    auto loop = std::make_unique<VxNurbsLoopData>();
    loop->addCurve(sampleCurve({{7, 4.5f}, {6.5f, 3.8f}, {6, 3.5f}}, true, false), true, true);
    loop->addCurve(sampleCurve({{6, 3.5f}, {5, 4}, {5, 5.5f}, {6.8f, 6.3f}}, false, false), true, true);
    loop->addCurve(sampleCurve({{6.8f, 6.3f}, {6.5f, 5}, {7, 4.5f}}, false, false), true, true);
    addLoop(loop.release(), true);
  }
  if (example >= 5) {
    auto loop = std::make_unique<VxNurbsLoopData>();
    // The first and last control points differ, (0.3, 0.3) and (0.45, 0.5), so closing this loop
    // rests on the closed flag.
    loop->addCurve(sampleCurve({{3, 3}, {2.5f, 3.5f}, {2.5f, 7}, {4.5f, 7}, {4.5f, 5}}, false, true), true, true);
    addLoop(loop.release(), true);
  }
}
