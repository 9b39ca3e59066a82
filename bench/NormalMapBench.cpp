// Normal maps of 4096 x 4096 height images, from 8-bit RGB (grey level) and from 16-bit heights:
// buildNormalMap against the same computation made of OpenCV's image operations: the grey level
// by cv::transform, the central differences by cv::filter2D with [-1 0 1] in x and y, then the
// normal (-2 dx, -2 dy, 4) scaled for the image's shape, normalised and packed to bytes with the
// alpha channel. The summary prints ours / OpenCV for each input (target at most 1.0).

#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "applayer/plugrite/VxImage.h"
#include "plugins/RenderPlug/VxNormalMap.h"

namespace {

constexpr int kSide = 4096;

// A rolling landscape with some noise, so that no two neighbouring differences repeat.
float heightAt(int x, int y, uint32_t& seed) {
  seed = seed * 1664525u + 1013904223u;
  const float noise = float(seed >> 24) / 255.0f;
  return 0.5f + 0.2f * std::sin(x * 0.013f) * std::cos(y * 0.021f) + 0.1f * std::sin((x + y) * 0.002f) +
         0.05f * noise;
}

// The two inputs, made once: the image our builder reads and the same bytes as OpenCV matrices.
struct Inputs {
  Inputs() {
    std::vector<uint8_t> rgb(size_t(kSide) * kSide * 3);
    std::vector<uint8_t> heights(size_t(kSide) * kSide * 2);
    uint32_t seed = 12345;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        const float h = heightAt(x, y, seed);
        const size_t p = size_t(y) * kSide + size_t(x);
        rgb[3 * p] = uint8_t(h * 255.0f);
        rgb[3 * p + 1] = uint8_t(h * 200.0f);
        rgb[3 * p + 2] = uint8_t(255.0f - h * 255.0f);
        const uint16_t h16 = uint16_t(h * 65535.0f);
        std::memcpy(&heights[2 * p], &h16, 2);
      }
    rgbImage->ref();
    heightImage->ref();
    rgbImage->setBitmap(rgb.data(), rgb.size(), kSide, kSide, VxSdkImage::RGB);
    heightImage->setBitmap(heights.data(), heights.size(), kSide, kSide, VxSdkImage::HEIGHT16);
    rgbMat = cv::Mat(kSide, kSide, CV_8UC3, rgb.data()).clone();
    heightMat = cv::Mat(kSide, kSide, CV_16UC1, heights.data()).clone();
  }
  ~Inputs() {
    rgbImage->unref();
    heightImage->unref();
  }

  VxImage* rgbImage = new VxImage;
  VxImage* heightImage = new VxImage;
  cv::Mat rgbMat, heightMat;
};

Inputs& inputs() {
  static Inputs in;
  return in;
}

// The normal map from a float height matrix, as OpenCV operations; the differences scaled by
// diffScale (1/256 for 16-bit heights). A square image needs no shape correction.
void openCvNormals(const cv::Mat& height, float diffScale, cv::Mat& out) {
  const cv::Mat kx = (cv::Mat_<float>(1, 3) << -1, 0, 1);
  const cv::Mat ky = (cv::Mat_<float>(3, 1) << -1, 0, 1);
  cv::Mat dx, dy;
  cv::filter2D(height, dx, CV_32F, kx, cv::Point(-1, -1), 0, cv::BORDER_REPLICATE);
  cv::filter2D(height, dy, CV_32F, ky, cv::Point(-1, -1), 0, cv::BORDER_REPLICATE);
  // n = (-2 dx, -2 dy, 4) / |n|, bytes (n + 1) * 127.
  cv::Mat nx = dx * (-2.0f * diffScale), ny = dy * (-2.0f * diffScale);
  cv::Mat length;
  cv::sqrt(nx.mul(nx) + ny.mul(ny) + 16.0f, length);
  cv::Mat inverse;
  cv::divide(127.0f, length, inverse);
  cv::Mat bx, by, bz, alpha = cv::Mat::zeros(height.size(), CV_8U);
  cv::Mat(nx.mul(inverse) + 127.0f).convertTo(bx, CV_8U);
  cv::Mat(ny.mul(inverse) + 127.0f).convertTo(by, CV_8U);
  cv::Mat(inverse * 4.0f + 127.0f).convertTo(bz, CV_8U);
  const cv::Mat channels[4] = {bx, by, bz, alpha};
  cv::merge(channels, 4, out);
}

