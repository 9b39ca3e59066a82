// Face-set booleans over the kit's polygon merge: per code the order of the operands, the kit
// operation and its switches, on fresh copies of the operands' b-reps, and what the kit returns
// turned into meshes or pieces.

#include <memory>

#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxPolylineSetData.h"
#include "geometry/Data/Geometry/VxSMLibDataConvertor.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "geometry/Operation/Boolean/VxAlgoResult.h"
#include "geometry/Operation/Boolean/IwPolyMerge2.h"
#include "geometry/Operation/Boolean/VxBooleanOpsAlgo.h"
#include "geometry/Operation/Boolean/VxSideBySide.h"
#include "platform/kit/IwOs.h"
#include "platform/kit/IwPolyBrep.h"
#include "platform/kit/IwPolyBrepData.h"
#include "platform/kit/IwPolyBrepImage.h"
#include "platform/kit/IwPolyMerge.h"

namespace {

// The merge's angle tolerance: 20 degrees in radians.
constexpr double kMergeAngle = 0.3490658503988659;

// How a mesh code runs the kit: B given first, the cookie cutter on, the kit's operation (0
// union, 1 intersection, 2 first minus second, 5 pieces).
struct MergePlan {
  bool bFirst;
  bool cookieCutter;
  int32_t operation;
};

bool planFor(int op, MergePlan& plan) {
  switch (op) {
    case VxBooleanOpsAlgo::V2_SUB_V1: plan = {true, false, 2}; return true;
    case VxBooleanOpsAlgo::V1_OR_V2: plan = {false, false, 0}; return true;
    case VxBooleanOpsAlgo::V1_AND_V2: plan = {false, false, 1}; return true;
    case VxBooleanOpsAlgo::V1_SUB_V2: plan = {false, false, 2}; return true;
    case VxBooleanOpsAlgo::S1_AND_V2: plan = {false, true, 1}; return true;
    case VxBooleanOpsAlgo::S2_AND_V1: plan = {true, true, 1}; return true;
    case VxBooleanOpsAlgo::S1_SUB_V2: plan = {false, true, 2}; return true;
    case VxBooleanOpsAlgo::S2_SUB_V1: plan = {true, true, 2}; return true;
    case VxBooleanOpsAlgo::S1_OR_S2:
    case VxBooleanOpsAlgo::SEP_S1:
    case VxBooleanOpsAlgo::SEP_S2: plan = {false, false, 5}; return true;
    default: return false;
  }
}

void deliverEmptyMesh(VxAlgoResult& result) {
  result.m_firstFlag = false;
  result.m_secondFlag = true;
  result.setResult(VxTypedDataPtr(new VxFaceSetData));
}

// Every piece becomes a mesh of its own, delivered at once (not cleaned); the kit pieces are
// freed.
void deliverPieces(VxAlgoResult& result, IwTA<IwPolyBrep*>& pieces) {
  for (uint32_t k = 0; k < pieces.GetSize(); ++k) {
    std::unique_ptr<IwPolyBrep> piece(pieces[k]);
    if (!piece) continue;
    auto mesh = std::make_unique<VxFaceSetData>();
    VxSMLibDataConvertor::IwToVx(*mesh, *piece, nullptr, nullptr, nullptr, nullptr);
    result.setResult(VxTypedDataPtr(mesh.release()));
  }
  pieces.RemoveAll();
}

}  // namespace

int polyBrepCopy(IwPolyBrep* target, const IwPolyBrep* source) {
  IwContext& context = VxSolidaneGlobals::getIwContext();
  std::unique_ptr<IwPolyBrepData> data(new (context) IwPolyBrepData);
  IwTA<IwObject*> attributes;
  int status = data->FromPolyBrep(source, attributes);
  if (status != 1000) {
    iwos_ErrorMessage(status, __FILE__, __LINE__, nullptr);
    return status;
  }
  status = target ? target->MakeTopologyFromData(*data, attributes) : 1001;
  if (status != 1000) {
    iwos_ErrorMessage(status, __FILE__, __LINE__, nullptr);
    return status;
  }
  return 1000;
}

void VxBooleanOpsAlgo::cleanCoPlanarEdgesAndFaces(IwPolyMerge& merge) const {
  // The operands' faces were cleaned before the merge (cleanedCopy), once for all runs.
  merge.SetRemoveCoPlanarEdges(m_cleanInputCoplanarEdges);
}

bool VxBooleanOpsAlgo::hasPolyBrep(int index) const {
  return m_polyBreps[index] || m_polyBrepImages[index];
}

