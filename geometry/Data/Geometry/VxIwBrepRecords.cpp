/*
 * Turns a kit b-rep into plain value records and builds a kit b-rep from them again. Reading
 * numbers vertices and edges by their place in the kit's lists, so edges name vertices, and loop
 * uses name edges, by position instead of by pointer. Building goes in the same order, vertices,
 * edges, then faces with their loops, because each stage looks its indices up in the list the
 * stage before filled. UV curves of all loops share one list, trimCurves, which uses also address
 * by position.
 */
#include "geometry/Data/Geometry/VxIwBrepRecords.h"

#include "geometry/Data/Geometry/VxIwBrepData.h"
#include "platform/kit/IwBrep.h"

#include <memory>
#include <unordered_map>

namespace {

template <class T>
IwTA<T> toTA(const std::vector<T>& values) {
  IwTA<T> out(uint32_t(values.size()));
  for (const T& v : values) out.Add(v);
  return out;
}

template <class T>
std::vector<T> fromTA(const IwTA<T>& values) {
  return std::vector<T>(values.begin(), values.end());
}

std::vector<double> flatPoints(const IwTA<IwVector3d>& points) {
  std::vector<double> out;
  out.reserve(size_t(points.GetSize()) * 3);
  for (const IwVector3d& p : points) out.insert(out.end(), {p.x(), p.y(), p.z()});
  return out;
}

// Takes whole triples only: 7 values give 2 points and the seventh is dropped.
IwTA<IwVector3d> pointsOf(const std::vector<double>& flat) {
  IwTA<IwVector3d> out(uint32_t(flat.size() / 3));
  for (size_t i = 0; i + 2 < flat.size(); i += 3) out.Add(IwVector3d(flat[i], flat[i + 1], flat[i + 2]));
  return out;
}

template <class T>
VxIwBrepRecords::Slots slotsOf(const T& object) {
  return {object.GetUserIndex1(), object.GetUserIndex2()};
}

template <class T>
void putSlots(const VxIwBrepRecords::Slots& slots, T& object) {
  object.SetUserIndex1(slots.user1);
  object.SetUserIndex2(slots.user2);
}

// Null means either no curve or a curve of another kind, so a caller that must tell the two apart
// has to test the pointer first, as the edge loop in read does through hasCurve.
const IwBSplineCurve* bsplineOf(const IwCurve* curve) {
  return curve && curve->IsKindOf(IW_KIND_BSPLINE_CURVE) ? static_cast<const IwBSplineCurve*>(curve) : nullptr;
}

// A UV curve of a use appended to curves, index its position (-1 for none); false for a curve
// the record cannot hold.
bool readUV(const IwBSplineCurve* curve, std::vector<VxKitCurveRecord>& curves, int32_t& index) {
  // Set before anything can return, so a use without a curve succeeds with -1.
  index = -1;
  if (!curve) return true;
  VxKitCurveRecord record;
  if (!record.read(*curve)) return false;
  // The size before the append is the new curve's position: with 4 curves already held, index
  // becomes 4.
  index = int32_t(curves.size());
  curves.push_back(std::move(record));
  return true;
}

}  // namespace

// ---- Curves and surfaces ----

bool VxKitCurveRecord::read(const IwBSplineCurve& curve) {
  // dimension, form and knotType are received because the call hands them out, but they are not
  // recorded; make passes fixed values in their place.
  int32_t dimension = 0, form = 0, knotType = 0;
  IwTA<IwVector3d> controlPoints;
  IwTA<uint32_t> mults;
  IwTA<double> knotValues, weightValues;
  if (curve.GetCanonical(dimension, degree, controlPoints, form, mults, knotValues, knotType, weightValues) !=
      IW_SUCCESS)
    return false;
  knots = fromTA(knotValues);
  multiplicities = fromTA(mults);
  weights = fromTA(weightValues);
  points = flatPoints(controlPoints);
  // The interval is recorded beside the knots, and make hands it back to the kit together with
  // them.
  const IwExtent1d interval = curve.GetInterval();
  start = interval.GetMin();
  end = interval.GetMax();
  return true;
}

