// Topology queries and mark slots of the b-rep record: edge uses, faces at edges, vertices,
// normals, surfaces, edge curves and boundary tangents.

#include "geometry/Data/Geometry/VxIwBrepData.h"

#include "core/Tolerance.h"
#include "core/Vector3f.h"
#include "geometry/Data/Geometry/VxEdgeData.h"
#include "geometry/Data/Geometry/VxNLibStack.h"
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxNurbsSurfaceData.h"
#include "geometry/Data/Geometry/VxSMLibDataConvertor.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "platform/kit/IwBrep.h"
#include "platform/kit/NLibStrip.h"

#include <memory>

namespace {

// The object at index in list, null outside it.
template <class T>
T* topoAt(const IwTA<T*>& list, int index) {
  // The sign is tested before the cast, since -1 would otherwise turn into a huge unsigned index.
  return index >= 0 && uint32_t(index) < list.GetSize() ? list[uint32_t(index)] : nullptr;
}

// The face list is fetched anew on each call, so looking up many faces by index in a loop costs
// one full listing per face.
IwFace* topoFaceAt(const IwBrep* brep, int index) {
  if (!brep) return nullptr;
  IwTA<IwFace*> faces;
  brep->GetFaces(faces);
  return topoAt(faces, index);
}

IwEdge* topoEdgeAt(const IwBrep* brep, int index) {
  if (!brep) return nullptr;
  IwTA<IwEdge*> edges;
  brep->GetEdges(edges);
  return topoAt(edges, index);
}

// The linear counterpart of topoAt: gives the position of an object in the list, or -1 if it isn't
// there.
template <class T>
int topoPositionOf(const IwTA<T*>& list, const T* item) {
  uint32_t at = 0;
  return list.FindElement(const_cast<T*>(item), at) ? int(at) : -1;
}

// Null covers three cases at once: no face, a face without a surface, and a surface of another
// kind.
const IwBSplineSurface* topoBSplineSurfaceOf(const IwFace* face) {
  const IwSurface* surface = face ? face->GetSurface() : nullptr;
  return surface && surface->IsKindOf(IW_KIND_BSPLINE_SURFACE) ? static_cast<const IwBSplineSurface*>(surface)
                                                               : nullptr;
}

Vector3f topoToFloat(const IwVector3d& v) { return Vector3f(float(v.x()), float(v.y()), float(v.z())); }

}  // namespace

// Prefers the use that belongs to the given face, but falls back to the edge's own first use. The
// result can therefore belong to another face when the edge doesn't border the given one.
const IwEdgeuse* VxIwBrepData::getEdgeuse(const IwEdge* edge, const IwFace* face) const {
  if (!edge) return nullptr;
  const IwEdgeuse* use = edge->GetEdgeuseOfFace(face);
  return use ? use : edge->GetEdgeuse();
}

// Both positions must be valid here; the fallback of the pointer form covers only a face that
// doesn't border the edge, not a wrong index.
const IwEdgeuse* VxIwBrepData::getEdgeuse(int edge, int face) const {
  const IwEdge* kitEdge = topoEdgeAt(m_brep, edge);
  const IwFace* kitFace = topoFaceAt(m_brep, face);
  if (!kitEdge || !kitFace) return nullptr;
  return getEdgeuse(kitEdge, kitFace);
}

// Fills in list positions, the same numbering that the index-based queries accept. On a wrong edge
// index it returns false and leaves the list untouched.
bool VxIwBrepData::getEdgeFaces(int edge, QsArray<int>& faces) const {
  const IwEdge* kitEdge = topoEdgeAt(m_brep, edge);
  if (!kitEdge) return false;
  faces.clear();
  IwTA<IwFace*> all, atEdge;
  m_brep->GetFaces(all);
  kitEdge->GetFaces(atEdge);
  for (const IwFace* face : atEdge) {
    const int at = topoPositionOf(all, face);
    if (at >= 0) faces.push_back(at);
  }
  return true;
}

