#pragma once

#include "geometry/Data/Geometry/VxFaceSetData.h"

// Two unit quads side by side in space, sharing the edge of points 1 and 4, whose texture
// coordinates are cut along that edge: face 0 (points 0 1 4 3) lies on (0.1, 0.1)-(0.4, 0.4) in
// UV, face 1 (points 1 2 5 4) on (0.6, 0.6)-(0.9, 0.9), one UV point per slot in slot order. The
// shared mesh edge is thus the UV edges 1-2 (u = 0.4) and 4-7 (u = 0.6); mesh point 1 is UV
// points 1 and 4, mesh point 4 UV points 2 and 7.
inline VxFaceSetData seamMesh(int mapping = VxCoordsUVWData::EXPLICIT_MAPPING) {
  VxFaceSetData d;
  for (const Vector3f& p : {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(2, 0, 0), Vector3f(0, 1, 0),
                            Vector3f(1, 1, 0), Vector3f(2, 1, 0)})
    d.m_points.push_back(p);
  for (int s : {0, 1, 4, 3, 1, 2, 5, 4}) d.m_vertices.push_back(s);
  // A new record holds the leading 0 offsets already.
  d.m_loops.clear();
  d.m_faces.clear();
  for (int l : {0, 4, 8}) d.m_loops.push_back(l);
  for (int f : {0, 1, 2}) d.m_faces.push_back(f);
  VxCoordsUVWData& uv = d.getTexCoords();
  for (const Vector2f& t : {Vector2f(0.1f, 0.1f), Vector2f(0.4f, 0.1f), Vector2f(0.4f, 0.4f), Vector2f(0.1f, 0.4f),
                            Vector2f(0.6f, 0.6f), Vector2f(0.9f, 0.6f), Vector2f(0.9f, 0.9f), Vector2f(0.6f, 0.9f)})
    uv.m_uv.push_back(t);
  for (int i = 0; i < 8; ++i) uv.m_indices.push_back(i);
  uv.m_hasUV = true;
  uv.setMappingType(VxCoordsUVWData::MappingType(mapping));
  return d;
}
