// Combining and cleaning b-reps: sewing, merges through the kit's boolean trees, manifold
// merges, two single-face b-reps joined into one surface, extended surfaces and simplified
// trimming curves.

#include "core/MatAff4f.h"
#include "geometry/Data/Geometry/VxIwBrepData.h"
#include "geometry/Data/Geometry/VxNLibStack.h"
#include "geometry/Data/Geometry/VxProgressBarMgr.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "platform/kit/IwBrep.h"
#include "platform/kit/IwMerge.h"
#include "platform/kit/NLibSurface.h"

#include <memory>
#include <unordered_set>

// Returns the kit's own status, or 1001 when no b-rep is held. The edit switch is on only while
// the kit sews, and it ends at 0 whatever its value was before the call.
int VxIwBrepData::sewFaces(float tolerance) {
  if (!m_brep) return 1001;
  m_brep->SetEditSwitch(1);
  const int status = m_brep->SewFaces(double(tolerance));
  m_brep->SetEditSwitch(0);
  return status;
}

// Unlike brepMerge, this hands the other b-rep straight to the held one: both matrices are
// ignored, and neither a boolean tree nor sewing follows.
int VxIwBrepData::dumbAndFastBrepMerge(const VxIwBrepData& other, const MatAff4f*, const MatAff4f*, int mergeType) {
  if (!m_brep || !other.m_brep) return 1001;
  return m_brep->MergeBrep(*other.m_brep, mergeType);
}

// Collects one b-rep per record, moves each by its matrix, combines them in one boolean tree and
// puts the sewn result into this record. Without takeOver the records are only copied from, so
// this record may be among them. With takeOver they are used up even when the boolean step fails.
int VxIwBrepData::brepMerge(const QsArray<VxIwBrepData*>& breps, const QsArray<MatAff4f*>& matrices, bool takeOver, int op) {
  if (breps.empty()) return 1000;
  // Everything is checked before anything is used up: the matrix list must cover the b-reps,
  // every record must hold a b-rep, and with takeOver this record must not be among them (it
  // would be destroyed before the result is put into it).
  if (!m_brep || matrices.size() < breps.size()) return 1001;
  for (const VxIwBrepData* record : breps)
    if (!record || !record->m_brep || (takeOver && record == this)) return 1001;
  // The caller hands its records over with takeOver: the list is emptied as they are used up.
  auto& records = const_cast<QsArray<VxIwBrepData*>&>(breps);
  IwTA<IwBrep*> list;
  for (int i = 0; i < records.size(); ++i) {
    IwBrep* brep = nullptr;
    if (takeOver) {
      // Swapping in null takes the b-rep out of its record, so that deleting the record on the
      // next line can't free it too.
      std::swap(brep, records[i]->m_brep);
      delete records[i];
      records[i] = nullptr;
    } else {
      brep = new (VxSolidaneGlobals::getIwContext()) IwBrep(*records[i]->m_brep);
    }
    // A null matrix leaves that b-rep where it is.
    if (matrices[i]) transform(*brep, *matrices[i]);
    list.Add(brep);
  }
  if (takeOver) records.clear();
  // The tree lists operands before their operation: a number from 0 up picks a b-rep from the
  // list, and a negative one stands for op. Three b-reps with op 3 give 0, 1, -4, 2, -4. The added
  // 1 keeps op 0 apart from operand 0, since it becomes -1.
  IwTA<int32_t> operations;
  operations.Add(0);
  for (int32_t j = 1; j < int32_t(list.GetSize()); ++j) {
    operations.Add(j);
    operations.Add(-(op + 1));
  }
  const int status = IwMerge::BooleanTrees(list, operations);
  // Success needs both status 1000 and exactly one b-rep left in the list; otherwise whatever the
  // list holds is freed below.
  if (status == 1000 && list.GetSize() == 1) {
    IwBrep* result = list[0];
    swapData(result);
    delete result;
    // The record already holds the merged b-rep here, so a 1001 that comes from sewing doesn't
    // bring the former one back.
    return sewFaces(float(m_brep->GetTolerance())) == 1000 ? 1000 : 1001;
  }
  for (IwBrep* brep : list) delete brep;
  return 1001;
}

// This record is the first operand. takeOver is false, so both inputs are copied before the result
// replaces this one. The last argument is ignored, as op is fixed at 3.
int VxIwBrepData::brepMerge(const VxIwBrepData& other, const MatAff4f* mine, const MatAff4f* others, int) {
  QsArray<VxIwBrepData*> list;
  list.push_back(this);
  list.push_back(const_cast<VxIwBrepData*>(&other));
  QsArray<MatAff4f*> matrices;
  matrices.push_back(const_cast<MatAff4f*>(mine));
  matrices.push_back(const_cast<MatAff4f*>(others));
  return brepMerge(list, matrices, false, 3);
}

