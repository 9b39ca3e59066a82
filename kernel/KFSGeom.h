#pragma once

#include "kernel/KFSData.h"
#include "kernel/KFSDataCache.h"
#include "kernel/KGeom.h"

// A face set with the data derived from it (boxes, triangles, topology, normals), each built on
// its first request and kept. The geometry does not watch its face set: whoever changes the
// data calls clearCaches() afterwards. Registered as "KFSGeom" (parent KGeom).
class KFSGeom : public KGeom {
  K_DECLARE_CLASS(KFSGeom)

  KFSGeom() = default;
  // Takes the source's crease angle, data and caches (the caches answer without rebuilding).
  KFSGeom(const KFSGeom& other);
  KFSGeom& operator=(const KFSGeom& other);
  ~KFSGeom() override = default;

  const KGeomData& getData() const override { return m_data; }
  KGeomData* getDataCopy() const override { return new KFSData(m_data); }
  void clearCaches() const override { m_caches.clear(); }

  const KFSData& getFSData() const { return m_data; }
  // For editing the face set; clearCaches() must follow the edit.
  KFSData& getFSData() { return m_data; }
  // The derived data, for requesting the products this class has no accessor for.
  KFSDataCache& getCaches() const { return m_caches; }

  const QsArray<Vector3f>& getPoints() const { return m_data.getPoints(); }
  const QsArray<int>& getFaces() const { return m_data.getFaces(); }
  const QsArray<int>& getLoops() const { return m_data.getLoops(); }
  const QsArray<int>& getIndices() const { return m_data.getIndices(); }

  // Topology, built on the first request (edges, corner edges and edge-to-faces together).
  const QsArray<KEdge>& getEdges() const;
  const QsArray<DirIndex>& getEdgeIndices() const;
  const QsArray<int>& getEdgeToFacesGroups() const;
  const QsArray<DirIndex>& getEdgeToFacesIndices() const;
  const QsArray<int>& getPointToEdgesGroups() const;
  const QsArray<DirIndex>& getPointToEdgesIndices() const;
  const QsArray<int>& getPointToFacesGroups() const;
  const QsArray<int>& getPointToFacesIndices() const;

private:
  KFSData m_data;
  mutable KFSDataCache m_caches;
};
