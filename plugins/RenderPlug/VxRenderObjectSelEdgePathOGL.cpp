#include "plugins/RenderPlug/VxRenderObjectSelEdgePathOGL.h"

#include <GL/glew.h>

#include <cstdint>
#include <memory>

#include "geometry/Data/Geometry/VxEdgeData.h"
#include "geometry/Data/Geometry/VxEdgeIndicesData.h"
#include "geometry/Data/Geometry/VxIndexedPolylineData.h"
#include "plugins/RenderPlug/VxSelPrimDrawing.h"

namespace {

// The index buffer every specific-edge drawer fills for one path at a time: room for 4096
// entries inside it, a heap block when a path needs more. Emptied at process exit.
class ScratchIndices {
public:
  static constexpr int kInnerRoom = 4096;

  ~ScratchIndices() { resize(0); }
  int size() const { return m_size; }
  int capacity() const { return m_capacity; }
  int32_t* data() { return m_heap ? m_heap.get() : m_inner; }
  void resize(int n) {
    if (n > m_capacity) {
      m_heap.reset(new int32_t[size_t(n)]);
      m_capacity = n;
    } else if (n == 0) {
      m_heap.reset();
      m_capacity = kInnerRoom;
    }
    m_size = n;
  }

private:
  int32_t m_inner[kInnerRoom];
  std::unique_ptr<int32_t[]> m_heap;
  int m_capacity = kInnerRoom;
  int m_size = 0;
};

ScratchIndices& scratch() {
  static ScratchIndices buffer;
  return buffer;
}

// Fills the scratch buffer with the position indices of path record data, checked against the
// node's edges and the positions; false (nothing to draw) for a record of another type, no
// entries, or an edge or index past what exists.
bool fillPathIndices(const VxTypedDataPtr& data, const QsArray<VxEdgeData>* edges, int numPositions) {
  ScratchIndices& buffer = scratch();
  const auto inPositions = [&](int p) { return p >= 0 && p < numPositions; };
  if (data.getPtr() && data.getType() == VxEdgeIndicesData::getDataClassType()) {
    const QsArray<DirIndex>& directed = static_cast<const VxEdgeIndicesData*>(data.getPtr())->m_indices;
    const int n = directed.size();
    if (n < 1 || !edges) return false;
    buffer.resize(n + 1);
    int32_t* out = buffer.data();
    for (int j = 0; j < n; ++j) {
      const int e = directed[j].getIndex();
      if (e < 0 || e >= edges->size()) return false;
      const VxEdgeData& edge = (*edges)[e];
      const bool reversed = directed[j].getDir() != 0;
      const int start = reversed ? edge.getSecond() : edge.getFirst();
      const int end = reversed ? edge.getFirst() : edge.getSecond();
      if (!inPositions(start) || !inPositions(end)) return false;
      if (j == 0) out[0] = start;
      out[j + 1] = end;
    }
    return true;
  }
  if (data.getPtr() && data.getType() == VxIndexedPolylineData::getDataClassType()) {
    const QsArray<int>& indices = static_cast<const VxIndexedPolylineData*>(data.getPtr())->m_indices;
    const int n = indices.size();
    if (n < 1) return false;
    for (int p : indices)
      if (!inPositions(p)) return false;
    buffer.resize(n);
    for (int j = 0; j < n; ++j) buffer.data()[j] = indices[j];
    return true;
  }
  return false;
}

}  // namespace

VxRenderObjectSelSpecificEdgesOGL::~VxRenderObjectSelSpecificEdgesOGL() = default;

int VxRenderObjectSelSpecificEdgesOGL::getScratchSize() { return scratch().size(); }
int VxRenderObjectSelSpecificEdgesOGL::getScratchCapacity() { return scratch().capacity(); }
void VxRenderObjectSelSpecificEdgesOGL::resizeScratch(int n) {
  if (n >= 0) scratch().resize(n);
}

void VxRenderObjectSelSpecificEdgesOGL::draw(GraphicDriver*, VxRenderObjectManager*) {
  const QsArray<Vector3f>& positions = getPositions();
  if (positions.empty() || !getNode() || !selectionHasFlagsToDraw(*this)) return;
  selectionVertexArray(positions);
  glLineWidth(getEdgeWidth());
  const QsArray<VxEdgeData>* edges = getNodeEdges();
  // Paths are numbered by the node's records: a flag past them finds no record.
  drawSelectionGroups(
      *this, INT32_MAX, VxSelSymmetryParts{},
      setCurrentColour,
      [] {},
      [&](int i) {
        if (!fillPathIndices(getPathData(i), edges, positions.size())) return;
        glDrawElements(GL_LINE_STRIP, scratch().size(), GL_UNSIGNED_INT, scratch().data());
      });
  glDisableClientState(GL_VERTEX_ARRAY);
}