IwBSplineCurve* VxKitCurveRecord::make(IwContext& context) const {
  // A named local, since the call below takes its address.
  const IwTA<double> weightValues = toTA(weights);
  const IwExtent1d interval(start, end);
  IwBSplineCurve* curve = nullptr;
  // A polynomial curve must reach the kit as a null weights pointer, not as a pointer to an empty
  // array.
  if (IwBSplineCurve::CreateCanonical(context, 3, degree, pointsOf(points), 5, toTA(multiplicities), toTA(knots), 1,
                                      weights.empty() ? nullptr : &weightValues, &interval, curve) != IW_SUCCESS)
    return nullptr;
  return curve;
}

// No parameter range is kept here, unlike for curves; the face that uses the surface records it as
// its domain.
bool VxKitSurfaceRecord::read(const IwBSplineSurface& surface) {
  int32_t form = 0, knotType = 0;
  IwTA<IwVector3d> controlPoints;
  IwTA<uint32_t> multsU, multsV;
  IwTA<double> valuesU, valuesV, weightValues;
  if (surface.GetCanonical(degreeU, degreeV, controlPoints, form, multsU, multsV, valuesU, valuesV, knotType,
                           weightValues) != IW_SUCCESS)
    return false;
  knotsU = fromTA(valuesU);
  multiplicitiesU = fromTA(multsU);
  knotsV = fromTA(valuesV);
  multiplicitiesV = fromTA(multsV);
  weights = fromTA(weightValues);
  // The kit's point order is kept as it comes, v fastest. With 4 points along v, the point at u 2,
  // v 1 is number 2 * 4 + 1 = 9 and starts at points[27].
  points = flatPoints(controlPoints);
  return true;
}

IwBSplineSurface* VxKitSurfaceRecord::make(IwContext& context) const {
  const IwTA<double> weightValues = toTA(weights);
  IwBSplineSurface* surface = nullptr;
  if (IwBSplineSurface::CreateCanonical(context, degreeU, degreeV, pointsOf(points), 9, toTA(multiplicitiesU),
                                        toTA(multiplicitiesV), toTA(knotsU), toTA(knotsV), 1,
                                        weights.empty() ? nullptr : &weightValues, surface) != IW_SUCCESS)
    return nullptr;
  return surface;
}

// ---- The b-rep ----

