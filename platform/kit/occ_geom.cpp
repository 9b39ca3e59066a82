/*
 * Turns B-spline curve records into Geom_BSplineCurve, runs OpenCASCADE's curve algorithms on them
 * and turns the results into new records from the caller's pool. An OccCurve carries the converted
 * geometry and the rational flag from one call to the next. The edits work on a copy of that
 * geometry, so one OccCurve can serve several calls and must be released with occ_freeCurve. Knot
 * removal takes a record instead and manages its own OccCurve. A Standard_Failure is reported
 * under the function's name and becomes null or false, while other standard exceptions give the
 * same answer without a report.
 */
#include "platform/kit/occ_geom.h"

#include "platform/kit/IwOs.h"
#include "platform/kit/NLibEval.h"

#include <BSplCLib.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomAbs_Shape.hxx>
#include <GeomConvert_ApproxCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>

#include <algorithm>
#include <exception>
#include <cstring>
#include <type_traits>
#include <vector>

struct OccCurve {
  Handle(Geom_BSplineCurve) geometry;
  // Taken from the record, not asked of the geometry: OpenCASCADE may treat a curve with equal
  // weights as polynomial, and the result should keep the control point form of its source.
  bool rational = false;
};

// The distinct values and multiplicities of a full knot vector, counted first so that the arrays
// are sized once (also used by occ_topo.cpp).
void occ_knotsOf(const knotvector& k, TColStd_Array1OfReal& values, TColStd_Array1OfInteger& mults) {
  // m is the index of the last knot. For U = 0 0 0 0.5 1 1 1, m is 6 and the count is 3, which
  // gives the values 0, 0.5, 1 with multiplicities 3, 1, 3.
  int count = k.m >= 0 ? 1 : 0;
  for (int32_t i = 1; i <= k.m; ++i)
    if (k.U[i] != k.U[i - 1]) ++count;
  values.Resize(1, count, Standard_False);
  mults.Resize(1, count, Standard_False);
  int n = 0;
  for (int32_t i = 0; i <= k.m; ++i) {
    // The comparison is exact, as in the counting loop, so n cannot run past the arrays. Testing n
    // first keeps the first knot from reading values(0), which does not exist.
    if (n > 0 && k.U[i] == values(n)) {
      ++mults(n);
    } else {
      ++n;
      values(n) = k.U[i];
      mults(n) = 1;
    }
  }
}

// Records to OpenCASCADE curves and back; the way back is also used by occ_topo.cpp, which
// declares it itself (no kit header may name an OpenCASCADE type).
Handle(Geom_BSplineCurve) occ_toGeomCurve(const curve& c) {
  const int32_t n = c.pol->n;
  TColStd_Array1OfReal knots;
  TColStd_Array1OfInteger mults;
  occ_knotsOf(*c.knt, knots, mults);
  TColgp_Array1OfPnt poles(1, n + 1);
  TColStd_Array1OfReal weights(1, n + 1);
  for (int32_t i = 0; i <= n; ++i) {
    const cpoint& P = c.pol->Pw[i];
    // Records store homogeneous points, while OpenCASCADE takes plain poles with separate weights:
    // (2, 4, 0) with w = 2 becomes the pole (1, 2, 0) of weight 2. A point marked NLIB_NONRATIONAL
    // is already plain and counts as weight 1.
    const double w = P.w == NLIB_NONRATIONAL ? 1.0 : P.w;
    poles(i + 1).SetCoord(P.x / w, P.y / w, P.z / w);
    weights(i + 1) = w;
  }
  if (nlib_isRational(&c)) return new Geom_BSplineCurve(poles, weights, knots, mults, c.p);
  return new Geom_BSplineCurve(poles, knots, mults, c.p);
}