// One entry per edge, in the b-rep's edge order. The vertex numbers are positions in the vertex
// list, so they index the output of getPoints directly; a vertex that isn't found becomes -1.
void VxIwBrepData::getEdges2Vertices(QsArray<VxEdgeData>& edges) const {
  if (!m_brep) return;
  IwTA<IwEdge*> kitEdges;
  IwTA<IwVertex*> vertices;
  m_brep->GetEdges(kitEdges);
  m_brep->GetVertices(vertices);
  edges.resize(kitEdges.GetSize());
  for (uint32_t i = 0; i < kitEdges.GetSize(); ++i) {
    const IwVertex* start = kitEdges[i]->GetStartVertex();
    edges[i].setInOrder(topoPositionOf(vertices, start), topoPositionOf(vertices, kitEdges[i]->GetOtherVertex(start)));
  }
}

// Keeps the b-rep's vertex order, which getEdges2Vertices and getVertexNormals rely on to match up
// by index. Without a b-rep the output isn't cleared.
void VxIwBrepData::getPoints(QsArray<Vector3f>& points) const {
  if (!m_brep) return;
  IwTA<IwVertex*> vertices;
  m_brep->GetVertices(vertices);
  points.resize(vertices.GetSize());
  for (uint32_t i = 0; i < vertices.GetSize(); ++i) points[i] = topoToFloat(vertices[i]->GetPoint());
}

// Averages one normal per adjoining face, each weighted the same. These are taken at the middle of
// the faces, not at the vertex, so on curved faces the result is only an approximation.
void VxIwBrepData::getVertexNormals(QsArray<Vector3f>& normals) const {
  if (!m_brep) return;
  IwTA<IwVertex*> vertices;
  m_brep->GetVertices(vertices);
  normals.resize(vertices.GetSize());
  for (uint32_t i = 0; i < vertices.GetSize(); ++i) {
    IwTA<IwFace*> faces;
    vertices[i]->GetFaces(faces);
    Vector3f sum(0.0f, 0.0f, 0.0f);
    for (const IwFace* face : faces) {
      Vector3f normal(0.0f, 0.0f, 0.0f);
      if (getNormal(*face, normal, nullptr)) sum += normal;
    }
    // Two faces with normals (0, 0, 1) and (1, 0, 0) give (0.5, 0, 0.5) here and about (0.707, 0,
    // 0.707) after normalising. The count test avoids a division by zero at a vertex without
    // faces.
    if (faces.GetSize() > 0) sum /= float(faces.GetSize());
    sum.normalize();
    normals[i] = sum;
  }
}

// Evaluates the surface normal at the centre of the box around the trimming curves. The face's own
// orientation isn't consulted. False means that the face has no surface, and the outputs then stay
// unchanged.
bool VxIwBrepData::getNormal(const IwFace& face, Vector3f& normal, Vector3f* point) const {
  const IwSurface* surface = face.GetSurface();
  if (!surface) return false;
  IwExtent2d box;
  face.CalculateUVDomainFromTrimCurves(box);
  // The box centre need not lie inside a non-convex face; no test is made.
  const IwVector2d uv((box.GetMin().x() + box.GetMax().x()) / 2, (box.GetMin().y() + box.GetMax().y()) / 2);
  IwVector3d n;
  surface->EvaluateNormal(uv, 1, 1, n);
  normal = topoToFloat(n);
  if (point) {
    IwVector3d p;
    surface->EvaluatePoint(uv, p);
    *point = topoToFloat(p);
  }
  return true;
}

// A wrong index gives false before the output is touched; point may be null if only the normal is
// wanted.
bool VxIwBrepData::getNormal(int face, Vector3f& normal, Vector3f* point) const {
  const IwFace* kitFace = topoFaceAt(m_brep, face);
  return kitFace && getNormal(*kitFace, normal, point);
}

// Hands out the face's own surface, not a copy, so callers must not delete it or keep it longer
// than the b-rep. With a valid index and another kind of surface, the pointer is set to null; with
// a wrong index it isn't written.
bool VxIwBrepData::getSurface(int face, const IwBSplineSurface*& surface) const {
  const IwFace* kitFace = topoFaceAt(m_brep, face);
  if (!kitFace) return false;
  surface = topoBSplineSurfaceOf(kitFace);
  return surface != nullptr;
}