bool VxIwBrepRecords::read(const IwBrep& brep, std::string& why) {
  *this = VxIwBrepRecords();
  // The records were just reset, so nothing of an earlier read survives. A failure further down
  // returns with the records read so far still in place, so they are complete only after true.
  tolerance = brep.GetTolerance();
  IwTA<IwVertex*> vertexList;
  IwTA<IwEdge*> edgeList;
  IwTA<IwFace*> faceList;
  brep.GetVertices(vertexList);
  brep.GetEdges(edgeList);
  brep.GetFaces(faceList);
  // Kit pointers to positions in vertices and edges. Both maps must be filled before the objects
  // that refer to them are read: vertices before edges, edges before loops.
  std::unordered_map<const IwVertex*, uint32_t> vertexIndex;
  std::unordered_map<const IwEdge*, uint32_t> edgeIndex;

  for (const IwVertex* v : vertexList) {
    // Entered before the push, while the size still equals the position the record is about to
    // take.
    vertexIndex.emplace(v, uint32_t(vertices.size()));
    const IwPoint3d& p = v->GetPoint();
    vertices.push_back({{p.x(), p.y(), p.z()}, v->GetTolerance(), slotsOf(*v)});
  }
  for (const IwEdge* e : edgeList) {
    const auto start = vertexIndex.find(e->GetStartVertex());
    const auto end = vertexIndex.find(e->GetEndVertex());
    if (start == vertexIndex.end() || end == vertexIndex.end()) return why = "an edge ends on a foreign vertex", false;
    Edge edge;
    edge.start = start->second;
    edge.end = end->second;
    edge.interval[0] = e->GetInterval().GetMin();
    edge.interval[1] = e->GetInterval().GetMax();
    edge.tolerance = e->GetTolerance();
    edge.degenerate = e->IsDegenerate();
    edge.slots = slotsOf(*e);
    // Kept apart from the type test below, so that a missing curve is accepted while a curve of
    // another kind fails the read.
    edge.hasCurve = e->GetCurve() != nullptr;
    if (edge.hasCurve) {
      const IwBSplineCurve* curve = bsplineOf(e->GetCurve());
      if (!curve || !edge.curve.read(*curve)) return why = "an edge curve is not a B-spline", false;
    }
    edgeIndex.emplace(e, uint32_t(edges.size()));
    edges.push_back(std::move(edge));
  }
  for (const IwFace* f : faceList) {
    const IwSurface* surface = f->GetSurface();
    // The kind test has to come before the static_cast below, which checks nothing itself.
    if (!surface || !surface->IsKindOf(IW_KIND_BSPLINE_SURFACE)) return why = "a face is not on a B-spline surface", false;
    Face face;
    if (!face.surface.read(*static_cast<const IwBSplineSurface*>(surface)))
      return why = "a face's surface has no valid record", false;
    const IwExtent2d& domain = f->GetDomain();
    face.domain[0] = domain.GetInterval(0).GetMin();
    face.domain[1] = domain.GetInterval(0).GetMax();
    face.domain[2] = domain.GetInterval(1).GetMin();
    face.domain[3] = domain.GetInterval(1).GetMax();
    face.tolerance = f->GetTolerance();
    face.reversed = f->GetFaceuse(0)->GetOrientation() == 2;
    face.slots = slotsOf(*f);
    IwTA<IwLoop*> loops;
    f->GetLoops(loops);
    for (const IwLoop* l : loops) {
      Loop loop;
      IwTA<IwEdgeuse*> uses;
      // Only loop use 0 is walked. What the other side holds of its own is reached through each
      // use's mate.
      l->GetLoopuse(0)->GetEdgeuses(uses);
      for (const IwEdgeuse* u : uses) {
        const auto edge = edgeIndex.find(u->GetEdge());
        if (edge == edgeIndex.end()) return why = "a loop uses a foreign edge", false;
        // Checked here because build refuses a use with any other orientation.
        if (u->GetOrientation() != 1 && u->GetOrientation() != 2)
          return why = "an edge use has no orientation", false;
        Use use;
        use.edge = edge->second;
        use.orientation = u->GetOrientation();
        // The own curve goes in before the mate's. With 6 curves held, a use with both gets uv 6
        // and mateUV 7; one with only a mate curve gets uv -1 and mateUV 6. A use without a mate
        // counts as having no mate curve.
        if (!readUV(u->GetOwnUVTrimCurve(), trimCurves, use.uv) ||
            !readUV(u->GetMate() ? u->GetMate()->GetOwnUVTrimCurve() : nullptr, trimCurves, use.mateUV))
          return why = "a trimming curve has no valid record", false;
        loop.uses.push_back(std::move(use));
      }
      face.loops.push_back(std::move(loop));
    }
    faces.push_back(std::move(face));
  }
  return true;
}

