/*
 * Answers questions about a selected object by taking the tail node of its path and casting it to
 * the type the question needs. No answer is cached here, and a missing node or one of another type
 * gives null, false or e_noGeom. The sub-object marks are bit arrays scanned on demand.
 */
#include "applayer/corvane/VxNodePath.h"

#include "core/BoundingBox.h"
#include "applayer/corvane/VxGeom.h"
#include "applayer/corvane/VxNode.h"
#include "applayer/corvane/VxShape.h"
#include "applayer/plugrite/VxFaceDomainManager.h"

K_DEFINE_CLASS(VxNodePath, "VxNodePath", VxBaseClass)

namespace {

// Stops at the first set bit; an empty array counts as nothing selected.
bool anySet(const QsBoolArray& bits) {
  for (int i = 0; i < bits.size(); ++i)
    if (bits.getNoSizeTest(i)) return true;
  return false;
}

}  // namespace

bool VxSelectionContext::hasSelectedPoints() const { return anySet(m_points); }
bool VxSelectionContext::hasSelectedEdges() const { return anySet(m_edges); }
bool VxSelectionContext::hasSelectedFaces(bool) const { return anySet(m_faces); }

void VxSelectionContext::clear() {
  m_points.clearArray();
  m_edges.clearArray();
  m_faces.clearArray();
}

bool VxNodePath::isGroup() const {
  VxNode* node = getNode();
  // Classes derived from VxGroupNode count as groups too.
  return node && node->getTypeID().isDerivedFrom(VxGroupNode::getClassTypeID());
}

VxGeom* VxNodePath::getGeom() const {
  VxShape* shape = VxShape::cast(getNode());
  return shape ? shape->getGeometry() : nullptr;
}

VxMaterial* VxNodePath::getMaterial() const {
  VxShape* shape = VxShape::cast(getNode());
  VxFaceDomainManager* domains = shape ? shape->getFaceDomainManager() : nullptr;
  VxMaterialDomain* first = domains ? domains->getDomainMaterial(0) : nullptr;
  return first ? first->getMaterial() : nullptr;
}

bool VxNodePath::isDynamic() const {
  VxShape* shape = VxShape::cast(getNode());
  return shape && shape->isDynamic();
}

VxNodePath* VxNodePath::getChildObject(int i) const {
  // The push works on a copy, so this object's own path stays unchanged.
  VxPath child = m_path;
  if (!getNode() || !child.push(i)) return nullptr;
  return child.getObject();
}

int VxNodePath::getGeomType() const {
  VxGeom* geom = getGeom();
  return geom ? geom->getGeomType() : e_noGeom;
}

bool VxNodePath::getPoints(QsArray<Vector3f>& points) const {
  auto* geom = VxGeomWithPoints::cast(getGeom());
  return geom && geom->getPoints(points);
}

bool VxNodePath::getLocalBBox(BoundingBox& box) const {
  VxNode* node = getNode();
  return node && node->getNodeBoundingBox(box, true, false);
}

bool VxNodePath::getBBox(BoundingBox& box) const {
  BoundingBox local;
  if (!getLocalBBox(local)) return false;
  MatAff4f world;
  getTransform(world);
  const Vector3f& lo = local.getMin();
  const Vector3f& hi = local.getMax();
  for (int corner = 0; corner < 8; ++corner) {
    // Each bit of corner picks the high or low end of one axis: corner 5 (binary 101) is high x,
    // low y, high z. All eight are carried over because a rotation can make any of them the
    // extreme, so the world box may be looser than the geometry itself.
    Vector3f p((corner & 1) ? hi.x() : lo.x(), (corner & 2) ? hi.y() : lo.y(), (corner & 4) ? hi.z() : lo.z());
    Vector3f q;
    world.multRightVec3f(q, p);
    box.add(q);
  }
  return true;
}