// Converts the surface into the caller's own record, so the result doesn't depend on the kit's
// pointer type. The output is written only if the face lies on a B-spline surface.
bool VxIwBrepData::getSurface(int face, VxNurbsSurfaceData& surface) const {
  const IwBSplineSurface* kitSurface = nullptr;
  if (!getSurface(face, kitSurface)) return false;
  VxSMLibDataConvertor::IwToVx(surface, *kitSurface);
  return true;
}

// Uses the same box centre as getNormal, but accepts only B-spline surfaces and checks the status
// of the box. For trimming curves spanning u from 0 to 4 and v from 1 to 3, it evaluates the
// surface at (2, 2). The third component of uv is just 0.
bool VxIwBrepData::findPointOnFace(int face, Vector3f& point, Vector3f& uv) {
  const IwFace* kitFace = topoFaceAt(m_brep, face);
  const IwBSplineSurface* surface = topoBSplineSurfaceOf(kitFace);
  if (!surface) return false;
  IwExtent2d box;
  // The face can't be null here, because the surface was obtained from it.
  if (kitFace->CalculateUVDomainFromTrimCurves(box) != IW_SUCCESS) return false;
  const IwVector2d centre((box.GetMin().x() + box.GetMax().x()) / 2, (box.GetMin().y() + box.GetMax().y()) / 2);
  IwVector3d p;
  surface->EvaluatePoint(centre, p);
  point = topoToFloat(p);
  uv = Vector3f(float(centre.x()), float(centre.y()), 0.0f);
  return true;
}

// Converts the edge's curve, if asked without its superfluous knots or cut down to the edge's
// interval. Only B-spline curves are accepted.
bool VxIwBrepData::getEdgeCurve(const IwEdge* edge, VxNurbsCurveData& curve, float tolerance, bool trim) const {
  if (!edge || !edge->GetCurve() || !edge->GetCurve()->IsKindOf(IW_KIND_BSPLINE_CURVE)) return false;
  const auto* own = static_cast<const IwBSplineCurve*>(edge->GetCurve());
  const IwExtent1d interval = edge->GetInterval();
  // A tolerance within 0.0001 of zero counts as none.
  const bool removeKnots = !isZero(tolerance);
  std::unique_ptr<IwCurve> copy;
  const IwBSplineCurve* used = own;
  // Both edits would change the curve that the b-rep itself uses, so they are made on a copy.
  // Without them the original is read directly and no copy is needed.
  if (trim || removeKnots) {
    IwCurve* made = nullptr;
    if (own->Copy(VxSolidaneGlobals::getIwContext(), made) != IW_SUCCESS) return false;
    // The smart pointer frees the copy on return, so the conversion below has to finish while it
    // is still alive.
    copy.reset(made);
    auto* edit = static_cast<IwBSplineCurve*>(made);
    // Knots go first, while the curve still has its full length; trimming to the edge's interval
    // comes after.
    if (removeKnots) edit->RemoveKnots(tolerance, 0, 0);
    if (trim) edit->Trim(interval);
    used = edit;
  }
  // The edge's interval is passed on even for an untrimmed curve, so the caller can still tell
  // which part belongs to the edge.
  return VxSMLibDataConvertor::IwToVx(curve, *used, float(interval.GetMin()), float(interval.GetMax())) == 1000;
}

bool VxIwBrepData::getEdgeCurve(int edge, VxNurbsCurveData& curve, float tolerance, bool trim) const {
  const IwEdge* kitEdge = topoEdgeAt(m_brep, edge);
  return kitEdge && getEdgeCurve(kitEdge, curve, tolerance, trim);
}

// The output has one entry per edge, and entry i belongs to edge i. An edge whose curve can't be
// converted doesn't shift the others: its entry is still there, and its failure isn't reported.
void VxIwBrepData::getEdgeCurves(QsArray<VxNurbsCurveData>& curves, float tolerance, bool trim) const {
  if (!m_brep) return;
  IwTA<IwEdge*> edges;
  m_brep->GetEdges(edges);
  curves.assign(edges.GetSize(), VxNurbsCurveData());
  for (uint32_t i = 0; i < edges.GetSize(); ++i)
    if (edges[i]) getEdgeCurve(edges[i], curves[i], tolerance, trim);
}

