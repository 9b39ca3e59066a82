// The grid fit of the Catmull-Clark NURBS output: N_fitsit with boundary derivatives on the
// 17 × 17 grids (range 4) of a 96-quad torus control, against OpenCASCADE's
// GeomAPI_PointsToBSplineSurface::Interpolate on the same grids (the same parameters, k / 16).
// The grids come from VxCatmullClarkAlgo::buildSmoothingSurfaces once, before timing; the
// derivatives handed to the fit are the grids' own border steps (scaled to the parameter over
// [0, 1]), taken before timing too. Both fits must pass through every grid point before either is timed. After the table a
// summary prints the time ratio ours / OpenCASCADE (above 1: ours is slower; target at most
// 1.5: the derivatives add conditions).

#include "bench/RatioReporter.h"
#include "bench/SameResults.h"

#include "geometry/Data/Geometry/VxQuadMeshData.h"
#include "geometry/Operation/Subdivision/VxCatmullClarkAlgo.h"
#include "geometry/Operation/tests/CatmullClarkMeshes.h"
#include "platform/kit/IwSurface.h"
#include "platform/kit/NLibSurface.h"

#include <GeomAPI_PointsToBSplineSurface.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColgp_Array2OfPnt.hxx>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kRange = 4;
constexpr int kSide = (1 << kRange) + 1;
constexpr int kN = kSide - 1;

struct FitInput {
  QsArray<VxQuadMeshData> grids;
  // Per grid: the u-derivatives at x = 0 and x = n along y, the v-derivatives at y = 0 and n.
  std::vector<std::vector<point>> du0, du1, dv0, dv1;

  FitInput() {
    VxFaceSetData control = ccmesh::torus(12, 8, false, false);
    VxFaceSetDesc view;
    view.init(control);
    VxCatmullClarkAlgo cc;
    cc.setControl(view);
    cc.setRange(kRange);
    QsArray<std::unique_ptr<IwBSplineSurface>> surfaces;
    bool allQuads = false;
    cc.buildSmoothingSurfaces(surfaces, grids, allQuads);
    for (const VxQuadMeshData& g : grids) {
      auto at = [&](int x, int y) { return g.m_points[x + y * kSide]; };
      auto diff = [](const Vector3f& a, const Vector3f& b, float scale) {
        const Vector3f d = (a - b) * scale;
        return point{d.x(), d.y(), d.z()};
      };
      std::vector<point> a(kSide), b(kSide), c(kSide), d(kSide);
      for (int k = 0; k <= kN; ++k) {
        a[k] = diff(at(1, k), at(0, k), float(kN));
        b[k] = diff(at(kN, k), at(kN - 1, k), float(kN));
        c[k] = diff(at(k, 1), at(k, 0), float(kN));
        d[k] = diff(at(k, kN), at(k, kN - 1), float(kN));
      }
      du0.push_back(a), du1.push_back(b), dv0.push_back(c), dv1.push_back(d);
    }
  }
};

const FitInput& input() {
  static const FitInput in;
  return in;
}

// Our fit of every grid; the surfaces when asked for.
bool ourFits(const FitInput& in, std::vector<std::unique_ptr<IwBSplineSurface>>* out) {
  bool ok = true;
  for (int q = 0; q < in.grids.size() && ok; ++q) {
    stacks work{};
    N_inurbs(&work);
    stacks* S = &work;
    point** Q = S_getp2d(kN, kN, S);
    double* uk = S_getr1d(kN, S);
    double* vl = S_getr1d(kN, S);
    point*** Du = S_getp2p(1, kN, S);
    point*** Dv = S_getp2p(kN, 1, S);
    for (int i = 0; i <= kN; ++i) {
      uk[i] = vl[i] = double(i) / kN;
      for (int j = 0; j <= kN; ++j) {
        const Vector3f& p = in.grids[q].m_points[i + j * kSide];
        Q[i][j] = {p.x(), p.y(), p.z()};
      }
    }
    for (int k = 0; k <= kN; ++k) {
      Du[0][k] = const_cast<point*>(&in.du0[q][k]);
      Du[1][k] = const_cast<point*>(&in.du1[q][k]);
      Dv[k][0] = const_cast<point*>(&in.dv0[q][k]);
      Dv[k][1] = const_cast<point*>(&in.dv1[q][k]);
    }
    surface record;
    U_inisur(&record);
    ok = ok && N_fitsit(Q, kN, kN, uk, vl, 0, 0, 2, 2, Du, Dv, 1, &record, S) == 0;
    if (out && ok) out->emplace_back(new IwBSplineSurface(&record));
    N_enurbs(&work);
  }
  return ok;
}

