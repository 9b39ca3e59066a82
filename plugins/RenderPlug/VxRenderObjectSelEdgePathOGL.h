#pragma once

#include "applayer/plugrite/VxRenderObject.h"

// Edge paths of a node: each element one line strip through the positions, from a list of
// directed edges or an indexed polyline that the node gives. One scratch index buffer serves
// every such drawer for the whole process.
class VxRenderObjectSelSpecificEdgesOGL : public VxRenderObjectSelSpecificEdges {
public:
  ~VxRenderObjectSelSpecificEdgesOGL() override;
  void draw(GraphicDriver* driver, VxRenderObjectManager* manager) override;

  // The shared scratch buffer: entries in use and room (4096 inside it, more on the heap).
  static int getScratchSize();
  static int getScratchCapacity();
  // Resizing to n: above the room, a heap block of exactly n entries replaces the old one (its
  // contents are not kept); 0 frees the heap block; otherwise only the size changes.
  static void resizeScratch(int n);
};