// Appends to the caller's list without clearing it, so several faces can be collected one after
// the other. Curves come loop by loop, in the order of each loop's edges.
void VxIwBrepData::extractEdges(QsArray<VxNurbsCurveData>& curves, int face) {
  const IwFace* kitFace = topoFaceAt(m_brep, face);
  if (!kitFace) return;
  IwTA<IwLoop*> loops;
  kitFace->GetLoops(loops);
  for (const IwLoop* loop : loops) {
    IwTA<IwEdge*> edges;
    loop->GetLoopuse(0)->GetEdges(edges);
    for (const IwEdge* edge : edges) {
      // The entry is added before the kind is tested, so an edge without a B-spline curve leaves
      // an empty entry and the count still matches the edges.
      curves.push_back(VxNurbsCurveData());
      const IwCurve* c = edge->GetCurve();
      if (c && c->IsKindOf(IW_KIND_BSPLINE_CURVE))
        VxSMLibDataConvertor::IwToVx(curves.back(), *static_cast<const IwBSplineCurve*>(c), -1.0f, -1.0f);
    }
  }
}

// Builds one derived surface for each of the four sides of face 0. The result is all four or none.
// The caller owns the new surfaces, and the list must not hold the last references to older ones,
// since it is cleared without deleting them.
void VxIwBrepData::getTangents(QsArray<IwBSplineSurface*>& surfaces) const {
  const IwBSplineSurface* kitSurface = topoBSplineSurfaceOf(topoFaceAt(m_brep, 0));
  // This return comes before the clear, so without a usable surface the list keeps its former
  // content.
  if (!kitSurface || !kitSurface->GetGwNurbPointer()) return;
  VxNLibStack stack;
  // v-min, v-max, u-min, u-max.
  const int codes[4] = {3, 4, 1, 2};
  surfaces.clear();
  for (int code : codes) {
    surface record;
    U_inisur(&record);
    if (N_ascdfs(kitSurface->GetGwNurbPointer(), code, &record, stack.getStack()) != 0) {
      // One failed side spoils the set: the surfaces made so far are deleted, and the list is
      // emptied so that no dangling pointers remain.
      for (IwBSplineSurface* made : surfaces) delete made;
      surfaces.clear();
      return;
    }
    surfaces.push_back(new (VxSolidaneGlobals::getIwContext()) IwBSplineSurface(static_cast<const void*>(&record)));
  }
}

// ---- Mark slots ----

namespace {

// The kit allocates its objects one by one: only the given object can be written.
template <class T, class Write>
void topoMarkOne(T* object, int count, const Write& write) {
  if (object && count > 0) write(*object);
}

// A null object reads as 0, so the mark getters need no test of their own. Slot 1 is the first
// user index; any other number reads the second.
template <class T>
uint32_t topoSlotOf(const T* object, int slot) {
  return !object ? 0u : slot == 1 ? object->GetUserIndex1() : object->GetUserIndex2();
}

// Empties the output, then keeps the matching objects in the b-rep's order. The pointers still
// belong to the b-rep.
template <class T, class Keep>
void topoCollect(const IwTA<T*>& all, QsArray<T*>& out, const Keep& keep) {
  out.clear();
  for (T* object : all)
    if (keep(*object)) out.push_back(object);
}

}  // namespace

// This and the five setters below overwrite the whole slot; to change single bits, use the bit
// forms. The slots are the kit's user indices, and slot 1 of the faces is also borrowed by
// getNurbsClosures, which puts the values back before it returns.
void VxIwBrepData::markVertices1(IwVertex* v, int count, uint32_t value) {
  topoMarkOne(v, count, [value](IwVertex& o) { o.SetUserIndex1(value); });
}
void VxIwBrepData::markVertices2(IwVertex* v, int count, uint32_t value) {
  topoMarkOne(v, count, [value](IwVertex& o) { o.SetUserIndex2(value); });
}
void VxIwBrepData::markEdges1(IwEdge* e, int count, uint32_t value) {
  topoMarkOne(e, count, [value](IwEdge& o) { o.SetUserIndex1(value); });
}
void VxIwBrepData::markEdges2(IwEdge* e, int count, uint32_t value) {
  topoMarkOne(e, count, [value](IwEdge& o) { o.SetUserIndex2(value); });
}
void VxIwBrepData::markFaces1(IwFace* f, int count, uint32_t value) {
  topoMarkOne(f, count, [value](IwFace& o) { o.SetUserIndex1(value); });
}
void VxIwBrepData::markFaces2(IwFace* f, int count, uint32_t value) {
  topoMarkOne(f, count, [value](IwFace& o) { o.SetUserIndex2(value); });
}

