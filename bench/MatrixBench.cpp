// Matrix product, general inverse and projective point transform: Basalt's math-function kernels
// against Eigen's Matrix4f on the same matrices and points, in one run. Both store 4x4 matrices
// column-major, so the same sixteen floats feed both. The table gives each side's throughput
// alone; the summary prints the time ratio Basalt / Eigen for each operation (above 1: Basalt is
// slower) from rounds in which the two sides alternate, once both gave the same results.

#include "bench/InterleavedRounds.h"
#include "bench/RatioReporter.h"
#include "bench/SameResults.h"

#include <benchmark/benchmark.h>

#include <Eigen/Dense>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/EnhancedMathFunctions.h"

namespace {

constexpr int kCount = 256;

struct Data {
  std::vector<float> a, b, points;  // kCount matrices each, kCount points
  std::vector<Eigen::Matrix4f> ea, eb;
  std::vector<Eigen::Vector3f> ep;

  Data() : a(16 * kCount), b(16 * kCount), points(3 * kCount), ea(kCount), eb(kCount), ep(kCount) {
    std::mt19937 rng(12345);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    EnhancedMathFunctions* emf = EnhancedMathFunctions::getCurrent();
    // Rotation, scale and translation with a small projective row: invertible and well conditioned.
    auto fill = [&](float* m) {
      const float axis[3] = {unit(rng), unit(rng), unit(rng) + 2.0f};
      emf->setRotate(m, axis, 3.0f * unit(rng));
      const float scale[3] = {1.5f + unit(rng), 1.5f + unit(rng), 1.5f + unit(rng)};
      emf->multLeftByScale(m, scale);
      for (int i = 12; i < 15; ++i) m[i] = 10.0f * unit(rng);
      for (int i : {3, 7, 11}) m[i] = 0.05f * unit(rng);
    };
    for (int k = 0; k < kCount; ++k) {
      fill(&a[16 * k]);
      fill(&b[16 * k]);
      ea[k] = Eigen::Map<const Eigen::Matrix4f>(&a[16 * k]);
      eb[k] = Eigen::Map<const Eigen::Matrix4f>(&b[16 * k]);
      for (int i = 0; i < 3; ++i) points[3 * k + i] = 5.0f * unit(rng);
      ep[k] = Eigen::Map<const Eigen::Vector3f>(&points[3 * k]);
    }
  }
};

const Data& data() {
  static const Data d;
  return d;
}

// One pass of each operation over the kCount inputs, into out. Our side goes through the
// current math-function set, as callers reach it.
struct Outputs {
  std::vector<float> matrices = std::vector<float>(16 * kCount);
  std::vector<float> points = std::vector<float>(3 * kCount);
  std::vector<Eigen::Matrix4f> eigenMatrices = std::vector<Eigen::Matrix4f>(kCount);
  std::vector<Eigen::Vector3f> eigenPoints = std::vector<Eigen::Vector3f>(kCount);
};

void productBasalt(const Data& d, Outputs& out) {
  EnhancedMathFunctions* emf = EnhancedMathFunctions::getCurrent();
  for (int k = 0; k < kCount; ++k) emf->multMatrices(&out.matrices[16 * k], &d.a[16 * k], &d.b[16 * k]);
  benchmark::DoNotOptimize(out.matrices.data());
  benchmark::ClobberMemory();
}
void productEigen(const Data& d, Outputs& out) {
  for (int k = 0; k < kCount; ++k) out.eigenMatrices[k].noalias() = d.ea[k] * d.eb[k];
  benchmark::DoNotOptimize(out.eigenMatrices.data());
  benchmark::ClobberMemory();
}
void inverseBasalt(const Data& d, Outputs& out) {
  EnhancedMathFunctions* emf = EnhancedMathFunctions::getCurrent();
  for (int k = 0; k < kCount; ++k)
    benchmark::DoNotOptimize(emf->inverseMatrix(&out.matrices[16 * k], &d.a[16 * k]));
  benchmark::DoNotOptimize(out.matrices.data());
  benchmark::ClobberMemory();
}
void inverseEigen(const Data& d, Outputs& out) {
  for (int k = 0; k < kCount; ++k) out.eigenMatrices[k] = d.ea[k].inverse();
  benchmark::DoNotOptimize(out.eigenMatrices.data());
  benchmark::ClobberMemory();
}
void transformBasalt(const Data& d, Outputs& out) {
  EnhancedMathFunctions* emf = EnhancedMathFunctions::getCurrent();
  for (int k = 0; k < kCount; ++k)
    emf->multMatrixVec3f(&out.points[3 * k], &d.a[16 * k], &d.points[3 * k]);
  benchmark::DoNotOptimize(out.points.data());
  benchmark::ClobberMemory();
}
void transformEigen(const Data& d, Outputs& out) {
  for (int k = 0; k < kCount; ++k) out.eigenPoints[k] = (d.ea[k] * d.ep[k].homogeneous()).hnormalized();
  benchmark::DoNotOptimize(out.eigenPoints.data());
  benchmark::ClobberMemory();
}

// The two libraries' products, inverses and transformed points, element by element, so that
// the timings compare equal work.
const Agreement& sameResults() {
  static const Agreement same = [] {
    Agreement out;
    const Data& d = data();
    EnhancedMathFunctions* emf = EnhancedMathFunctions::getCurrent();
    for (int k = 0; k < kCount; ++k) {
      float prod[16], inv[16], p[3];
      emf->multMatrices(prod, &d.a[16 * k], &d.b[16 * k]);
      emf->inverseMatrix(inv, &d.a[16 * k]);
      emf->multMatrixVec3f(p, &d.a[16 * k], &d.points[3 * k]);
      const Eigen::Matrix4f eprod = d.ea[k] * d.eb[k], einv = d.ea[k].inverse();
      const Eigen::Vector3f ep = (d.ea[k] * d.ep[k].homogeneous()).hnormalized();
      for (int i = 0; i < 16; ++i) {
        out.near(prod[i], eprod.data()[i], 1e-5, "product of pair", k);
        out.near(inv[i], einv.data()[i], 1e-4, "inverse of matrix", k);
      }
      for (int i = 0; i < 3; ++i) out.near(p[i], ep[i], 1e-5, "transformed point", k);
    }
    return out;
  }();
  return same;
}

using Pass = void (*)(const Data&, Outputs&);

// The throughput of one side alone, for the table.
void BM_Pass(benchmark::State& state, Pass pass) {
  if (sameResults().skipIfDiffer(state)) return;
  const Data& d = data();
  Outputs out;
  for (auto _ : state) pass(d, out);
  state.SetItemsProcessed(state.iterations() * kCount);
}

// Rounds of kPassesPerRound passes, ours and Eigen's alternating; the medians of the round times.
constexpr int kPassesPerRound = 20;
constexpr int kRounds = 301;

struct Medians {
  double basalt = 0.0, eigen = 0.0;
};
std::map<std::string, Medians> s_medians;

void BM_Interleaved(benchmark::State& state, const char* op, Pass basalt, Pass eigen) {
  if (sameResults().skipIfDiffer(state)) return;
  const Data& d = data();
  Outputs out;
  auto rounds = [&](Pass pass) {
    return [&, pass] {
      for (int i = 0; i < kPassesPerRound; ++i) pass(d, out);
    };
  };
  Medians& m = s_medians[op];
  interleaveRounds(state, rounds(basalt), rounds(eigen), m.basalt, m.eigen);
  // Nanoseconds per item.
  const double perItem = 1e6 / (double(kPassesPerRound) * kCount);
  state.counters["basalt_ns"] = m.basalt * perItem;
  state.counters["eigen_ns"] = m.eigen * perItem;
}

BENCHMARK_CAPTURE(BM_Pass, Product_Basalt, productBasalt);
BENCHMARK_CAPTURE(BM_Pass, Product_Eigen, productEigen);
BENCHMARK_CAPTURE(BM_Pass, Inverse_Basalt, inverseBasalt);
BENCHMARK_CAPTURE(BM_Pass, Inverse_Eigen, inverseEigen);
BENCHMARK_CAPTURE(BM_Pass, Transform_Basalt, transformBasalt);
BENCHMARK_CAPTURE(BM_Pass, Transform_Eigen, transformEigen);
BENCHMARK_CAPTURE(BM_Interleaved, Product, "Product", productBasalt, productEigen)->Iterations(kRounds);
BENCHMARK_CAPTURE(BM_Interleaved, Inverse, "Inverse", inverseBasalt, inverseEigen)->Iterations(kRounds);
BENCHMARK_CAPTURE(BM_Interleaved, Transform, "Transform", transformBasalt, transformEigen)
    ->Iterations(kRounds);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  std::printf("\nBasalt / Eigen time ratio (above 1: Basalt slower), medians of %d interleaved "
              "rounds of %d passes over %d inputs\n",
              kRounds, kPassesPerRound, kCount);
  for (const char* op : {"Product", "Inverse", "Transform"}) {
    const auto it = s_medians.find(op);
    if (it != s_medians.end() && it->second.basalt > 0.0 && it->second.eigen > 0.0)
      std::printf("%s: %.2f\n", op, it->second.basalt / it->second.eigen);
  }
  std::printf("Largest relative difference of the results: %g\n", sameResults().largest());
  return 0;
}
