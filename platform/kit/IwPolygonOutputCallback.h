#pragma once

#include "platform/kit/IwStatus.h"
#include "platform/kit/IwTA.h"
#include "platform/kit/IwVector.h"

#include <cstdint>

class IwEdgeuse;
class IwFace;
class IwSurface;

// Output types of IwTess::OutputPolygons (ours): what the tessellator hands to the callback.
enum IwPolygonOutputType : int32_t {
  IW_PO_POLYGONS = 1,      // OutputPolygon, one call a polygon
  IW_PO_TRIANGLES = 2,     // OutputPolygon, one call a triangle
  IW_PO_FACE_MESHES = 7,   // OutputMesh, one indexed mesh a face
  IW_PO_WIREFRAME = 10,    // OutputFaceWireframe, the edge polylines of one face a call
};

// Receives what the b-rep tessellator emits. The defaults accept everything and do nothing; the
// tessellator ends every pass with CompletedPolygonOutput. Settings (output type, whether the
// tessellator computes normals) stay with the object between passes.
class IwPolygonOutputCallback {
public:
  IwPolygonOutputCallback() = default;
  IwPolygonOutputCallback(const IwPolygonOutputCallback&) = default;
  IwPolygonOutputCallback& operator=(const IwPolygonOutputCallback&) = default;
  virtual ~IwPolygonOutputCallback() = default;

  // count points (and normals when they are generated, else null) of one polygon of surface,
  // counter-clockwise seen from the face's outer side.
  virtual IwStatus OutputPolygon(uint32_t polygonType, uint32_t count, IwVector3d* points, IwVector3d* normals,
                                 IwVector2d* uvPoints, IwSurface* surface);
  // The polygons of one face as an indexed mesh: polygonSizes[k] indices each, into points
  // (normals one per point when they are generated).
  virtual IwStatus OutputMesh(IwTA<uint32_t>& polygonSizes, IwTA<uint32_t>& vertexIndices,
                              IwTA<IwVector3d>& points, IwTA<IwVector3d>& normals, IwTA<IwVector2d>& uvPoints,
                              IwSurface* surface);
  // The boundary polylines of one face as segments: segment j joins points
  // segmentIndices[2j] and segmentIndices[2j + 1] and lies on GetSegmentEdgeuse(j).
  virtual IwStatus OutputFaceWireframe(IwFace* face, const IwTA<uint32_t>& segmentIndices,
                                       IwTA<IwVector3d>& points);
  virtual IwStatus CompletedPolygonOutput();

  int32_t GetOutputType() const { return m_outputType; }
  void SetOutputType(int32_t type) { m_outputType = type; }
  bool GetDoNormals() const { return m_doNormals; }
  void SetDoNormals(bool on) { m_doNormals = on; }
  // The edge use segment j of the current face wireframe lies on; null outside a wireframe
  // call or beyond its segments.
  IwEdgeuse* GetSegmentEdgeuse(uint32_t segment) const {
    return segment < m_segmentEdgeuses.GetSize() ? m_segmentEdgeuses[segment] : nullptr;
  }
  // Set by the tessellator before each wireframe call.
  void SetSegmentEdgeuses(const IwTA<IwEdgeuse*>& uses) { m_segmentEdgeuses = uses; }

private:
  int32_t m_outputType = IW_PO_TRIANGLES;
  bool m_doNormals = true;
  IwTA<IwEdgeuse*> m_segmentEdgeuses;
};