// Reads the slot, adds the bits and writes it back, so other bits survive: slot value 5 with bit 2
// becomes 7. For a null object the read gives 0 and the write is skipped.
void VxIwBrepData::markVerticesBit1(IwVertex* v, int count, uint32_t bit) { markVertices1(v, count, topoSlotOf(v, 1) | bit); }
void VxIwBrepData::markVerticesBit2(IwVertex* v, int count, uint32_t bit) { markVertices2(v, count, topoSlotOf(v, 2) | bit); }
// The reverse of the bit setter: slot value 7 without bit 2 becomes 5. Bits that weren't set stay
// clear, so repeated calls do no harm.
void VxIwBrepData::unmarkVerticesBit1(IwVertex* v, int count, uint32_t bit) {
  markVertices1(v, count, topoSlotOf(v, 1) & ~bit);
}
void VxIwBrepData::unmarkVerticesBit2(IwVertex* v, int count, uint32_t bit) {
  markVertices2(v, count, topoSlotOf(v, 2) & ~bit);
}
void VxIwBrepData::markEdgesBit1(IwEdge* e, int count, uint32_t bit) { markEdges1(e, count, topoSlotOf(e, 1) | bit); }
void VxIwBrepData::markEdgesBit2(IwEdge* e, int count, uint32_t bit) { markEdges2(e, count, topoSlotOf(e, 2) | bit); }
void VxIwBrepData::unmarkEdgesBit1(IwEdge* e, int count, uint32_t bit) { markEdges1(e, count, topoSlotOf(e, 1) & ~bit); }
void VxIwBrepData::unmarkEdgesBit2(IwEdge* e, int count, uint32_t bit) { markEdges2(e, count, topoSlotOf(e, 2) & ~bit); }
void VxIwBrepData::markFacesBit1(IwFace* f, int count, uint32_t bit) { markFaces1(f, count, topoSlotOf(f, 1) | bit); }
void VxIwBrepData::markFacesBit2(IwFace* f, int count, uint32_t bit) { markFaces2(f, count, topoSlotOf(f, 2) | bit); }
void VxIwBrepData::unmarkFacesBit1(IwFace* f, int count, uint32_t bit) { markFaces1(f, count, topoSlotOf(f, 1) & ~bit); }
void VxIwBrepData::unmarkFacesBit2(IwFace* f, int count, uint32_t bit) { markFaces2(f, count, topoSlotOf(f, 2) & ~bit); }

// These six getters return 0 both for an untouched zero slot and for a null object, so 0 can't
// tell the two apart.
uint32_t VxIwBrepData::getVertexMark1(const IwVertex* v) { return topoSlotOf(v, 1); }
uint32_t VxIwBrepData::getVertexMark2(const IwVertex* v) { return topoSlotOf(v, 2); }
uint32_t VxIwBrepData::getEdgeMark1(const IwEdge* e) { return topoSlotOf(e, 1); }
uint32_t VxIwBrepData::getEdgeMark2(const IwEdge* e) { return topoSlotOf(e, 2); }
uint32_t VxIwBrepData::getFaceMark1(const IwFace* f) { return topoSlotOf(f, 1); }
uint32_t VxIwBrepData::getFaceMark2(const IwFace* f) { return topoSlotOf(f, 2); }

