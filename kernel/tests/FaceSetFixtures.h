#pragma once

#include "kernel/KFSData.h"

#include <vector>

// Face sets for the tests: each face a list of loops, each loop a list of point indices.
inline KFSData makeFaceSet(const std::vector<Vector3f>& points,
                           const std::vector<std::vector<std::vector<int>>>& faces) {
  KFSData data;
  data.getPoints().assign(points.data(), points.data() + points.size());
  QsArray<int>& faceStarts = data.getFaces();
  QsArray<int>& loopStarts = data.getLoops();
  QsArray<int>& corners = data.getIndices();
  faceStarts.push_back(0);
  loopStarts.push_back(0);
  for (const auto& face : faces) {
    for (const auto& loop : face) {
      corners.insert(corners.vend(), loop.begin(), loop.end());
      loopStarts.push_back(corners.size());
    }
    faceStarts.push_back(loopStarts.size() - 1);
  }
  return data;
}

// Single-loop faces over `numPoints` points placed on the x axis (positions do not matter to
// the topology).
inline KFSData makeFaceSet(int numPoints, const std::vector<std::vector<int>>& faces) {
  std::vector<Vector3f> points;
  for (int i = 0; i < numPoints; ++i) points.emplace_back(static_cast<float>(i), 0.0f, 0.0f);
  std::vector<std::vector<std::vector<int>>> loops;
  for (const auto& face : faces) loops.push_back({face});
  return makeFaceSet(points, loops);
}

// The items of an array, for comparing with a list.
inline std::vector<int> ints(const QsArray<int>& array) {
  return std::vector<int>(array.vbegin(), array.vend());
}
