/*
 * Rounds the flagged edges of a b-rep with the IwBrep kit. The setters store the control b-rep,
 * the flags and a start and end radius per edge; buildFilletSurface then copies the control, runs
 * FilletSolid on the copy and swaps the result into the output. Flags, radii and m_errorEdges go
 * by an edge's place in the list from GetEdges, so control and copy must list their edges in the
 * same order. setControl has to precede setPointRadii, which derives the edge radii from the
 * control's vertices. FilletSolid asks my_get_fillet_edgeuse for the side on which to round each
 * edge.
 */
#include "geometry/Operation/Fillets/VxFilletSurfaceAlgo.h"

#include "core/LUDecomp.h"
#include "geometry/Data/Geometry/VxIwBrepData.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "platform/kit/IwBrep.h"
#include "platform/kit/IwFilletExecutive.h"
#include "platform/kit/IwOs.h"

#include <cmath>
#include <memory>

namespace {

// cos 88 degrees: binormal and normal of the two sides further from parallel than this mean the
// faces meet without a crease.
const double kCreaseCosine = std::cos(88.0 * 3.14159265358979323846 / 180.0);

struct SideFrame {
  IwPoint3d point;
  IwVector3d binormal, normal;
};

// Evaluates one side of an edge at parameter t, on the edge itself for a step of 0 or at a point
// stepped off it for a positive step. Both directions are made unit length so that their dot
// products are cosines.
SideFrame filletSideFrame(const IwEdgeuse* use, double t, double step) {
  SideFrame frame;
  const IwStatus status = step > 0.0
                              ? use->EvaluateBinormalStepOff(t, step, frame.point, frame.binormal, &frame.normal)
                              : use->EvaluateBinormal(t, 0, frame.point, frame.binormal, &frame.normal);
  if (status != IW_SUCCESS) iwos_ErrorMessage(status, "my_get_fillet_edgeuse", __LINE__, nullptr);
  frame.binormal.Unitize();
  frame.normal.Unitize();
  return frame;
}

bool filletInList(const IwTA<IwVertex*>& vertices, IwVertex* v) {
  uint32_t at = 0;
  return v && vertices.FindElement(v, at);
}

}  // namespace

// Finds the edge use on whose side the fillet is built, or null if the edge is lamina, lacks a
// suitable use or has no crease. When both sides lie in the same region the shells cannot tell
// them apart, so the geometry beside the edge decides.
IwEdgeuse* my_get_fillet_edgeuse(IwEdge* edge) {
  if (!edge || edge->IsLamina()) return nullptr;
  IwEdgeuse* e = edge->GetEdgeuse();
  if (!e) return nullptr;
  IwEdgeuse* m = e->GetMate();
  const IwShell* se = e->GetShell();
  const IwShell* sm = m ? m->GetShell() : nullptr;
  const bool stepOff = se && sm && se->GetRegion() == sm->GetRegion();
  if (stepOff) {
    if (e->GetOrientation() == 2) e = e->GetMate();
    if (!e) return nullptr;
  } else {
    // The kit keeps one shell per side that bounds the solid; a use outside every shell looks
    // at the other side, so its mate is taken instead.
    auto outside = [](const IwEdgeuse* use) { return !use || !use->GetShell(); };
    if (outside(e)) e = e->GetMate();
    if (e && e->GetOrientation() == 2) e = e->GetRadial();
    // Tested again because the step to the mate or the radial use may itself have landed outside a
    // shell.
    if (outside(e) || e->GetOrientation() == 2) return nullptr;
  }
  IwEdgeuse* f = e->GetRadial();
  if (!f) return nullptr;
  const IwExtent1d& interval = edge->GetInterval();
  const double t = interval.GetMin() + 0.34 * (interval.GetMax() - interval.GetMin());
  const SideFrame fe = filletSideFrame(e, t, 0.0);
  const SideFrame ff = filletSideFrame(f, t, 0.0);
  // For faces bent by 1 degree these products are about 0.017, below the limit of about 0.035, so
  // the edge counts as smooth; at a right angle they are about 1.
  if (std::fabs(fe.normal.Dot(ff.binormal)) < kCreaseCosine || std::fabs(fe.binormal.Dot(ff.normal)) < kCreaseCosine)
    return nullptr;
  if (!stepOff) return e;
  const SideFrame se2 = filletSideFrame(e, t, 0.001);
  const SideFrame sf2 = filletSideFrame(f, t, 0.001);
  IwVector3d d = sf2.point - se2.point;
  d.Unitize();
  // Each stepped-off point lies behind the other face's normal, so the faces fall away from the
  // side these normals point to, and a use from the other side is returned.
  if (d.Dot(fe.normal) < 0.0 && (-d).Dot(ff.normal) < 0.0) {
    IwEdgeuse* mate = e->GetMate();
    if (mate && mate->GetOrientation() == 2 && mate->GetRadial()) return mate->GetRadial();
    return mate ? mate : e;
  }
  return e;
}

