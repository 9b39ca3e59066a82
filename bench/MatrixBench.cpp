// Matrix product, general inverse and projective point transform: Basalt's math-function kernels
// against Eigen's Matrix4f on the same matrices and points, in one run. Both store 4x4 matrices
// column-major, so the same sixteen floats feed both. After the usual table, a summary prints the
// time ratio Basalt / Eigen for each operation (above 1: Basalt is slower).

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

void BM_Product_Basalt(benchmark::State& state) {
  const Data& d = data();
  EnhancedMathFunctions* emf = EnhancedMathFunctions::getCurrent();
  std::vector<float> out(16 * kCount);
  for (auto _ : state) {
    for (int k = 0; k < kCount; ++k) emf->multMatrices(&out[16 * k], &d.a[16 * k], &d.b[16 * k]);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_Product_Eigen(benchmark::State& state) {
  const Data& d = data();
  std::vector<Eigen::Matrix4f> out(kCount);
  for (auto _ : state) {
    for (int k = 0; k < kCount; ++k) out[k].noalias() = d.ea[k] * d.eb[k];
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_Inverse_Basalt(benchmark::State& state) {
  const Data& d = data();
  EnhancedMathFunctions* emf = EnhancedMathFunctions::getCurrent();
  std::vector<float> out(16 * kCount);
  for (auto _ : state) {
    for (int k = 0; k < kCount; ++k)
      benchmark::DoNotOptimize(emf->inverseMatrix(&out[16 * k], &d.a[16 * k]));
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_Inverse_Eigen(benchmark::State& state) {
  const Data& d = data();
  std::vector<Eigen::Matrix4f> out(kCount);
  for (auto _ : state) {
    for (int k = 0; k < kCount; ++k) out[k] = d.ea[k].inverse();
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_Transform_Basalt(benchmark::State& state) {
  const Data& d = data();
  EnhancedMathFunctions* emf = EnhancedMathFunctions::getCurrent();
  std::vector<float> out(3 * kCount);
  for (auto _ : state) {
    for (int k = 0; k < kCount; ++k)
      emf->multMatrixVec3f(&out[3 * k], &d.a[16 * k], &d.points[3 * k]);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_Transform_Eigen(benchmark::State& state) {
  const Data& d = data();
  std::vector<Eigen::Vector3f> out(kCount);
  for (auto _ : state) {
    for (int k = 0; k < kCount; ++k) out[k] = (d.ea[k] * d.ep[k].homogeneous()).hnormalized();
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

BENCHMARK(BM_Product_Basalt);
BENCHMARK(BM_Product_Eigen);
BENCHMARK(BM_Inverse_Basalt);
BENCHMARK(BM_Inverse_Eigen);
BENCHMARK(BM_Transform_Basalt);
BENCHMARK(BM_Transform_Eigen);

// Largest element difference between the two libraries' results, so that the timings compare
// equal work.
float largestDifference() {
  const Data& d = data();
  EnhancedMathFunctions* emf = EnhancedMathFunctions::getCurrent();
  float worst = 0.0f;
  for (int k = 0; k < kCount; ++k) {
    float prod[16], inv[16], p[3];
    emf->multMatrices(prod, &d.a[16 * k], &d.b[16 * k]);
    emf->inverseMatrix(inv, &d.a[16 * k]);
    emf->multMatrixVec3f(p, &d.a[16 * k], &d.points[3 * k]);
    const Eigen::Matrix4f eprod = d.ea[k] * d.eb[k], einv = d.ea[k].inverse();
    const Eigen::Vector3f ep = (d.ea[k] * d.ep[k].homogeneous()).hnormalized();
    for (int i = 0; i < 16; ++i) {
      worst = std::max(worst,
                       std::fabs(prod[i] - eprod.data()[i]) / (1.0f + std::fabs(eprod.data()[i])));
      worst =
          std::max(worst, std::fabs(inv[i] - einv.data()[i]) / (1.0f + std::fabs(einv.data()[i])));
    }
    for (int i = 0; i < 3; ++i)
      worst = std::max(worst, std::fabs(p[i] - ep[i]) / (1.0f + std::fabs(ep[i])));
  }
  return worst;
}

// The console table, then the Basalt / Eigen ratio of each operation.
class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration && !run.error_occurred)
        m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nBasalt / Eigen time ratio (above 1: Basalt slower)\n");
    for (const char* op : {"Product", "Inverse", "Transform"}) {
      const std::string ours = std::string("BM_") + op + "_Basalt";
      const std::string peer = std::string("BM_") + op + "_Eigen";
      if (m_times.count(ours) && m_times.count(peer) && m_times[peer] > 0.0)
        std::printf("  %-10s %6.2f\n", op, m_times[ours] / m_times[peer]);
    }
    std::printf("Largest relative difference of the results: %g\n", double(largestDifference()));
  }

private:
  std::map<std::string, double> m_times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
