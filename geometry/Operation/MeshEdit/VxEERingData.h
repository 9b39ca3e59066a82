#pragma once

#include "core/QsArray.h"
#include "core/Vector3f.h"
#include "geometry/Data/Geometry/VxEdgeData.h"
#include "geometry/Operation/Selection/VxSubSelAlgo.h"

// One offset ring around selected edges: its items in walking order (a closed ring repeats its
// first item at the end), the face of each step between consecutive items (-1: none found),
// and per item the direction in which its new point leaves the start of the item's first edge,
// the new point and the distance factor used for it once computed. The spare points are
// emptied whenever new points are computed.
class VxEERingData {
public:
  // Empties every list but the parameters.
  void clear() {
    m_items.clear();
    m_faces.clear();
    m_directions.clear();
    m_newPoints.clear();
    m_sparePoints.clear();
  }

  QsArray<VxSubSelAlgo::RTAEItem> m_items;
  QsArray<int> m_faces;
  QsArray<Vector3f> m_directions;
  QsArray<Vector3f> m_newPoints;
  QsArray<float> m_parameters;
  QsArray<Vector3f> m_sparePoints;
};

// The rings of one group of touching rings, with the selected edges inside the group (their
// indices and copies of the edges).
class VxEEGroupData {
public:
  void clear() {
    m_rings.clear();
    m_edgeIndices.clear();
    m_edges.clear();
  }

  QsArray<VxEERingData> m_rings;
  QsArray<int> m_edgeIndices;
  QsArray<VxEdgeData> m_edges;
};