VxFilletSurfaceAlgo::~VxFilletSurfaceAlgo() { LUDecomp::trashRESNUM(); }

// Keeps only the pointer, so the record must outlive the calls that read it. Null is accepted here
// and turned down in buildFilletSurface.
bool VxFilletSurfaceAlgo::setControl(const VxIwBrepData* brep) {
  m_brepData = brep;
  return true;
}

void VxFilletSurfaceAlgo::setFlags(const QsBoolArray& pointFlags, const QsBoolArray& edgeFlags) {
  m_edgeFlags = edgeFlags;
  m_pointFlags = pointFlags;
}

void VxFilletSurfaceAlgo::setEdgeRadii(const QsArray<float>& startRadii, const QsArray<float>& endRadii) {
  m_edgeStartRadii = startRadii;
  m_edgeEndRadii = endRadii;
}

void VxFilletSurfaceAlgo::setEdgeRadii(const QsArray<float>& radii) { setEdgeRadii(radii, radii); }

void VxFilletSurfaceAlgo::setEdgeRadii(const QsArray<Vector2f>& radii) {
  m_edgeStartRadii.clear();
  m_edgeEndRadii.clear();
  m_edgeStartRadii.resize(radii.size());
  m_edgeEndRadii.resize(radii.size());
  for (int i = 0; i < radii.size(); ++i) {
    m_edgeStartRadii[i] = radii[i].x();
    m_edgeEndRadii[i] = radii[i].y();
  }
}

// Turns radii per vertex into start and end radii per edge. With radii 2 and -1 at its ends an
// edge gets 2 and 0, since -1 counts as no radius. Without a control b-rep only the point radii
// are stored.
void VxFilletSurfaceAlgo::setPointRadii(const QsArray<float>& radii) {
  m_pointRadii = radii;
  const IwBrep* brep = m_brepData ? m_brepData->getIwBrep() : nullptr;
  if (!brep) return;
  IwTA<IwEdge*> edges;
  IwTA<IwVertex*> vertices;
  brep->GetEdges(edges);
  brep->GetVertices(vertices);
  m_edgeStartRadii.clear();
  m_edgeEndRadii.clear();
  m_edgeStartRadii.resize(edges.GetSize(), 0.0f);
  m_edgeEndRadii.resize(edges.GetSize(), 0.0f);
  // Each vertex is tagged with its list place for the look-up, then gets its own tag back.
  QsArray<uint32_t> saved(vertices.GetSize());
  for (uint32_t i = 0; i < vertices.GetSize(); ++i) {
    saved[i] = vertices[i]->GetUserIndex1();
    vertices[i]->SetUserIndex1(i);
  }
  auto radiusOf = [&](const IwVertex* v) -> float {
    // The tag is a list place only for vertices tagged above, so membership is checked before it
    // is read.
    if (!v || !filletInList(vertices, const_cast<IwVertex*>(v))) return 0.0f;
    const uint32_t at = v->GetUserIndex1();
    const float r = at < radii.usize() ? radii[at] : 0.0f;
    return r == -1.0f ? 0.0f : r;
  };
  for (uint32_t i = 0; i < edges.GetSize(); ++i) {
    const IwVertex* start = edges[i]->GetStartVertex();
    m_edgeStartRadii[i] = radiusOf(start);
    m_edgeEndRadii[i] = radiusOf(edges[i]->GetOtherVertex(start));
  }
  for (uint32_t i = 0; i < vertices.GetSize(); ++i) vertices[i]->SetUserIndex1(saved[i]);
}

