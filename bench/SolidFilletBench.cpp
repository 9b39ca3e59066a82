// Fillets of b-rep solid edges against OpenCASCADE on the same shapes, in one run: the 12 edges
// of a unit box and the two circular edges of a cylinder (radius 1, height 2), r = 0.1.
// VxFilletSurfaceAlgo::buildFilletSurface copies the control b-rep, converts it to a shape
// rebuilt analytic (its flat faces on planes, its side on a cylinder, its straight edges on lines
// and circular ones on circles), rounds it with BRepFilletAPI_MakeFillet, checks the result and
// reads it back into a b-rep (each face converted to B-splines by itself); the peer rounds the
// shapes of BRepPrimAPI_MakeBox and BRepPrimAPI_MakeCylinder directly. Beyond the rounding
// itself (the same as the peer's), most of our time goes to the read-back (the conversions and
// the samples of every curve on a face against its edge), then to the analytic rebuild of the
// control b-rep's shape and to checking the faces the rounding made or cut (their wires' closure,
// orientation and crossings, their edges and vertices). After the table a summary prints the
// time ratios ours / OpenCASCADE (above 1: ours is slower); the volumes must agree first.

#include "bench/RatioReporter.h"
#include "bench/SameResults.h"

#include "core/QsArray.h"
#include "core/QsBoolArray.h"
#include "geometry/Data/Geometry/VxIwBrepData.h"
#include "geometry/Operation/Fillets/VxFilletSurfaceAlgo.h"
#include "geometry/Operation/Primitives/VxPrimitiveBuilder.h"
#include "platform/kit/IwBrep.h"

#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr double kRadius = 0.1;

struct Ours {
  VxIwBrepData control;
  QsBoolArray flags;
};

// The box, or the cylinder with its edges between two faces flagged.
Ours ourShape(bool cylinder) {
  Ours s;
  if (cylinder)
    VxPrimitiveBuilder::makeNurbsConeCylinder(s.control, 1, 1, 2, true, true);
  else
    VxPrimitiveBuilder::makeBrepCube(s.control, Vector3f(1, 1, 1));
  IwTA<IwEdge*> edges;
  s.control.getIwBrep()->GetEdges(edges);
  s.flags.assign(int(edges.GetSize()), false);
  for (uint32_t i = 0; i < edges.GetSize(); ++i) {
    IwTA<IwFace*> faces;
    edges[i]->GetFaces(faces);
    if (faces.GetSize() == 2) s.flags.set(int(i));
  }
  return s;
}

const Ours& ours(bool cylinder) {
  static const Ours box = ourShape(false);
  static const Ours cyl = ourShape(true);
  return cylinder ? cyl : box;
}

bool ourFillet(const Ours& s, VxIwBrepData& out) {
  VxFilletSurfaceAlgo algo;
  algo.setControl(&s.control);
  algo.setRange(1);
  algo.setFilletType(1);
  algo.setFlags(QsBoolArray(), s.flags);
  algo.setEdgeRadii(QsArray<float>(s.flags.size(), float(kRadius)));
  return algo.buildFilletSurface(out);
}

const TopoDS_Shape& peerShape(bool cylinder) {
  static const TopoDS_Shape box = BRepPrimAPI_MakeBox(1, 1, 1).Shape();
  static const TopoDS_Shape cyl = BRepPrimAPI_MakeCylinder(1, 2).Shape();
  return cylinder ? cyl : box;
}

// Rounds every edge between two different faces (the cylinder's seam bounds its side face only).
TopoDS_Shape peerFillet(const TopoDS_Shape& shape) {
  BRepFilletAPI_MakeFillet fillet(shape);
  TopTools_IndexedDataMapOfShapeListOfShape faces;
  TopExp::MapShapesAndAncestors(shape, TopAbs_EDGE, TopAbs_FACE, faces);
  for (int i = 1; i <= faces.Extent(); ++i) {
    const TopTools_ListOfShape& around = faces(i);
    if (around.Extent() == 2 && !around.First().IsSame(around.Last())) fillet.Add(kRadius, TopoDS::Edge(faces.FindKey(i)));
  }
  fillet.Build();
  return fillet.IsDone() ? fillet.Shape() : TopoDS_Shape();
}

double peerVolume(const TopoDS_Shape& shape) {
  GProp_GProps props;
  BRepGProp::VolumeProperties(shape, props);
  return props.Mass();
}

const Agreement& sameResults() {
  static const Agreement agreement = [] {
    Agreement a;
    for (bool cylinder : {false, true}) {
      VxIwBrepData out;
      float area = 0, volume = 0;
      const bool built = ourFillet(ours(cylinder), out) && out.getProperties(area, volume, 1e-6f);
      const TopoDS_Shape peer = peerFillet(peerShape(cylinder));
      a.near(built ? volume : -1.0, peer.IsNull() ? -2.0 : peerVolume(peer), 1e-4,
             cylinder ? "filleted cylinder volume" : "filleted box volume");
    }
    return a;
  }();
  return agreement;
}

void BM_Fillet_Ours(benchmark::State& state) {
  if (sameResults().skipIfDiffer(state)) return;
  const Ours& s = ours(state.range(0) != 0);
  for (auto _ : state) {
    VxIwBrepData out;
    benchmark::DoNotOptimize(ourFillet(s, out));
  }
}

void BM_Fillet_Occ(benchmark::State& state) {
  if (sameResults().skipIfDiffer(state)) return;
  const TopoDS_Shape& shape = peerShape(state.range(0) != 0);
  for (auto _ : state) benchmark::DoNotOptimize(peerFillet(shape));
}

BENCHMARK(BM_Fillet_Ours)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fillet_Occ)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  std::printf("\nOurs / OpenCASCADE time ratio (above 1: ours is slower)\n");
  reporter.printRatio("12 edges of a unit box", "BM_Fillet_Ours/0", "BM_Fillet_Occ/0");
  reporter.printRatio("2 circular edges of a cylinder", "BM_Fillet_Ours/1", "BM_Fillet_Occ/1");
  if (!sameResults().agreed()) std::printf("%s\n", sameResults().failure().c_str());
  return 0;
}
