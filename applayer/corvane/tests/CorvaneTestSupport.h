#pragma once

#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxGeomModif.h"
#include "kernel/KScene.h"
#include "applayer/corvane/VxDynamicShape.h"
#include "applayer/corvane/VxFaceSetGeom.h"
#include "applayer/corvane/VxSceneGraph.h"
#include "applayer/corvane/VxUndoManager.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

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

// The unit cube [0, 1]^3 as six quads turned outwards; point i at (i & 1, (i >> 1) & 1, i >> 2).
inline VxFaceSetData cubeFaceSet() {
  VxFaceSetData data;
  for (int i = 0; i < 8; ++i) data.m_points.push_back(Vector3f(float(i & 1), float((i >> 1) & 1), float(i >> 2)));
  if (data.m_faces.empty()) data.m_faces.push_back(0);
  if (data.m_loops.empty()) data.m_loops.push_back(0);
  for (const auto& face : {std::array<int, 4>{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2},
                           {1, 3, 7, 5}}) {
    for (int v : face) data.m_vertices.push_back(v);
    data.m_loops.push_back(data.m_vertices.size());
    data.m_faces.push_back(data.m_loops.size() - 1);
  }
  return data;
}

// A dynamic shape whose result is its first input's face set raised along z by getRaise(); an
// input without a face set, or a raise that is not finite, fails the compute.
class RaisedFaceSetShape : public VxDynamicShape {
protected:
  virtual float getRaise() const = 0;

  bool compute() override {
    const VxShape* input = VxShape::cast(getInput(0));
    const auto* faces = VxFaceSetGeom::cast(input ? input->getGeometry() : nullptr);
    const float raise = getRaise();
    if (!faces || !std::isfinite(raise)) return false;
    VxFaceSetData data;
    data.copyData(faces->getFaceSetData());
    for (Vector3f& p : data.m_points) p.setValue(p.x(), p.y(), p.z() + raise);
    swapResultFaces(data);
    return true;
  }
};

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

#include "kernel/KCamera.h"
#include "kernel/KCameraServer.h"
#include "applayer/corvane/VxSelectionServer.h"

// A scene test with the selection server started and a perspective camera over the plane z = 0,
// looking down from (1, 1, 10); picks go through it.
class PickTest : public SceneTest {
protected:
  void SetUp() override {
    SceneTest::SetUp();
    VxSelectionServer::init();
    camera.setViewportSize(Vector2s(400, 400));
    camera.adjustViewRatio(Vector2s(400, 400));
    camera.setViewing(Vector3f(1, 1, 10), Vector3f(0, 0, -1), Vector3f(0, 1, 0));
    KCameraServer::setCurrentCamera(&camera);
  }
  void TearDown() override {
    KCameraServer::setCurrentCamera(nullptr);
    VxSelectionServer::exit();
    SceneTest::TearDown();
  }
  Vector2s pixelOf(const Vector3f& p) const { return camera.world2window(p); }

  KCamera camera;
};