double VxBooleanOpsAlgo::polyBrepTolerance(int index) const {
  return m_polyBreps[index] ? m_polyBreps[index]->GetTolerance() : m_polyBrepImages[index]->GetTolerance();
}

std::unique_ptr<IwPolyBrep> VxBooleanOpsAlgo::takeIntoImage(int index) {
  if (!m_polyBreps[index]) return nullptr;
  m_polyBrepImages[index] = new IwPolyBrepImage(*m_polyBreps[index]);
  std::unique_ptr<IwPolyBrep> brep(m_polyBreps[index]);
  m_polyBreps[index] = nullptr;
  return brep;
}

IwPolyBrep* VxBooleanOpsAlgo::uncleanedCopy(int index) {
  // A copy is made through an image anyway: the image stays for the later runs, and the b-rep
  // goes, as after a clean-up.
  takeIntoImage(index);
  IwContext& context = VxSolidaneGlobals::getIwContext();
  return m_polyBrepImages[index] ? new (context) IwPolyBrep(*m_polyBrepImages[index]) : nullptr;
}

std::unique_ptr<IwPolyBrep> VxBooleanOpsAlgo::cleanUp(int index) {
  if (m_cleanedImages[index]) return nullptr;
  // The copies keep every list's order, value and slot, so the clean-up merges the same faces
  // in the same order on the operand's b-rep as on a copy of it, and a copy of the outcome is
  // what an image of it gives.
  std::unique_ptr<IwPolyBrep> cleaned = takeIntoImage(index);
  if (!cleaned) {
    if (!m_polyBrepImages[index]) return nullptr;
    cleaned.reset(new (VxSolidaneGlobals::getIwContext()) IwPolyBrep(*m_polyBrepImages[index]));
  }
  int32_t merged = 0;
  cleaned->CleanupCoPlanarFaces(merged);
  m_cleanedImages[index] = new IwPolyBrepImage(*cleaned);
  return cleaned;
}

IwPolyBrep* VxBooleanOpsAlgo::cleanedCopy(int index) {
  // The merge gets the b-rep rebuilt from the image, as later runs do: made on the memory the
  // cleaned one gives back, its objects lie in list order and were just written, and the merge
  // runs markedly faster on it than on the cleaned b-rep itself.
  cleanUp(index).reset();
  return m_cleanedImages[index] ? new (VxSolidaneGlobals::getIwContext()) IwPolyBrep(*m_cleanedImages[index]) : nullptr;
}

bool VxBooleanOpsAlgo::mergeCopies(std::unique_ptr<IwPolyBrep>& copyA, std::unique_ptr<IwPolyBrep>& copyB,
                                   double& tolerance, bool cleaned) {
  if (!hasPolyBrep(0) || !hasPolyBrep(1)) return false;
  // The larger tolerance; on a tie the second's.
  const double tolA = polyBrepTolerance(0);
  const double tolB = polyBrepTolerance(1);
  tolerance = tolA > tolB ? tolA : tolB;
  // The merge consumes its operands: it gets fresh b-reps, so the operands serve the next run
  // too. A copy keeps every list's order, value and slot (and the operand's tolerance), as the
  // round trip through IwPolyBrepData does, without its tables.
  if (cleaned && !m_cleanedImages[0] && !m_cleanedImages[1]) {
    // The first run's two clean-ups are independent (each reads and changes its own operand's
    // b-rep and images only, and the kit keeps no other state): the second operand's runs on
    // a thread of its own meanwhile, which joins before its b-rep is built.
    runSideBySide({[&] { copyA.reset(cleanedCopy(0)); }, [this] { cleanUp(1).reset(); }});
  } else {
    copyA.reset(cleaned ? cleanedCopy(0) : uncleanedCopy(0));
  }
  copyB.reset(cleaned ? cleanedCopy(1) : uncleanedCopy(1));
  return copyA && copyB;
}