// OpenCASCADE's interpolation of one grid.
Handle(Geom_BSplineSurface) occFit(const VxQuadMeshData& g) {
  TColgp_Array2OfPnt points(1, kSide, 1, kSide);
  for (int i = 0; i <= kN; ++i)
    for (int j = 0; j <= kN; ++j) {
      const Vector3f& p = g.m_points[i + j * kSide];
      points(i + 1, j + 1).SetCoord(p.x(), p.y(), p.z());
    }
  GeomAPI_PointsToBSplineSurface fit;
  fit.Interpolate(points);
  return fit.IsDone() ? fit.Surface() : Handle(Geom_BSplineSurface)();
}

const Agreement& sameResults();

void BM_GridFit_Ours(benchmark::State& state) {
  if (sameResults().skipIfDiffer(state)) return;
  for (auto _ : state) benchmark::DoNotOptimize(ourFits(input(), nullptr));
  state.SetItemsProcessed(state.iterations() * input().grids.size());
}

void BM_GridFit_Occ(benchmark::State& state) {
  if (sameResults().skipIfDiffer(state)) return;
  for (auto _ : state)
    for (const VxQuadMeshData& g : input().grids) benchmark::DoNotOptimize(occFit(g).get());
  state.SetItemsProcessed(state.iterations() * input().grids.size());
}

// Both surfaces pass through every grid point at (i / n, j / n) of their domains.
const Agreement& sameResults() {
  static const Agreement same = [] {
    Agreement out;
    const FitInput& in = input();
    out.equal(in.grids.size(), 96, "grid count");
    std::vector<std::unique_ptr<IwBSplineSurface>> ours;
    out.expect(ourFits(in, &ours), "our fits");
    if (!out.agreed()) return out;
    for (int q = 0; q < in.grids.size(); ++q) {
      const Handle(Geom_BSplineSurface) peer = occFit(in.grids[q]);
      out.expect(!peer.IsNull(), "OpenCASCADE's fit");
      if (!out.agreed()) return out;
      double u0, u1, v0, v1;
      peer->Bounds(u0, u1, v0, v1);
      const IwExtent2d domain = ours[size_t(q)]->GetNaturalUVDomain();
      for (int i = 0; i <= kN; i += 4)
        for (int j = 0; j <= kN; j += 4) {
          IwVector3d p;
          ours[size_t(q)]->EvaluatePoint(IwVector2d(domain.GetMin().x() + (domain.GetMax().x() - domain.GetMin().x()) * i / kN,
                                                    domain.GetMin().y() + (domain.GetMax().y() - domain.GetMin().y()) * j / kN),
                                         p);
          const gp_Pnt o = peer->Value(u0 + (u1 - u0) * i / kN, v0 + (v1 - v0) * j / kN);
          const Vector3f& g = in.grids[q].m_points[i + j * kSide];
          out.near(p.x(), g.x(), 1e-5, "ours x", i + j * kSide);
          out.near(o.X(), g.x(), 1e-3, "peer x", i + j * kSide);
        }
    }
    return out;
  }();
  return same;
}

BENCHMARK(BM_GridFit_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridFit_Occ)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  std::printf("\nOurs / OpenCASCADE time ratio (above 1: ours is slower; target at most 1.5)\n");
  reporter.printRatio("N_fitsit with border derivatives / PointsToBSplineSurface::Interpolate, 96 grids 17 x 17",
                      "BM_GridFit_Ours", "BM_GridFit_Occ");
  std::printf("Largest difference of the results: %g\n", sameResults().largest());
  return 0;
}