// The merge has already replaced this record's b-rep when the manifold step runs, so a failure of
// that step leaves the merged b-rep in place. A null tolerance skips the tolerance change.
int VxIwBrepData::makeManifold(const QsArray<VxIwBrepData*>& breps, const QsArray<MatAff4f*>& matrices, bool flag,
                               double* tolerance) {
  if (brepMerge(breps, matrices, false, 3) != 1000) return 1001;
  if (tolerance) setToleranceForAll(*tolerance);
  return m_brep->MakeManifold(nullptr, flag ? 1 : 0);
}

bool VxIwBrepData::joinSurfaces(const VxIwBrepData& first, const VxIwBrepData& second, float, float, float, float,
                                int, int, int) {
  QsArray<VxIwBrepData> unused;
  return joinSurfaces(unused, first, second, 0.0f, 0.0f, 0.0f, 0.0f, 0, 0, 0);
}

bool VxIwBrepData::joinSurfaces(QsArray<VxIwBrepData>&, const VxIwBrepData& first, const VxIwBrepData& second,
                                float, float, float, float, int, int, int) {
  VxProgressBarMgr::start(4, true);
  IwBrep* breps[2] = {const_cast<IwBrep*>(first.m_brep), const_cast<IwBrep*>(second.m_brep)};
  int32_t former[2] = {0, 0};
  for (int k = 0; k < 2; ++k)
    if (breps[k]) {
      former[k] = breps[k]->GetEditSwitch();
      breps[k]->SetEditSwitch(1);
    }
  // There is no joining step: the b-reps are left as they were.
  VxProgressBarMgr::end();
  for (int k = 0; k < 2; ++k)
    if (breps[k]) breps[k]->SetEditSwitch(former[k]);
  return false;
}

// The faces are read from the other record and the result goes into this one. Faces that aren't on
// a B-spline surface, or that the kit can't extend, are left out without an error.
int VxIwBrepData::createExtendedSurfaces(const VxIwBrepData& other, float distance) {
  if (!m_brep || !other.m_brep) return 1001;
  IwContext& context = VxSolidaneGlobals::getIwContext();
  IwTA<IwFace*> faces;
  other.m_brep->GetFaces(faces);
  QsArray<IwBSplineSurface*> extended;
  for (const IwFace* face : faces) {
    const IwSurface* s = face->GetSurface();
    if (!s || !s->IsKindOf(IW_KIND_BSPLINE_SURFACE)) continue;
    IwBSplineSurface* grown = nullptr;
    if (static_cast<const IwBSplineSurface*>(s)->CreateExtendedSurface(context, double(distance), 3, grown) == 1000 &&
        grown)
      extended.push_back(grown);
  }
  return fillWithSeveralNURBS(extended, true, false, true, nullptr);
}

// Rebuilds each face from copies of its surface and edge curves, with extra knots removed from the
// curves, then replaces the held b-rep and sews it. A face whose surface is missing or can't be
// copied is left out.
void VxIwBrepData::simplify(float knotTolerance, float sewTolerance) {
  if (!m_brep) return;
  IwContext& context = VxSolidaneGlobals::getIwContext();
  IwBrep rebuilt(*m_brep);
  rebuilt.SetEditSwitch(1);
  {
    IwTA<IwFace*> all;
    rebuilt.GetFaces(all);
    rebuilt.RemoveFaces(all);
  }
  IwTA<IwFace*> faces;
  m_brep->GetFaces(faces);
  for (const IwFace* face : faces) {
    IwSurface* surface = nullptr;
    if (!face->GetSurface() || face->GetSurface()->Copy(context, surface) != 1000 || !surface) continue;
    // The sizes cut the flat curve and orientation lists into loops: an outer loop of four edges
    // and a hole of one give sizes 4 and 1 beside five curves.
    IwTA<uint32_t> loopSizes;
    IwTA<int32_t> orientations;
    IwTA<IwCurve*> curves;
    IwTA<IwLoopuse*> loopuses;
    face->GetUpwardLoopuses(loopuses);
    for (const IwLoopuse* loopuse : loopuses) {
      IwTA<IwEdgeuse*> uses;
      loopuse->GetEdgeuses(uses);
      for (const IwEdgeuse* use : uses) {
        orientations.Add(use->GetOrientation());
        // A use without a curve still adds a null entry, which keeps the curves and orientations
        // in step.
        IwCurve* copy = nullptr;
        const IwEdge* edge = use->GetEdge();
        if (edge && edge->GetCurve() && edge->GetCurve()->Copy(context, copy) == 1000 && copy &&
            copy->IsKindOf(IW_KIND_BSPLINE_CURVE))
          static_cast<IwBSplineCurve*>(copy)->RemoveExtraKnots(double(knotTolerance));
        curves.Add(copy);
      }
      if (uses.GetSize()) loopSizes.Add(uses.GetSize());
    }
    IwFace* made = nullptr;
    const IwTA<IwVector3d> vectors;
    rebuilt.MakeFaceWithCurves(rebuilt.GetInfiniteRegion(), loopSizes, &curves, nullptr, orientations, vectors, surface,
                               surface->GetNaturalUVDomain(), 1, made);
    for (IwCurve* c : curves) delete c;
  }
  copyData(&rebuilt);
  // Each face was built from its own curve copies, so neighbours have to be joined again here.
  sewFaces(sewTolerance);
}
