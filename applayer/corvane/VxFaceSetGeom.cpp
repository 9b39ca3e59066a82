/*
 * Holds one face set and builds its derived tables lazily, each behind a mutable pointer that
 * stays null until a getter first needs it. A change exchanges or edits m_data and ends in
 * dataChanged, which drops the tables and then tells the shape. References to the tables therefore
 * last only until the next change.
 */
#include "applayer/corvane/VxFaceSetGeom.h"

#include "core/BoundingBox.h"
#include "geometry/Data/Geometry/VxFaceNormalsCacheData.h"
#include "geometry/Data/Geometry/VxFaceSetDesc.h"
#include "geometry/Data/Geometry/VxFaceSetTopologyCacheData.h"
#include "applayer/corvane/VxFacePickTree.h"
#include "applayer/corvane/VxUndoManager.h"

K_DEFINE_CLASS(VxFaceSetGeom, "VxFaceSetGeom", VxGeomWithFaces)

namespace {

// The face set as it was before the first change of a step.
using FaceSetRecord = VxDataRecord<VxFaceSetGeom, VxFaceSetData, &VxFaceSetGeom::restoreData>;

}  // namespace

VxFaceSetGeom::VxFaceSetGeom() = default;
// Defined here because the unique_ptr members point to types the header only declares, and
// deleting them needs the full definitions.
VxFaceSetGeom::~VxFaceSetGeom() = default;

VxFaceSetDesc VxFaceSetGeom::getFaceSetDesc() { return VxFaceSetDesc(m_data); }

std::unique_ptr<VxUndoRecord> VxFaceSetGeom::createUndoRecord() {
  return std::make_unique<FaceSetRecord>(this, m_data);
}

void VxFaceSetGeom::swapData(VxFaceSetData& data, VxGeomModif& modif) {
  // Must come before the exchange, since createUndoRecord takes m_data as it stands when called.
  recordForUndo();
  m_data.swapData(data);
  m_lastModif.swapModif(modif);
  dataChanged();
}

void VxFaceSetGeom::restoreData(VxFaceSetData& data) {
  m_data.swapData(data);
  m_lastModif.setUndefinedModif();
  dataChanged();
}

// An edit through getFaceSetDataForModif gets here only at validateModif, so a table read during
// the edit can still describe the old data.
void VxFaceSetGeom::clearCaches() {
  m_topology.reset();
  m_uvTopology.reset();
  m_normals.reset();
  m_pickTree.reset();
}

const VxFaceSetTopologyCacheData& VxFaceSetGeom::topology() const {
  if (!m_topology) {
    auto topology = std::make_unique<VxFaceSetTopologyCacheData>();
    topology->buildMultiCache_E_F2E_E2F(m_data);
    // Stored only once built, so an exception during the build leaves the member null and the next
    // call starts over.
    m_topology = std::move(topology);
  }
  return *m_topology;
}

const QsArray<VxEdgeData>& VxFaceSetGeom::getEdges() const { return topology().m_edges.getEdges(); }

const VxFaceSetTopologyCacheData& VxFaceSetGeom::uvTopology() const {
  if (!m_uvTopology) {
    auto topology = std::make_unique<VxFaceSetTopologyCacheData>();
    // The pass indexes its tables by the UV indices: a slot without one, or with one past the UV
    // points, leaves texture space without edges rather than reading out of range.
    const VxCoordsUVWData& uv = m_data.getTexCoords();
    const int numUV = uv.m_uv.size();
    bool sound = uv.m_indices.size() == m_data.getNumVertices();
    // Valid indices run from 0 to numUV - 1: with 4 UV points, an index of 4 ends the loop and
    // rules out the whole mesh.
    for (int i = 0; sound && i < uv.m_indices.size(); ++i) sound = uv.m_indices[i] >= 0 && uv.m_indices[i] < numUV;
    if (sound)
      VxFaceSetTopologyCacheData::build_UV_E_F2E_E2F(m_data, topology->m_edges, topology->m_faceAsEdges,
                                                     topology->m_edge2Faces);
    // Kept even when left empty, so unsound indices are not scanned again at the next call.
    m_uvTopology = std::move(topology);
  }
  return *m_uvTopology;
}

const QsArray<VxEdgeData>& VxFaceSetGeom::getEdges(int space) const {
  return space == 1 ? uvTopology().m_edges.getEdges() : getEdges();
}

const VxFaceAsEdgesCacheData& VxFaceSetGeom::getUVFaceAsEdges() const { return uvTopology().m_faceAsEdges; }

const VxEdge2FacesCacheData& VxFaceSetGeom::getEdge2Faces() const { return topology().m_edge2Faces; }

const VxFaceAsEdgesCacheData& VxFaceSetGeom::getFaceAsEdges() const { return topology().m_faceAsEdges; }

const VxFaceNormalsCacheData& VxFaceSetGeom::getFaceNormals() const {
  if (!m_normals) {
    auto normals = std::make_unique<VxFaceNormalsCacheData>();
    normals->buildCache(&m_data.m_points, &m_data.m_faces, &m_data.m_loops, &m_data.m_vertices);
    m_normals = std::move(normals);
  }
  return *m_normals;
}

const VxFacePickTree& VxFaceSetGeom::getPickTree() const {
  if (!m_pickTree) m_pickTree = std::make_unique<VxFacePickTree>(m_data);
  return *m_pickTree;
}

bool VxFaceSetGeom::getLocalBBox(BoundingBox& box) const { return VxGeomWithPoints::getLocalBBox(box); }