bool VxFilletSurfaceAlgo::buildFilletSurface(VxIwBrepData& out) {
  const IwBrep* control = m_brepData ? m_brepData->getIwBrep() : nullptr;
  if (!control) return false;
  IwBrep* copy = new (VxSolidaneGlobals::getIwContext()) IwBrep(*control);
  if (!FilletSolid(copy)) {
    m_errorId = getSMLibErrorID();
    delete copy;
    return false;
  }
  // The rounded copy is handed over whole; the record's former b-rep goes with the copy.
  out.swapData(copy);
  delete copy;
  return true;
}

bool VxFilletSurfaceAlgo::FilletSolid(IwBrep* brep) {
  IwContext& context = VxSolidaneGlobals::getIwContext();
  // One generator is lent to all solvers by raw pointer. Being declared before the executive, it
  // is destroyed after it.
  std::unique_ptr<IwCrossSectionFSG> generator;
  if (m_range == 0) {
    generator = std::make_unique<IwLinearCrossSectionFSG>();
  } else if (m_range == 3) {
    generator = std::make_unique<IwEiffelTowerCrossSectionFSG>();
  } else {
    generator = std::make_unique<IwCircularCrossSectionFSG>(m_range == 2, 0.05);
  }
  IwTA<IwEdge*> edges;
  IwTA<IwVertex*> vertices;
  brep->GetEdges(edges);
  brep->GetVertices(vertices);
  m_tolerance = static_cast<float>(brep->GetTolerance());
  IwFilletExecutive executive(context, brep);
  const int numEdges = static_cast<int>(edges.GetSize());
  for (int i = m_edgeFlags.findFirst(true, 0); i >= 0 && i < numEdges; i = m_edgeFlags.findFirst(true, i + 1)) {
    IwEdge* edge = edges[i];
    // An edge that cannot be rounded is recorded and passed over while the others go on, so a true
    // result can still come with entries in m_errorEdges.
    if (!edge || !edge->IsManifold() || !filletInList(vertices, edge->GetStartVertex()) ||
        !filletInList(vertices, edge->GetOtherVertex(edge->GetStartVertex()))) {
      m_errorEdges.push_back(i);
      continue;
    }
    IwEdgeuse* use = my_get_fillet_edgeuse(edge);
    if (!use) {
      if (!edge->IsLamina()) m_errorEdges.push_back(i);
      continue;
    }
    const float r0 = i < m_edgeStartRadii.size() ? m_edgeStartRadii[i] : 0.0f;
    const float r1 = i < m_edgeEndRadii.size() ? m_edgeEndRadii[i] : 0.0f;
    // Only an edge with both radii near zero stays sharp, and that is no error. Radii 0 and 2 go
    // on, and type 1 then rounds with their mean, 1.
    if (std::fabs(r0) <= 0.0001f && std::fabs(r1) <= 0.0001f) continue;
    IwFilletSolver* solver = nullptr;
    const double tol = m_tolerance, a1 = m_angleTolerance1, a2 = m_angleTolerance2;
    switch (m_filletType) {
      case 1:
        solver = new IwConstantRadiusFS(context, tol, a1, a2, use, (r0 + r1) / 2.0);
        break;
      case 2:
        if (r0 == r1)
          solver = new IwConstantRadiusFS(context, tol, a1, a2, use, r0);
        else
          solver = new IwVariableRadiusFS(context, tol, a1, a2, use, 1.0, IwLinearFilletLaw(r0, r1), 0);
        break;
      case 3:
        solver = new IwConstantDistanceFS(context, tol, a1, a2, use, (r0 + r1) / 2.0);
        break;
      default:
        // No solver for this type: the edge cannot be rounded.
        break;
    }
    if (!solver) {
      m_errorEdges.push_back(i);
      continue;
    }
    solver->SetCrossSectionGenerator(generator.get());
    if (executive.LoadFilletSolver(solver) != IW_SUCCESS) m_errorEdges.push_back(i);
  }
  IwFilletErrorInfo error;
  // The corners come first, and the filleting runs only if they succeed. On failure the caller
  // discards this b-rep, which is its own copy.
  if (executive.CreateFilletCorners(error) != IW_SUCCESS || executive.DoFilleting(error) != IW_SUCCESS) return false;
  brep->ShrinkGeometry();
  return true;
}
