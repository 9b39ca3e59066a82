#pragma once

#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "kernel/KScene.h"
#include "platform/corvane/VxSceneGraph.h"
#include "platform/corvane/VxUndoManager.h"

#include <gtest/gtest.h>

// An n × n grid of unit-square quads in the plane z = height, points row by row.
inline VxFaceSetData gridFaceSet(int n, float height = 0.0f) {
  VxFaceSetData data;
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) data.m_points.push_back(Vector3f(float(i), float(j), height));
  // A new record holds the leading 0 offsets already.
  if (data.m_faces.empty()) data.m_faces.push_back(0);
  if (data.m_loops.empty()) data.m_loops.push_back(0);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const int a = j * (n + 1) + i;
      for (int v : {a, a + 1, a + n + 2, a + n + 1}) data.m_vertices.push_back(v);
      data.m_loops.push_back(data.m_vertices.size());
      data.m_faces.push_back(data.m_loops.size() - 1);
    }
  return data;
}

// A current scene graph and an empty undo history for each test.
class SceneTest : public ::testing::Test {
protected:
  void SetUp() override {
    VxUndoManager::clearAll();
    graph = new VxSceneGraph;
    graph->ref();
    KScene::setCurrentScene(graph);
  }
  void TearDown() override {
    VxUndoManager::clearAll();
    KScene::setCurrentScene(nullptr);
    graph->unref();
  }

  VxSceneGraph* graph = nullptr;
};