bool VxBooleanOpsAlgo::intersectionCurves(VxAlgoResult& result) {
  double tolerance = 0.0;
  std::unique_ptr<IwPolyBrep> copyA, copyB;
  if (!mergeCopies(copyA, copyB, tolerance, false)) return false;
  result.m_firstFlag = false;
  result.m_secondFlag = true;
  // Imprinting: the merge stops once the intersection edges are in both copies and hands back
  // the first; its intersector still lists them. No coplanar clean-up runs here.
  IwPolyMerge2 merge(VxSolidaneGlobals::getIwContext(), copyA.release(), copyB.release(), tolerance, kMergeAngle);
  merge.SetImprinting(1);
  IwPolyBrep* out = nullptr;
  if (merge.ManifoldBoolean(1, out) != 1000) {
    delete out;
    return false;
  }
  std::unique_ptr<IwPolyBrep> outOwner(out);
  IwTA<IwPolyEdge*> first(64), second(64);
  merge.getvPI().GetCommonEdges(first, second);
  // Edges the intersector lost on the first operand are left out.
  QsArray<Vector3f> segments;
  for (uint32_t k = 0; k < first.GetSize(); ++k) {
    const IwPolyEdge* edge = first[k];
    if (!edge) continue;
    const IwPoint3d& a = edge->GetStartPoint();
    const IwPoint3d& b = edge->GetEndPoint();
    segments.push_back(Vector3f(static_cast<float>(a.x()), static_cast<float>(a.y()), static_cast<float>(a.z())));
    segments.push_back(Vector3f(static_cast<float>(b.x()), static_cast<float>(b.y()), static_cast<float>(b.z())));
  }
  auto curves = std::make_unique<VxPolylineSetData>();
  curves->concatSegments(segments);
  result.setResult(VxTypedDataPtr(curves.release()));
  return true;
}

bool VxBooleanOpsAlgo::computeResultFSFSNoBasicParts(VxAlgoResult& result, BooleanOpType op) {
  if (op == NO_OP) {
    deliverEmptyMesh(result);
    return true;
  }
  if (!hasPolyBrep(0) || !hasPolyBrep(1)) return false;
  MergePlan plan{};
  if (op == S1_AND_S2) return intersectionCurves(result);
  if (!planFor(op, plan)) {
    deliverEmptyMesh(result);  // a code that names no operation
    return true;
  }

  double tolerance = 0.0;
  std::unique_ptr<IwPolyBrep> copyA, copyB;
  if (!mergeCopies(copyA, copyB, tolerance, m_cleanInputCoplanarFaces)) return false;
  IwContext& context = VxSolidaneGlobals::getIwContext();

  result.m_firstFlag = false;
  result.m_secondFlag = true;
  IwPolyBrep* first = plan.bFirst ? copyB.release() : copyA.release();
  IwPolyBrep* second = plan.bFirst ? copyA.release() : copyB.release();
  IwPolyMerge merge(context, first, second, tolerance, kMergeAngle);
  cleanCoPlanarEdgesAndFaces(merge);
  if (plan.cookieCutter) merge.SetCookieCutter(1);
  IwPolyBrep* out = nullptr;
  if (merge.ManifoldBoolean(plan.operation, out) != 1000) {
    delete out;
    return false;
  }
  std::unique_ptr<IwPolyBrep> outOwner(out);

  if (plan.operation == 5) {
    IwTA<IwPolyBrep*> pieces;
    if (op != SEP_S2) {
      merge.GetExtractedBrepFaces(pieces);
      deliverPieces(result, pieces);
    }
    if (op != SEP_S1) {
      merge.GetExtractedOtherFaces(pieces);
      deliverPieces(result, pieces);
    }
    return true;
  }

  auto mesh = std::make_unique<VxFaceSetData>();
  if (out) {
    // One point per vertex: the clean then merges what it would of a point per corner, in far
    // fewer points.
    VxSMLibDataConvertor::IwToVxSharingPoints(*mesh, *out);
    mesh->cleanFaceSet(true, nullptr, nullptr);
  }
  result.setResult(VxTypedDataPtr(mesh.release()));
  return true;
}

bool VxBooleanOpsAlgo::computeResultFSPLS(VxAlgoResult& result, BooleanOpType op) {
  switch (op) {
    case SC_IN: return computeResultFSFSNoBasicParts(result, V1_AND_V2);
    case SC_OUT: return computeResultFSFSNoBasicParts(result, V1_SUB_V2);
    case SC_IN_TRIM: return computeResultFSFSNoBasicParts(result, S1_AND_V2);
    case SC_OUT_TRIM: return computeResultFSFSNoBasicParts(result, S1_SUB_V2);
    case SC_ALL: {
      // Both halves, and a failure of either is told.
      const bool inside = computeResultFSFSNoBasicParts(result, V1_AND_V2);
      const bool outside = computeResultFSFSNoBasicParts(result, V1_SUB_V2);
      return inside && outside;
    }
    case SC_ALL_TRIM: return computeResultFSFSNoBasicParts(result, SEP_S1);
    case NO_OP: return computeResultFSFSNoBasicParts(result, NO_OP);
    default: return true;
  }
}
