// Faces bounded by loops of curves on a surface: each curve in model space and in the surface's
// parameter space, the missing form lifted or projected and fitted.

#include "platform/kit/IwBrep.h"
#include "platform/kit/NLibEval.h"
#include "platform/kit/NLibFit.h"

#include <memory>
#include <vector>

// occ_surfaceLine.cpp
bool occ_projectOntoSurface(const surface& s, const std::vector<IwVector3d>& points, std::vector<IwVector2d>& uv);

namespace {

// The cubic on curve's knots, each span cut in four, fitted to values at samples of curve's
// parameters (ends kept), in context.
IwBSplineCurve* faceCurveFit(IwContext& context, const IwBSplineCurve& along, const std::vector<double>& params,
                             const std::vector<double>& values) {
  // The record's m is the index of the last knot, so the vector holds m + 1 values.
  std::vector<double> U(along.GetGwNurbPointer()->knt->U,
                        along.GetGwNurbPointer()->knt->U + along.GetGwNurbPointer()->knt->m + 1);
  std::vector<double> distinct;
  std::vector<int> mults;
  nlib_distinctKnots(U.data(), int32_t(U.size()) - 1, distinct, mults);
  std::vector<double> fine;
  // Distinct knots 0 and 1 give 0, 0.25, 0.5 and 0.75. The end of the last span is added after the
  // loop.
  for (size_t i = 0; i + 1 < distinct.size(); ++i)
    for (int k = 0; k < 4; ++k) fine.push_back(distinct[i] + (distinct[i + 1] - distinct[i]) * k / 4);
  fine.push_back(distinct.back());
  const std::vector<double> knots = nlib_clampedKnots(fine, {}, 3);
  std::vector<double> control;
  // Values and control points are flat x, y, z triples, so a UV fit also passes three numbers per
  // sample.
  if (!nlib_fitSpline(knots, 3, 3, params, values, true, control)) return nullptr;
  IwTA<IwVector3d> points;
  for (size_t i = 0; i < control.size(); i += 3) points.Add(IwVector3d(control[i], control[i + 1], control[i + 2]));
  IwTA<double> kv;
  IwTA<uint32_t> km;
  nlib_canonicalKnots(knots, kv, km);
  IwBSplineCurve* out = nullptr;
  if (IwBSplineCurve::CreateCanonical(context, 3, 3, points, 5, km, kv, 1, nullptr, nullptr, out) != IW_SUCCESS)
    return nullptr;
  return out;
}

// The parameters the fits sample a curve at: every span of its own knots cut in 24.
std::vector<double> faceCurveSamples(const IwBSplineCurve& c) {
  // With 24 steps per original span and four fitted spans in each, there are about six samples to
  // a fitted span, more than the cubic needs.
  const curve* record = c.GetGwNurbPointer();
  return nlib_spanSamples(std::vector<double>(record->knt->U, record->knt->U + record->knt->m + 1), record->p, 24);
}

}  // namespace

