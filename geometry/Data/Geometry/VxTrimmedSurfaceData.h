#pragma once

#include "core/QsArray.h"
#include "core/QsBoolArray.h"
#include "geometry/Data/Geometry/VxNurbsSurfaceData.h"

class VxEntity;
class VxNurbsCurveData;

// A closed chain of NURBS curves in a surface's (u, v) parameter plane (control points
// (u, v, 0)), in order around the loop. Per curve: whether the loop owns (and deletes) it and
// whether it is used in its own direction. The three arrays always have the same length.
class VxNurbsLoopData {
public:
  VxNurbsLoopData() = default;
  // Owned, non-null curves are copied (the copy owns them); others are shared.
  VxNurbsLoopData(const VxNurbsLoopData& other);
  VxNurbsLoopData& operator=(const VxNurbsLoopData& other);
  // Deletes the owned curves.
  ~VxNurbsLoopData();

  void addCurve(VxNurbsCurveData* curve, bool owned, bool sameOrientation);
  int getNumCurves() const { return m_curves.size(); }
  // Kept for the loop protocol: they change nothing and return true.
  bool orderCurves() { return true; }
  bool computeOrientations() { return true; }

  QsArray<VxNurbsCurveData*> m_curves;
  QsBoolArray m_owned;
  QsBoolArray m_sameOrientation;

private:
  void deleteOwnedCurves();
};

// A NURBS surface with the loops that bound the retained part of its parameter domain; without
// loops it is untrimmed. Per loop, whether the surface owns (and deletes) it. It has no type of
// its own: a typed pointer to it carries the surface type, whose delete function destroys it
// whole. The entity arguments are accepted for the protocol and not used.
class VxTrimmedSurfaceData : public VxNurbsSurfaceData {
public:
  VxTrimmedSurfaceData() { m_kind.m_trimmed = true; }
  // Owned, non-null loops are copied with their owned curves; others are shared.
  VxTrimmedSurfaceData(const VxTrimmedSurfaceData& other);
  VxTrimmedSurfaceData& operator=(const VxTrimmedSurfaceData& other);
  ~VxTrimmedSurfaceData();

  // Clears the surface part and deletes the owned loops; no loop is left.
  void clearData();
  void copyData(const VxTrimmedSurfaceData& other, VxEntity* entity = nullptr);
  // Exchanges the surface parts and the loops; the natural-trimming flags stay.
  void swapData(VxTrimmedSurfaceData& other, VxEntity* entity = nullptr);
  void addLoop(VxNurbsLoopData* loop, bool owned, VxEntity* entity = nullptr);
  int getNumLoops() const { return m_loops.size(); }

  // Sample data, appending its loops to those present: 2 a bumpy biquadratic 5 x 4 grid, no
  // loop; 3 that and an outer loop of two curves; 4 and a hole of three curves; 5 and a closed
  // one-curve hole. Other values do nothing.
  void setAsExample(int example);

  QsArray<VxNurbsLoopData*> m_loops;
  QsBoolArray m_ownedLoops;
  // Set by the natural trimming of a surface (one loop along the domain's boundary); copied,
  // not read here.
  bool m_naturalTrimming = false;

private:
  void deleteOwnedLoops();
  void copyLoops(const VxTrimmedSurfaceData& other);
};
