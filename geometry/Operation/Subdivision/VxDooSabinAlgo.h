#pragma once

#include "core/QsArray.h"
#include "core/Vector3f.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetDesc.h"
#include "geometry/Data/Geometry/VxFaceSetTopologyCacheData.h"
#include "geometry/Data/Geometry/VxFacesAroundPointCacheData.h"

// Doo-Sabin subdivision of a polygon mesh, `range` times (at least once); the last level is
// handed back as a new face set.
//
// Points of a new level, for C face corners (all loops of all faces), B border edges and S
// single-face points: 0 ... C - 1 one corner point per corner in slot order; then two points per
// border edge (near its start, near its end) in the order the slot walk meets the edges; then,
// only when B > 0, the old position of every point with exactly one face, in point order.
// Faces: the face faces (the old face and loop offsets, holes staying holes), one quad per edge
// in sorted edge order, then one face per point whose fan closes round more than two faces or
// that lies on the border. A face with holes shrinks loop by loop.
//
// Refused (false, result untouched): a control whose arrays do not fit together, or a mesh
// whose fans around points cannot be built (an edge of three or more faces, a point on no face).
class VxDooSabinAlgo {
public:
  VxDooSabinAlgo() = default;

  // The described arrays are read at build time.
  void setControl(VxFaceSetDesc& desc) { m_control = desc; }
  void setRange(int range) { m_range = range; }
  int getRange() const { return m_range; }

  bool buildSmoothing(VxFaceSetData& result);

private:
  bool buildTopo(VxFaceSetData& mesh);
  // Corner point of corner `corner` of loop `loop` of face `face`; the three values are unused.
  Vector3f DooSabinPoint(const VxFaceSetData& mesh, int corner, int face, int loop, float, float, float);
  // The value arrays are passed at the first step only; zero values leave the rules unchanged.
  bool DooSabinPoints(const VxFaceSetData& src, VxFaceSetData& dst, const QsArray<float>* edgeValues,
                      const QsArray<float>* pointValues);
  bool DooSabinFaces(const VxFaceSetData& src, VxFaceSetData& dst);
  // Corner weights of a loop of n vertices, from the corner's own vertex on.
  const float* cornerWeights(int n);

  VxFaceSetDesc m_control;
  VxFaceSetTopologyCacheData m_topology;
  VxFacesAroundPointCacheData m_fans;
  QsArray<float> m_pointValues;
  QsArray<float> m_edgeValues;
  int m_range = 2;

  // Per step: the two slots running each edge (-1 when absent), the first border point of each
  // border edge (-1 for an inner edge), the single-face point of each point (-1 when none).
  QsArray<int> m_edgeSlots;
  QsArray<int> m_borderPoint;
  QsArray<int> m_singlePoint;
  // The slot's face and loop, and its successor in its loop.
  QsArray<int> m_slotNext;
  QsArray<QsArray<float>> m_weights;
};
