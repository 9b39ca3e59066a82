/*
 * Holds the state that the renderer's drawers work from: transform, box, type, flags and borrowed
 * primitive, plus the data of each kind of object. The base operations store or return fields,
 * while the cache and display-list ones do nothing here and are there to be overridden. For
 * selections, keepFlags stores copies and validateCaches points the references at them before a
 * draw. The getters for a typed primitive, a vector parameter or node edges test the actual kind
 * and give null when it does not match.
 */
#include "applayer/plugrite/VxRenderObject.h"

#include "geometry/Data/Geometry/VxDisplayLineStripPrimitive.h"
#include "geometry/Data/Geometry/VxDisplayPolygonPrimitive.h"
#include "geometry/Data/Geometry/VxDisplayTrianglePrimitive.h"
#include "geometry/Data/Geometry/VxEdgeData.h"
#include "applayer/corvane/VxFaceSetGeom.h"
#include "applayer/corvane/VxShape.h"
#include "applayer/plugrite/VxParam.h"

#include <cstring>

VxRenderObject::VxRenderObject() = default;
VxRenderObject::~VxRenderObject() = default;

void VxRenderObject::validateCaches() {}

// Copies the 16 floats, so the caller's array need not outlive the call; null leaves the transform
// as it was.
void VxRenderObject::setTransformationMatrix(float* m) {
  if (m) std::memcpy(m_transform.getValue(), m, 16 * sizeof(float));
}

// Points at the object's own matrix: writing through it changes the transform.
float* VxRenderObject::getTransformationMatrix() { return m_transform.getValue(); }

// Each corner is optional: a null one keeps its stored value.
void VxRenderObject::setBBox(float* min, float* max) {
  if (min) std::memcpy(m_bboxMin, min, sizeof m_bboxMin);
  if (max) std::memcpy(m_bboxMax, max, sizeof m_bboxMax);
}

void VxRenderObject::getBBox(float* min, float* max) {
  if (min) std::memcpy(min, m_bboxMin, sizeof m_bboxMin);
  if (max) std::memcpy(max, m_bboxMax, sizeof m_bboxMax);
}

void VxRenderObject::clearDisplayLists() {}
void VxRenderObject::clearVBO() {}
void VxRenderObject::setType(uint32_t type) { m_type = type; }
uint32_t VxRenderObject::getType() { return m_type; }
bool VxRenderObject::isCompatibleWithType(uint32_t type) { return type == m_type; }
void VxRenderObject::setPropertiesFlags(uint32_t flags) { m_flags = flags; }
void VxRenderObject::addPropertiesFlags(uint32_t flags) { m_flags |= flags; }
void VxRenderObject::removePropertiesFlags(uint32_t flags) { m_flags &= ~flags; }
uint32_t VxRenderObject::getPropertiesFlags() { return m_flags; }
void VxRenderObject::validate() { m_valid = true; }
void VxRenderObject::invalidate() { m_valid = false; }
void VxRenderObject::setDepthPriority(int32_t priority) { m_depthPriority = priority; }
int32_t VxRenderObject::getDepthPriority() { return m_depthPriority; }
void VxRenderObject::setDistanceFromCamera(float distance) { m_distance = distance; }
float VxRenderObject::getDistanceFromCamera() { return m_distance; }

// With a tolerance of 0, even a tiny deviation counts as a real transform.
bool VxRenderObject::transformIsIdentity() const {
  return m_transform.equals(Mat4fBase::m_identity, 0.0f);
}

// Takes the determinant of the upper 3 x 3 part, so the translation plays no role. A scale of (-1,
// 1, 1) gives -1 and mirrors; (-1, -1, 1) gives 1 and is a rotation; a flattening transform gives
// 0 and does not count as mirroring.
bool VxRenderObject::transformIsSymetry() const {
  const float* m = m_transform.getValue();
  // m[4c + r]: row r, column c.
  const float det = m[0] * (m[5] * m[10] - m[9] * m[6]) - m[4] * (m[1] * m[10] - m[9] * m[2]) +
                    m[8] * (m[1] * m[6] - m[5] * m[2]);
  return det < 0.0f;
}

VxRenderObjectTriangle::~VxRenderObjectTriangle() = default;

// The base does not look at the material; a drawer that blends for texture alpha overrides this.
bool VxRenderObjectTriangle::hasAlphaInTexture() { return false; }

VxDisplayTrianglePrimitive* VxRenderObjectTriangle::getTrianglePrimitive() const {
  VxDisplayPrimitive* p = getPrimitive();
  // The kind test must come first, since static_cast itself checks nothing.
  return p && p->isTrianglePrimitive() ? static_cast<VxDisplayTrianglePrimitive*>(p) : nullptr;
}

