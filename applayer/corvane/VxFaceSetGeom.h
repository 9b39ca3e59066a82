#pragma once

#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxGeomModif.h"
#include "applayer/corvane/VxGeom.h"

#include <memory>

class VxEdge2FacesCacheData;
class VxEdgeData;
class VxFaceAsEdgesCacheData;
class VxFaceNormalsCacheData;
class VxFacePickTree;
class VxFaceSetDesc;
class VxFaceSetTopologyCacheData;

// The face-set geometry: one VxFaceSetData and the mesh caches built from it on first use
// (edges, edge-to-faces, face-as-edges, face normals, box, the picking tree). Every change of the
// record drops them.
class VxFaceSetGeom : public VxGeomWithFaces {
  K_DECLARE_CLASS(VxFaceSetGeom)

  VxFaceSetGeom();

  int getGeomType() const override { return e_faces; }
  const VxFaceSetData& getFaceSetData() const { return m_data; }
  // The record for an edit in place between prepareForModif and validateModif.
  VxFaceSetData& getFaceSetDataForModif() { return m_data; }
  // A view of the record's arrays.
  VxFaceSetDesc getFaceSetDesc();

  // Exchanges the whole record with data (recorded for undo at its first change in the step);
  // modif describes the change and is exchanged with the one kept.
  void swapData(VxFaceSetData& data, VxGeomModif& modif);
  const VxGeomModif& getLastModif() const { return m_lastModif; }

  int getNumPoints(bool = true) const override { return m_data.getNumPoints(); }
  const Vector3f* getPointsPtr() const override { return m_data.getPoints(); }
  int getNumFaces() const { return m_data.getNumFaces(); }

  const QsArray<VxEdgeData>& getEdges() const;
  // The edges of one space: 0 the mesh's (getEdges()), 1 texture space, where an edge joins the
  // two UV point indices of consecutive slots of a loop. Texture space has no edge unless every
  // slot has a UV index within the UV points.
  const QsArray<VxEdgeData>& getEdges(int space) const;
  // Texture space's edge of each slot, as getFaceAsEdges gives the mesh's (empty without edges
  // in texture space).
  const VxFaceAsEdgesCacheData& getUVFaceAsEdges() const;
  const VxEdge2FacesCacheData& getEdge2Faces() const;
  const VxFaceAsEdgesCacheData& getFaceAsEdges() const;
  const VxFaceNormalsCacheData& getFaceNormals() const;
  const VxFacePickTree& getPickTree() const;
  bool getLocalBBox(BoundingBox& box) const override;
  // Whether a cache is built now (tests of the lazy build and of the drop).
  bool hasTopologyCache() const { return m_topology != nullptr; }

  // Undo's exchange: the record without a new record.
  void restoreData(VxFaceSetData& data);

protected:
  ~VxFaceSetGeom() override;
  std::unique_ptr<VxUndoRecord> createUndoRecord() override;
  void clearCaches() override;

private:
  const VxFaceSetTopologyCacheData& topology() const;
  const VxFaceSetTopologyCacheData& uvTopology() const;

  VxFaceSetData m_data;
  VxGeomModif m_lastModif;
  mutable std::unique_ptr<VxFaceSetTopologyCacheData> m_topology;
  mutable std::unique_ptr<VxFaceSetTopologyCacheData> m_uvTopology;
  mutable std::unique_ptr<VxFaceNormalsCacheData> m_normals;
  mutable std::unique_ptr<VxFacePickTree> m_pickTree;
};