namespace {

// The b-rep's list of one kind of object.
void topoListOf(const IwBrep* brep, IwTA<IwVertex*>& out) {
  // These overloads let topoMarked pick the right list from its element type. A null b-rep adds
  // nothing, which leaves the caller's fresh list empty.
  if (brep) brep->GetVertices(out);
}
void topoListOf(const IwBrep* brep, IwTA<IwEdge*>& out) {
  if (brep) brep->GetEdges(out);
}
void topoListOf(const IwBrep* brep, IwTA<IwFace*>& out) {
  if (brep) brep->GetFaces(out);
}

// How a topoMarked-list getter compares a slot with its value.
enum class TopoMarkTest { equal, allBits, differ, noBits };

// The common body of the mark getters below. Without a b-rep the output is still emptied, because
// collecting from an empty list clears it.
template <class T>
void topoMarked(const IwBrep* brep, QsArray<T*>& out, int slot, uint32_t value, TopoMarkTest test) {
  IwTA<T*> all;
  topoListOf(brep, all);
  topoCollect(all, out, [&](const T& object) {
    const uint32_t v = topoSlotOf(&object, slot);
    // For slot value 6 and value 2, allBits and differ hold while equal and noBits fail. For value
    // 0, both bit tests hold for every object.
    switch (test) {
      case TopoMarkTest::equal: return v == value;
      case TopoMarkTest::allBits: return (v & value) == value;
      case TopoMarkTest::differ: return v != value;
      case TopoMarkTest::noBits: return (v & value) == 0;
    }
    return false;
  });
}

}  // namespace

// Whole-slot comparison: an object marked 3 isn't found by asking for 1. The forms with BitMark
// test single bits instead.
void VxIwBrepData::getVerticesWithMark1(QsArray<IwVertex*>& o, uint32_t v) const { topoMarked(m_brep, o, 1, v, TopoMarkTest::equal); }
void VxIwBrepData::getVerticesWithMark2(QsArray<IwVertex*>& o, uint32_t v) const { topoMarked(m_brep, o, 2, v, TopoMarkTest::equal); }
void VxIwBrepData::getEdgesWithMark1(QsArray<IwEdge*>& o, uint32_t v) const { topoMarked(m_brep, o, 1, v, TopoMarkTest::equal); }
void VxIwBrepData::getEdgesWithMark2(QsArray<IwEdge*>& o, uint32_t v) const { topoMarked(m_brep, o, 2, v, TopoMarkTest::equal); }
void VxIwBrepData::getFacesWithMark1(QsArray<IwFace*>& o, uint32_t v) const { topoMarked(m_brep, o, 1, v, TopoMarkTest::equal); }
void VxIwBrepData::getFacesWithMark2(QsArray<IwFace*>& o, uint32_t v) const { topoMarked(m_brep, o, 2, v, TopoMarkTest::equal); }
// With several bits in the mask, all of them must be set: mask 3 finds slot value 7 but not 1.
void VxIwBrepData::getVerticesWithBitMark1(QsArray<IwVertex*>& o, uint32_t b) const { topoMarked(m_brep, o, 1, b, TopoMarkTest::allBits); }
void VxIwBrepData::getVerticesWithBitMark2(QsArray<IwVertex*>& o, uint32_t b) const { topoMarked(m_brep, o, 2, b, TopoMarkTest::allBits); }
void VxIwBrepData::getEdgesWithBitMark1(QsArray<IwEdge*>& o, uint32_t b) const { topoMarked(m_brep, o, 1, b, TopoMarkTest::allBits); }
void VxIwBrepData::getEdgesWithBitMark2(QsArray<IwEdge*>& o, uint32_t b) const { topoMarked(m_brep, o, 2, b, TopoMarkTest::allBits); }
void VxIwBrepData::getFacesWithBitMark1(QsArray<IwFace*>& o, uint32_t b) const { topoMarked(m_brep, o, 1, b, TopoMarkTest::allBits); }
void VxIwBrepData::getFacesWithBitMark2(QsArray<IwFace*>& o, uint32_t b) const { topoMarked(m_brep, o, 2, b, TopoMarkTest::allBits); }
// The exact complement of the equal forms: for the same value, each object appears in one of the
// two lists.
void VxIwBrepData::getVerticesWithoutMark1(QsArray<IwVertex*>& o, uint32_t v) const { topoMarked(m_brep, o, 1, v, TopoMarkTest::differ); }
void VxIwBrepData::getVerticesWithoutMark2(QsArray<IwVertex*>& o, uint32_t v) const { topoMarked(m_brep, o, 2, v, TopoMarkTest::differ); }
void VxIwBrepData::getEdgesWithoutMark1(QsArray<IwEdge*>& o, uint32_t v) const { topoMarked(m_brep, o, 1, v, TopoMarkTest::differ); }
void VxIwBrepData::getEdgesWithoutMark2(QsArray<IwEdge*>& o, uint32_t v) const { topoMarked(m_brep, o, 2, v, TopoMarkTest::differ); }
void VxIwBrepData::getFacesWithoutMark1(QsArray<IwFace*>& o, uint32_t v) const { topoMarked(m_brep, o, 1, v, TopoMarkTest::differ); }
void VxIwBrepData::getFacesWithoutMark2(QsArray<IwFace*>& o, uint32_t v) const { topoMarked(m_brep, o, 2, v, TopoMarkTest::differ); }
// Requires every bit of the mask to be clear. With several bits this isn't the complement of the
// allBits forms: slot value 1 with mask 3 appears in neither list.
void VxIwBrepData::getVerticesWithoutBitMark1(QsArray<IwVertex*>& o, uint32_t b) const { topoMarked(m_brep, o, 1, b, TopoMarkTest::noBits); }
void VxIwBrepData::getVerticesWithoutBitMark2(QsArray<IwVertex*>& o, uint32_t b) const { topoMarked(m_brep, o, 2, b, TopoMarkTest::noBits); }
void VxIwBrepData::getEdgesWithoutBitMark1(QsArray<IwEdge*>& o, uint32_t b) const { topoMarked(m_brep, o, 1, b, TopoMarkTest::noBits); }
void VxIwBrepData::getEdgesWithoutBitMark2(QsArray<IwEdge*>& o, uint32_t b) const { topoMarked(m_brep, o, 2, b, TopoMarkTest::noBits); }
void VxIwBrepData::getFacesWithoutBitMark1(QsArray<IwFace*>& o, uint32_t b) const { topoMarked(m_brep, o, 1, b, TopoMarkTest::noBits); }
void VxIwBrepData::getFacesWithoutBitMark2(QsArray<IwFace*>& o, uint32_t b) const { topoMarked(m_brep, o, 2, b, TopoMarkTest::noBits); }