// The curves of all loops come in one list, divided by loopSizes: sizes 4 and 1 need five curves
// and five orientations. If both forms are supplied, the model-space curves are used and the UV
// ones ignored. A failure before AddFace leaves the b-rep unchanged.
IwStatus IwBrep::MakeFaceWithCurves(IwRegion*, const IwTA<uint32_t>& loopSizes, const IwTA<IwCurve*>* xyzCurves,
                                    const IwTA<IwCurve*>* uvCurves, const IwTA<int32_t>& orientations,
                                    const IwTA<IwVector3d>&, IwSurface* surface, const IwExtent2d& domain,
                                    int32_t faceOrientation, IwFace*& face) {
  // The surface is owned from here on, so every early return deletes it and the caller must not
  // use it after such a failure.
  std::unique_ptr<IwSurface> owned(surface);
  const IwTA<IwCurve*>* given = xyzCurves ? xyzCurves : uvCurves;
  if (!surface || !surface->IsKindOf(IW_KIND_BSPLINE_SURFACE) || !given) return IW_FAILURE;
  const auto* record = static_cast<const IwBSplineSurface*>(surface)->GetGwNurbPointer();
  uint32_t total = 0;
  for (uint32_t size : loopSizes) total += size;
  if (total == 0 || total != given->GetSize() || orientations.GetSize() != total || !record) return IW_FAILURE;
  // Both forms of every curve, before anything is added.
  std::vector<std::unique_ptr<IwBSplineCurve>> models(total), uvs(total);
  for (uint32_t k = 0; k < total; ++k) {
    const IwCurve* c = (*given)[k];
    if (!c || !c->IsKindOf(IW_KIND_BSPLINE_CURVE)) return IW_FAILURE;
    const auto& bspline = *static_cast<const IwBSplineCurve*>(c);
    IwCurve* copy = nullptr;
    if (bspline.Copy(*m_context, copy) != IW_SUCCESS) return IW_FAILURE;
    std::unique_ptr<IwBSplineCurve> own(static_cast<IwBSplineCurve*>(copy));
    const std::vector<double> params = faceCurveSamples(bspline);
    std::vector<double> values;
    if (xyzCurves) {
      std::vector<IwVector3d> points(params.size());
      for (size_t i = 0; i < params.size(); ++i) bspline.EvaluatePoint(params[i], points[i]);
      std::vector<IwVector2d> projected;
      if (!occ_projectOntoSurface(*record, points, projected)) return IW_FAILURE;
      for (const IwVector2d& q : projected) values.insert(values.end(), {q.x(), q.y(), 0.0});
      // The fit keeps the parameters of the given curve, so both forms reach corresponding points
      // at the same t. EvaluateBinormal depends on this.
      uvs[k].reset(faceCurveFit(*m_context, bspline, params, values));
      models[k] = std::move(own);
    } else {
      for (double t : params) {
        IwVector3d q, p;
        bspline.EvaluatePoint(t, q);
        surface->EvaluatePoint(IwVector2d(q.x(), q.y()), p);
        values.insert(values.end(), {p.x(), p.y(), p.z()});
      }
      models[k].reset(faceCurveFit(*m_context, bspline, params, values));
      uvs[k] = std::move(own);
    }
    // A failed fit shows up here as a null pointer.
    if (!models[k] || !uvs[k]) return IW_FAILURE;
  }
  // Ownership of the surface passes to the face. From this point a failure is only reported in the
  // status: the face and whatever was added to it remain.
  face = AddFace(owned.release(), domain, m_tolerance, faceOrientation == 2);
  uint32_t first = 0;
  IwStatus status = IW_SUCCESS;
  for (uint32_t size : loopSizes) {
    if (size == 0) continue;
    // The vertex where use k starts; consecutive uses share it.
    std::vector<IwVertex*> starts(size);
    for (uint32_t k = 0; k < size; ++k) {
      const IwBSplineCurve& c = *models[first + k];
      const IwExtent1d interval = c.GetNaturalInterval();
      IwVector3d p;
      // A use of orientation 2 runs against its curve, so it starts at the curve's upper end. The
      // ends of neighbouring curves are not compared, so the caller has to supply curves that
      // meet.
      c.EvaluatePoint(orientations[first + k] == 2 ? interval.GetMax() : interval.GetMin(), p);
      starts[k] = AddVertex(p, m_tolerance);
    }
    IwTA<IwEdge*> edges;
    IwTA<int32_t> senses;
    IwTA<IwBSplineCurve*> loopUVs;
    for (uint32_t k = 0; k < size; ++k) {
      const bool along = orientations[first + k] != 2;
      IwVertex* useStart = starts[k];
      IwVertex* useEnd = starts[(k + 1) % size];
      IwBSplineCurve* c = models[first + k].release();
      // The edge runs with its curve, so a reversed use swaps the vertices. In a loop of three, a
      // reversed use 2 goes from starts[2] to starts[0], while its edge goes from starts[0] to
      // starts[2]. A loop of one curve gets the same vertex at both ends.
      edges.Add(AddEdge(c, c->GetNaturalInterval(), along ? useStart : useEnd, along ? useEnd : useStart, m_tolerance,
                        false));
      senses.Add(along ? 1 : 2);
      // Both forms were fitted at the same parameters: the UV curve runs like its edge.
      loopUVs.Add(uvs[first + k].release());
    }
    if (AddLoop(face, edges, senses, loopUVs) != IW_SUCCESS) status = IW_FAILURE;
    first += size;
  }
  // Linking waits until all loops are in, because it needs the complete list of uses of each edge.
  LinkRadials();
  return status;
}