void BM_NormalMapRGB(benchmark::State& state) {
  for (auto _ : state) {
    std::unique_ptr<VxPixelBuffer> map(buildNormalMap(inputs().rgbImage));
    benchmark::DoNotOptimize(map->data);
  }
}
BENCHMARK(BM_NormalMapRGB)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The grey level in floats (an 8-bit grey would round the heights our builder keeps).
void openCvGrey(const cv::Mat& rgb, cv::Mat& grey) {
  const cv::Mat weights = (cv::Mat_<float>(1, 3) << 0.59f, 0.3f, 0.11f);
  cv::Mat rgbFloat;
  rgb.convertTo(rgbFloat, CV_32F);
  cv::transform(rgbFloat, grey, weights);
}

void BM_OpenCvNormalMapRGB(benchmark::State& state) {
  for (auto _ : state) {
    cv::Mat grey, out;
    openCvGrey(inputs().rgbMat, grey);
    openCvNormals(grey, 1.0f, out);
    benchmark::DoNotOptimize(out.data);
  }
}
BENCHMARK(BM_OpenCvNormalMapRGB)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_NormalMapHeight16(benchmark::State& state) {
  for (auto _ : state) {
    std::unique_ptr<VxPixelBuffer> map(buildNormalMap(inputs().heightImage));
    benchmark::DoNotOptimize(map->data);
  }
}
BENCHMARK(BM_NormalMapHeight16)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_OpenCvNormalMapHeight16(benchmark::State& state) {
  for (auto _ : state) {
    cv::Mat height, out;
    inputs().heightMat.convertTo(height, CV_32F);
    openCvNormals(height, 1.0f / 256.0f, out);
    benchmark::DoNotOptimize(out.data);
  }
}
BENCHMARK(BM_OpenCvNormalMapHeight16)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  // Single-threaded like our builder: the peer's own thread pool would measure the machine.
  cv::setNumThreads(0);
  // Both sides compute the same map: interior texels differ by at most 1 (ours truncates, the
  // peer's conversion rounds).
  for (int input = 0; input < 2; ++input) {
    cv::Mat height, peer;
    if (input == 0) {
      openCvGrey(inputs().rgbMat, height);
    } else {
      inputs().heightMat.convertTo(height, CV_32F);
    }
    openCvNormals(height, input == 0 ? 1.0f : 1.0f / 256.0f, peer);
    std::unique_ptr<VxPixelBuffer> ours(buildNormalMap(input == 0 ? inputs().rgbImage : inputs().heightImage));
    long apart = 0;
    for (int y = 1; y + 1 < kSide; ++y)
      for (int x = 1; x + 1 < kSide; ++x)
        for (int c = 0; c < 3; ++c)
          if (std::abs(int(ours->pixel(x, y)[c]) - int(peer.at<cv::Vec4b>(y, x)[c])) > 1) ++apart;
    if (apart != 0) {
      std::printf("the two normal maps differ (%ld bytes by more than 1)\n", apart);
      return 1;
    }
  }
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  // Runs are named with their minimum time.
  reporter.printRatio("4096 x 4096 RGB normal map, buildNormalMap / OpenCV", "BM_NormalMapRGB/min_time:2.000",
                      "BM_OpenCvNormalMapRGB/min_time:2.000");
  reporter.printRatio("4096 x 4096 16-bit normal map, buildNormalMap / OpenCV",
                      "BM_NormalMapHeight16/min_time:2.000", "BM_OpenCvNormalMapHeight16/min_time:2.000");
  return 0;
}
