#pragma once

class VxNode;
class VxSceneGraph;

// Told after the scene graph's selection changed (once per outermost scene-graph bracket).
class VxSelectionListener {
public:
  virtual ~VxSelectionListener() = default;
  virtual void onSelectionChanged(VxSceneGraph* graph) = 0;
};

// Told after a node of the scene graph changed (its geometry, links or children).
class VxNodeGraphListener {
public:
  virtual ~VxNodeGraphListener() = default;
  virtual void onNodeGraphChanged(VxSceneGraph* graph, VxNode* node) = 0;
};