namespace {

// The kit record of an OpenCASCADE B-spline curve, in space or on a surface (z 0).
template <class Spline>
curve* kitRecordOf(const Spline& g, bool rational, const IwMemPool* pool) {
  const int n = g.NbPoles() - 1, p = g.Degree();
  TColStd_Array1OfReal sequence(1, g.NbPoles() + p + 1);
  g.KnotSequence(sequence);
  // The record is sized by highest indices, not counts: four poles of degree 3 give n = 3 and a
  // last knot index of 7, for eight knots.
  curve* c = nlib_newCurve(n, short(p), n + p + 1, pool);
  if (!c) return nullptr;
  for (int i = 0; i <= n + p + 1; ++i) c->knt->U[i] = sequence(i + 1);
  for (int i = 0; i <= n; ++i) {
    const auto& P = g.Pole(i + 1);
    double z = 0.0;
    // Decided at compile time because the poles of a Geom2d curve have no Z() to call.
    if constexpr (std::is_same_v<Spline, Geom_BSplineCurve>) z = P.Z();
    cpoint& Q = c->pol->Pw[i];
    if (rational) {
      const double w = g.Weight(i + 1);
      // Multiplying by the weight undoes the division in occ_toGeomCurve.
      Q = {P.X() * w, P.Y() * w, z * w, w};
    } else {
      Q = {P.X(), P.Y(), z, NLIB_NONRATIONAL};
    }
  }
  if (!nlib_isValidCurve(c)) {
    iwos_Free(c);
    return nullptr;
  }
  return c;
}

}  // namespace

curve* occ_fromGeomCurve(const Handle(Geom_BSplineCurve)& g, bool rational, const IwMemPool* pool) {
  return kitRecordOf(*g, rational, pool);
}

curve* occ_fromGeomCurve(const Handle(Geom2d_BSplineCurve)& g, bool rational, const IwMemPool* pool) {
  return kitRecordOf(*g, rational, pool);
}

namespace {

// OpenCASCADE's refusals go to the kit's error report; the caller answers 1001.
void report(const char* operation, const char* message) {
  iwos_ErrorMessage(1001, operation, 0, message);
}

// OpenCASCADE edits a curve in place, and a const OccCurve does not protect what its handle points
// to. Copy() returns the general geometry type, hence the downcast.
Handle(Geom_BSplineCurve) copyOf(const OccCurve* geometry) {
  return Handle(Geom_BSplineCurve)::DownCast(geometry->geometry->Copy());
}

}  // namespace

