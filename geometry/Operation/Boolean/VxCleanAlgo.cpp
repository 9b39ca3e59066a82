#include "geometry/Operation/Boolean/VxCleanAlgo.h"

#include <memory>
#include <vector>

#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetDesc.h"
#include "geometry/Data/Geometry/VxSMLibDataConvertor.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "platform/kit/IwPolyBrep.h"

namespace {

// The list numbers (long values) of the half-edges of a loop.
void loopEdgeNumbers(const IwPolyLoop* loop, IwTA<int32_t>& out) {
  IwTA<IwPolyEdge*> edges;
  loop->GetPolyEdges(edges);
  for (uint32_t k = 0; k < edges.GetSize(); ++k) out.Add(edges[k]->GetLongValue());
}

}  // namespace

int VxCleanAlgo::cleanUpCoplanarFaces(VxFaceSetDesc mesh, VxFaceSetData& out) {
  IwContext& context = VxSolidaneGlobals::getIwContext();
  std::unique_ptr<IwPolyBrep> brep(new (context) IwPolyBrep(0.001, 50, 50, 30, 20, 30, 10, 10));
  VxFaceSetData copy;
  if (!mesh.copyTo(copy)) return 1001;
  if (VxSMLibDataConvertor::VxToIw(*brep, copy, nullptr, 0.0, 0.00001) != 1000) return 1001;

  IwTA<IwPolyEdge*> edges(64);
  brep->GetPolyEdges(edges);
  for (uint32_t k = 0; k < edges.GetSize(); ++k) edges[k]->SetLongValue(static_cast<int32_t>(k));

  // Every edge is offered once, from one side: an entry and its radial partner's are cleared
  // before the kit is asked. A merge also deletes the half-edges of the two outer loops that
  // ran along each other (the shared edge and spikes); their entries are cleared too, found as
  // the half-edges of the two loops that are missing from the merged loop.
  // The merged-away half-edges and faces are erased once, after the loop, which reads no list
  // of the b-rep.
  IwTA<int32_t> before(64), after(64);
  std::vector<char> inMergedLoop(edges.GetSize(), 0);
  brep->HoldErasing();
  for (uint32_t k = 0; k < edges.GetSize(); ++k) {
    IwPolyEdge* edge = edges[k];
    if (!edge) continue;
    edges[k] = nullptr;
    IwPolyEdge* radial = edge->GetRadial();
    if (radial && radial != edge) edges[static_cast<uint32_t>(radial->GetLongValue())] = nullptr;
    IwPolyLoop* loop = edge->GetPolyLoop();
    before.RemoveAll();
    loopEdgeNumbers(loop, before);
    if (radial && radial != edge) loopEdgeNumbers(radial->GetPolyLoop(), before);
    bool removed = false;
    brep->RemoveEdgeBetweenCoplanarFaces(edge, removed);
    if (!removed) continue;
    after.RemoveAll();
    loopEdgeNumbers(loop, after);
    for (uint32_t a = 0; a < after.GetSize(); ++a) inMergedLoop[static_cast<size_t>(after[a])] = 1;
    for (uint32_t b = 0; b < before.GetSize(); ++b)
      if (!inMergedLoop[static_cast<size_t>(before[b])]) edges[static_cast<uint32_t>(before[b])] = nullptr;
    for (uint32_t a = 0; a < after.GetSize(); ++a) inMergedLoop[static_cast<size_t>(after[a])] = 0;
  }
  brep->ReleaseErasing();
  brep->RemoveVerticesBetweenColinearEdges();

  VxFaceSetData cleaned;
  if (VxSMLibDataConvertor::IwToVx(cleaned, *brep, nullptr, nullptr, nullptr, nullptr) == 1001) return 1001;
  cleaned.cleanFaceSet(true, nullptr, nullptr);
  out.swapData(cleaned);
  return 1000;
}
