/*
 * Moves a cursor position onto a scene vertex while a snapping context is open. A nesting counter
 * and the list of hit paths are shared by all callers, and each attempt replaces the list.
 */
#include "applayer/corvane/VxSnapContext.h"

#include "core/MatAff4f.h"
#include "kernel/KSelectionModeServer.h"
#include "applayer/corvane/VxGeom.h"
#include "applayer/corvane/VxNode.h"
#include "applayer/corvane/VxSceneGraph.h"
#include "applayer/corvane/VxScenePick.h"
#include "applayer/corvane/VxShape.h"

namespace {

int& snapLevel() {
  static int level = 0;
  return level;
}

std::vector<VxPath>& lastSnapObjects() {
  static std::vector<VxPath> objects;
  return objects;
}

}  // namespace

void VxSnapContext::startSnap() { ++snapLevel(); }

void VxSnapContext::endSnap() {
  if (snapLevel() == 0) return;
  // After two opens, the first close goes from 2 to 1 and keeps the paths; the second reaches 0
  // and clears them.
  if (--snapLevel() == 0) lastSnapObjects().clear();
}

bool VxSnapContext::isSnapping() { return snapLevel() > 0; }

bool VxSnapContext::snapOnPoints(const KCamera& camera, const Vector2s& pixel, Vector3f& point) {
  std::vector<VxPath>& last = lastSnapObjects();
  // Emptied before the tests, so each failing return leaves no stale object.
  last.clear();
  VxSceneGraph* graph = VxSceneGraph::getCurrentSceneGraph();
  if (!isSnapping() || !graph) return false;
  VxPickResult hit;
  if (!VxScenePick::pick(*graph, camera, pixel, KSelectionModeServer::e_points, hit)) return false;
  const VxNode* node = hit.path.getTailNode();
  const auto* shape = VxShape::cast(node);
  const auto* points = VxGeomWithPoints::cast(shape ? shape->getGeometry() : nullptr);
  // The index addresses the point array directly: with 8 points, 0 to 7 pass.
  if (!points || !node->isSnapOnPoints() || hit.index < 0 || hit.index >= points->getNumPoints()) return false;
  MatAff4f world;
  hit.path.getTransform(world);
  world.multRightVec3f(point, points->getPointsPtr()[hit.index]);
  last.push_back(hit.path);
  return true;
}

const std::vector<VxPath>& VxSnapContext::getLastSnapObjects() { return lastSnapObjects(); }