bool VxIwBrepRecords::build(VxIwBrepData& out) const {
  // Everything is assembled in this local b-rep, so each early return below leaves out as it was.
  VxIwBrepData fresh(tolerance);
  IwBrep& brep = *fresh.getIwBrep();
  IwContext& context = brep.GetContext();

  std::vector<IwVertex*> vertexList;
  vertexList.reserve(vertices.size());
  for (const Vertex& v : vertices) {
    IwVertex* vertex = brep.AddVertex(IwPoint3d(v.point[0], v.point[1], v.point[2]), v.tolerance);
    putSlots(v.slots, *vertex);
    // One entry per record in record order, so a record's index is also its index here.
    vertexList.push_back(vertex);
  }
  std::vector<IwEdge*> edgeList;
  edgeList.reserve(edges.size());
  for (const Edge& e : edges) {
    // The indices are unsigned, so the upper bound is the only one to test.
    if (e.start >= vertexList.size() || e.end >= vertexList.size()) return false;
    IwBSplineCurve* curve = nullptr;
    // The assignment inside the condition is intended: an edge with a recorded curve must get one,
    // while an edge without leaves curve null and passes that to AddEdge.
    if (e.hasCurve && !(curve = e.curve.make(context))) return false;
    IwEdge* edge = brep.AddEdge(curve, IwExtent1d(e.interval[0], e.interval[1]), vertexList[e.start],
                                vertexList[e.end], e.tolerance, e.degenerate);
    putSlots(e.slots, *edge);
    edgeList.push_back(edge);
  }
  for (const Face& f : faces) {
    IwBSplineSurface* surface = f.surface.make(context);
    if (!surface) return false;
    const IwExtent2d domain(IwExtent1d(f.domain[0], f.domain[1]), IwExtent1d(f.domain[2], f.domain[3]));
    IwFace* face = brep.AddFace(surface, domain, f.tolerance, f.reversed);
    putSlots(f.slots, *face);
    for (const Loop& l : f.loops) {
      IwTA<IwEdge*> loopEdges;
      IwTA<int32_t> orientations;
      IwTA<IwBSplineCurve*> uvCurves;
      // Curves made so far are freed with this guard when the loop cannot be built.
      std::vector<std::unique_ptr<IwBSplineCurve>> made;
      std::vector<std::unique_ptr<IwBSplineCurve>> mates;
      // Makes the curve at index and appends it to into. Null is appended for -1 too, so that made
      // and mates keep one entry per use and position k means the same use in both.
      const auto trim = [&](int32_t index, std::vector<std::unique_ptr<IwBSplineCurve>>& into) {
        if (index < 0) {
          into.emplace_back(nullptr);
          // -1 is the only negative index with a meaning; -2, for example, fails the build.
          return index == -1;
        }
        if (size_t(index) >= trimCurves.size()) return false;
        into.emplace_back(trimCurves[size_t(index)].make(context));
        return into.back() != nullptr;
      };
      for (const Use& u : l.uses) {
        if (u.edge >= edgeList.size() || (u.orientation != 1 && u.orientation != 2)) return false;
        if (!trim(u.uv, made) || !trim(u.mateUV, mates)) return false;
        loopEdges.Add(edgeList[u.edge]);
        orientations.Add(u.orientation);
      }
      // Tested before any curve is released from its guard and before the kit is asked for a loop.
      if (l.uses.empty()) return false;
      // From here the own curves are raw pointers in uvCurves, null where a use has none. The
      // mates' curves stay guarded until each is set below.
      for (auto& curve : made) uvCurves.Add(curve.release());
      if (brep.AddLoop(face, loopEdges, orientations, uvCurves) != IW_SUCCESS) return false;
      IwTA<IwLoop*> loops;
      face->GetLoops(loops);
      IwTA<IwEdgeuse*> uses;
      // The loop just added is taken as the last in the face's list, and its uses as standing in
      // the order they were passed, which is what pairs uses[k] with mates[k].
      loops[loops.GetSize() - 1]->GetLoopuse(0)->GetEdgeuses(uses);
      // A mate without a recorded curve is left alone.
      for (uint32_t k = 0; k < uses.GetSize(); ++k)
        if (mates[k]) uses[k]->GetMate()->SetUVTrimCurve(mates[k].release());
    }
  }
  // Radials are not in the records. They are linked once all faces are in, since an edge's uses
  // can belong to different faces.
  brep.LinkRadials();
  // The only change to out, made after the last step that can fail.
  out.swapData(fresh);
  return true;
}