OccCurve* occ_makeCurve(const curve* record) {
  if (!nlib_isValidCurve(record)) return nullptr;
  try {
    auto* result = new OccCurve;
    result->rational = nlib_isRational(record);
    try {
      result->geometry = occ_toGeomCurve(*record);
    } catch (const Standard_Failure& failure) {
      report("occ_makeCurve", failure.GetMessageString());
      delete result;
      return nullptr;
    }
    return result;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void occ_freeCurve(OccCurve* geometry) { delete geometry; }

curve* occ_curveSegment(const OccCurve* geometry, double t0, double t1, const IwMemPool* pool) {
  // Written as a negation so that a NaN parameter is refused along with an empty or reversed
  // range.
  if (!geometry || !(t0 < t1)) return nullptr;
  try {
    Handle(Geom_BSplineCurve) g = copyOf(geometry);
    g->Segment(t0, t1);
    return occ_fromGeomCurve(g, geometry->rational, pool);
  } catch (const Standard_Failure& failure) {
    report("occ_curveSegment", failure.GetMessageString());
    return nullptr;
  } catch (const std::exception&) {
    return nullptr;
  }
}

curve* occ_curveInsertKnots(const OccCurve* geometry, const double* values,
                            const int* multiplicities, int count, const IwMemPool* pool) {
  if (!geometry || count < 1) return nullptr;
  try {
    Handle(Geom_BSplineCurve) g = copyOf(geometry);
    TColStd_Array1OfReal knots(1, count);
    TColStd_Array1OfInteger mults(1, count);
    for (int i = 0; i < count; ++i) {
      knots(i + 1) = values[i];
      // The last argument of InsertKnots makes these add to the multiplicity a knot already has: a
      // knot present once and given 2 here ends up with 3.
      mults(i + 1) = multiplicities[i];
    }
    // Knots are not merged with neighbours closer than OpenCASCADE's default epsilon: the
    // values were checked against the knot vector already.
    g->InsertKnots(knots, mults, 0.0, true);
    return occ_fromGeomCurve(g, geometry->rational, pool);
  } catch (const Standard_Failure& failure) {
    report("occ_curveInsertKnots", failure.GetMessageString());
    return nullptr;
  } catch (const std::exception&) {
    return nullptr;
  }
}

curve* occ_curveIncreaseDegree(const OccCurve* geometry, int degree, const IwMemPool* pool) {
  if (!geometry || degree > NLIB_MAX_DEGREE) return nullptr;
  try {
    Handle(Geom_BSplineCurve) g = copyOf(geometry);
    g->IncreaseDegree(degree);
    return occ_fromGeomCurve(g, geometry->rational, pool);
  } catch (const Standard_Failure& failure) {
    report("occ_curveIncreaseDegree", failure.GetMessageString());
    return nullptr;
  } catch (const std::exception&) {
    return nullptr;
  }
}

curve* occ_curveApproximate(const OccCurve* geometry, int maxDegree, int maxSegments, double tol,
                            const IwMemPool* pool) {
  if (!geometry || maxDegree < 1 || maxSegments < 1) return nullptr;
  try {
    // Joining spans with matching derivatives at both ends takes 2 conditions for C0, 4 for C1 and
    // 6 for C2, which need degrees 1, 3 and 5. A maxDegree of 4 therefore still gets C1.
    const GeomAbs_Shape continuity =
        maxDegree >= 5 ? GeomAbs_C2 : maxDegree >= 3 ? GeomAbs_C1 : GeomAbs_C0;
    GeomConvert_ApproxCurve approximation(geometry->geometry, tol, continuity, maxSegments,
                                          maxDegree);
    if (!approximation.HasResult()) return nullptr;
    Handle(Geom_BSplineCurve) g = approximation.Curve();
    // Raising the degree leaves the shape as it is, so callers can count on a result of exactly
    // maxDegree.
    if (g->Degree() < maxDegree) g->IncreaseDegree(maxDegree);
    return occ_fromGeomCurve(g, false, pool);
  } catch (const Standard_Failure& failure) {
    report("occ_curveApproximate", failure.GetMessageString());
    return nullptr;
  } catch (const std::exception&) {
    return nullptr;
  }
}

curve* occ_curveRemoveKnots(const curve* record, double tol, const IwMemPool* pool) {
  OccCurve* geometry = occ_makeCurve(record);
  if (!geometry) return nullptr;
  curve* result = nullptr;
  try {
    Handle(Geom_BSplineCurve) g = copyOf(geometry);
    bool removed = true;
    // Each accepted removal restarts the scan, since the knot indices shift when a knot
    // disappears. The loop ends because every pass that continues it has lowered the total
    // multiplicity by one.
    while (removed) {
      removed = false;
      // The first and last knots are skipped, so the ends stay clamped. A curve with no interior
      // knots passes straight through to the final conversion.
      for (int index = 2; index < g->NbKnots(); ++index) {
        Handle(Geom_BSplineCurve) trial = Handle(Geom_BSplineCurve)::DownCast(g->Copy());
        // The second argument is the multiplicity to keep: 3 becomes 2, and 1 becomes 0, which
        // drops the knot. Working on a trial copy leaves g untouched when the removal is refused
        // or later rejected.
        if (!trial->RemoveKnot(index, trial->Multiplicity(index) - 1, tol)) continue;
        curve* candidate = occ_fromGeomCurve(trial, geometry->rational, pool);
        // Each removal is measured against the original curve, so that the moves do not add
        // up beyond tol.
        const bool within = candidate && nlib_curveDeviation(*record, *candidate) <= tol;
        if (candidate) iwos_Free(candidate);
        if (!within) continue;
        g = trial;
        removed = true;
        break;
      }
    }
    result = occ_fromGeomCurve(g, geometry->rational, pool);
  } catch (const Standard_Failure& failure) {
    report("occ_curveRemoveKnots", failure.GetMessageString());
    result = nullptr;
  } catch (const std::exception&) {
    result = nullptr;
  }
  // The handlers above set result and do not return, so the temporary geometry is released on
  // failure as well.
  occ_freeCurve(geometry);
  return result;
}

bool occ_curveTangentialDeflection(const OccCurve* geometry, double t0, double t1, double angle,
                                   double chord, int minPoints, double minLength,
                                   std::vector<double>& parameters) {
  parameters.clear();
  if (!geometry || !(t0 < t1)) return false;
  try {
    const GeomAdaptor_Curve adaptor(geometry->geometry, t0, t1);
    // At least two points are asked for whatever minPoints says, because both ends of the range
    // belong to the answer.
    const GCPnts_TangentialDeflection points(adaptor, t0, t1, angle, chord, std::max(minPoints, 2),
                                             1.0e-9, minLength);
    for (int i = 1; i <= points.NbPoints(); ++i) parameters.push_back(points.Parameter(i));
    return parameters.size() >= 2;
  } catch (const Standard_Failure& failure) {
    report("occ_curveTangentialDeflection", failure.GetMessageString());
  } catch (const std::exception&) {
  }
  // Reached only after an exception, which may have left part of the list filled.
  parameters.clear();
  return false;
}