VxRenderObjectSegment::VxRenderObjectSegment() = default;
VxRenderObjectSegment::~VxRenderObjectSegment() = default;

VxRenderObjectLineStrip::~VxRenderObjectLineStrip() = default;

VxDisplayLineStripPrimitive* VxRenderObjectLineStrip::getLineStripPrimitive() const {
  VxDisplayPrimitive* p = getPrimitive();
  return p && p->isLineStripPrimitive() ? static_cast<VxDisplayLineStripPrimitive*>(p) : nullptr;
}

VxRenderObjectPolyEdges::~VxRenderObjectPolyEdges() = default;

VxDisplayPolygonPrimitive* VxRenderObjectPolyEdges::getPolygonPrimitive() const {
  VxDisplayPrimitive* p = getPrimitive();
  return p && p->isPolygonPrimitive() ? static_cast<VxDisplayPolygonPrimitive*>(p) : nullptr;
}

VxRenderObjectSelPrim::~VxRenderObjectSelPrim() = default;

void VxRenderObjectSelPrim::validateCaches() {
  // References handed over directly are left alone: only kept flags are handed over again.
  if (m_keepsSelected) m_selected = &m_keptSelected;
  if (m_keepsHighlighted) m_highlighted = &m_keptHighlighted;
}

void VxRenderObjectSelPrim::clear() {
  // Also ends the keeping, or the next validateCaches would set the references again.
  keepFlags(nullptr, nullptr);
  m_selected = m_highlighted = nullptr;
}

// Leaves the references alone until the next validateCaches. One that already points at a kept
// copy sees the new content at once, or an empty array after null.
void VxRenderObjectSelPrim::keepFlags(const QsBoolArray* selected, const QsBoolArray* highlighted) {
  m_keepsSelected = selected != nullptr;
  m_keepsHighlighted = highlighted != nullptr;
  if (selected) m_keptSelected = *selected; else m_keptSelected.clearArray();
  if (highlighted) m_keptHighlighted = *highlighted; else m_keptHighlighted.clearArray();
}

VxRenderObjectSelBrepEdges::~VxRenderObjectSelBrepEdges() = default;
VxRenderObjectSelBrepIso::~VxRenderObjectSelBrepIso() = default;
VxRenderObjectSelPoints::~VxRenderObjectSelPoints() = default;
VxRenderObjectSelEdges::~VxRenderObjectSelEdges() = default;
VxRenderObjectSelFaces::~VxRenderObjectSelFaces() = default;

bool VxRenderObjectSelFaces::needInverseNormals() {
  if (m_normals.empty()) return false;
  // Only the count is compared: replacing 4 normals with 4 others keeps the old negated ones
  // unless invalidateInverseNormals is called.
  if (m_inverseNormals.size() != m_normals.size()) {
    m_inverseNormals.resize(m_normals.size());
    for (int i = 0; i < m_normals.size(); ++i) m_inverseNormals[i] = -m_normals[i];
  }
  return true;
}

// Shared by all objects of the class, so one setPathQuery call serves them all.
VxRenderObjectSelSpecificEdges::PathQuery VxRenderObjectSelSpecificEdges::s_query = nullptr;

VxRenderObjectSelSpecificEdges::~VxRenderObjectSelSpecificEdges() = default;

VxTypedDataPtr VxRenderObjectSelSpecificEdges::getPathData(int index) const {
  if (!m_node || !s_query) {
    VxTypedDataPtr none;
    none.clear();
    return none;
  }
  // The index goes on as it came; judging its range is up to the query.
  return s_query(m_node, m_kind, index);
}

// The result points into the geometry's own edge array, so fetch it again for each use instead of
// keeping it.
const QsArray<VxEdgeData>* VxRenderObjectSelSpecificEdges::getNodeEdges() const {
  VxShape* shape = VxShape::cast(m_node);
  const VxFaceSetGeom* faces = shape ? VxFaceSetGeom::cast(shape->getGeometry()) : nullptr;
  return faces ? &faces->getEdges() : nullptr;
}

VxRenderObjectParam::~VxRenderObjectParam() = default;
void VxRenderObjectParam::paramChanged(VxParam*, int32_t) {}
void VxRenderObjectParam::setParam(VxParam* param) { m_param = param; }
VxParam* VxRenderObjectParam::getParam() { return m_param; }

VxRenderObjectVector::~VxRenderObjectVector() = default;

VxVectorParam* VxRenderObjectVector::getVectorParam() {
  // Asks through the virtual getParam, so an override is respected; the cast gives null for no
  // parameter and for one of another kind.
  return dynamic_cast<VxVectorParam*>(getParam());
}