// Type 1 selects degenerate edges, 2 edges with a single face and 3 manifold ones. Any other
// number applies no filter and returns all edges. The output is emptied in each case, even without
// a b-rep.
void VxIwBrepData::getEdgesFromType(QsArray<IwEdge*>& out, int type) const {
  IwTA<IwEdge*> all;
  topoListOf(m_brep, all);
  topoCollect(all, out, [type](const IwEdge& edge) {
    switch (type) {
      case 1: return edge.IsDegenerate();
      case 2: return edge.IsLamina();
      case 3: return edge.IsManifold();
      default: return true;
    }
  });
}

// Works from the face alone and doesn't look at this record's b-rep. A null face gives an empty
// list. The edges stay owned by their b-rep, so the pointers are good only as long as it exists.
void VxIwBrepData::getEdgesAdjacentToFace(QsArray<IwEdge*>& out, const IwFace* face) {
  out.clear();
  if (!face) return;
  IwTA<IwEdge*> edges;
  face->GetEdges(edges);
  for (auto* item : edges) out.push_back(item);
}

// Same contract as the face form: the output is emptied first, so a null vertex can't leave old
// edges behind.
void VxIwBrepData::getEdgesAdjacentToVertex(QsArray<IwEdge*>& out, const IwVertex* vertex) {
  out.clear();
  if (!vertex) return;
  IwTA<IwEdge*> edges;
  vertex->GetEdges(edges);
  for (auto* item : edges) out.push_back(item);
}

// Gives face pointers, where getEdgeFaces gives positions in the face list. Use that one if the
// result is to be passed to the index-based queries.
void VxIwBrepData::getFaceAdjacentToEdge(QsArray<IwFace*>& out, const IwEdge* edge) {
  out.clear();
  if (!edge) return;
  IwTA<IwFace*> faces;
  edge->GetFaces(faces);
  for (auto* item : faces) out.push_back(item);
}
