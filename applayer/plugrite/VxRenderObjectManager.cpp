/*
 * Turns the visible part of a scene graph into render objects sorted into groups for drawing. A
 * render walks the links down from the root and keeps two caches: an entry per shape, holding
 * primitives built from its geometry, and an entry per path of links, holding the objects that
 * draw the shape at that place. Paths that lead to the same shape share its primitives, and a
 * generation number tells their objects when these were rebuilt. Entries the walk did not reach
 * are dropped at its end, paths before shapes, because the objects point at the shapes'
 * primitives.
 */
#include "applayer/plugrite/VxRenderObjectManager.h"

#include "geometry/Data/Geometry/VxDisplayLineStripPrimitive.h"
#include "geometry/Data/Geometry/VxDisplayPolygonPrimitive.h"
#include "geometry/Data/Geometry/VxDisplayTrianglePrimitive.h"
#include "geometry/Data/Geometry/VxEdgeData.h"
#include "geometry/Data/Geometry/VxTrianglesCacheData.h"
#include "kernel/KCameraServer.h"
#include "kernel/KRenderServer.h"
#include "applayer/corvane/VxFSSubdivCache.h"
#include "applayer/corvane/VxFaceSetGeom.h"
#include "applayer/corvane/VxNode.h"
#include "applayer/corvane/VxNodeLink.h"
#include "applayer/corvane/VxNodePath.h"
#include "applayer/corvane/VxPolylineSetGeom.h"
#include "applayer/corvane/VxRealtimeRenderer.h"
#include "applayer/corvane/VxSceneGraph.h"
#include "applayer/corvane/VxSelection.h"
#include "applayer/corvane/VxShape.h"
#include "applayer/plugrite/VxFaceDomainManager.h"
#include "applayer/plugrite/VxMaterialServer.h"
#include "applayer/plugrite/VxRenderObject.h"
#include "applayer/plugrite/VxRenderObjectCreator.h"
#include "applayer/plugrite/VxRenderSettings.h"

#include <algorithm>
#include <array>

namespace {

// Every primitive a manager keeps, and its shape (main thread only). Never destroyed: a scene
// graph that an undo record keeps until the process exits drops its primitives after the
// statics are gone.
std::map<const VxDisplayPrimitive*, VxShape*>& primitiveShapes() {
  static auto* shapes = new std::map<const VxDisplayPrimitive*, VxShape*>;
  return *shapes;
}

// The triangles of each face as corners into points: the mesh's points and any the
// triangulation had to add where a face crosses itself. Faces the triangulator cannot take
// fall back to fans over their outer loop. Corners out of range are left out.
void triangulateFaces(const VxFaceSetData& data, QsArray<Vector3f>& points, QsArray<int>& corners,
                      QsArray<int>& faceTriangles) {
  // The fan fallback indexes the mesh's own points, so they are the starting value; an accepted
  // triangulation replaces them below.
  points = data.m_points;
  corners.clear();
  faceTriangles.clear();
  const int numFaces = data.getNumFaces();
  // Starts are counted in triangles, not corners, and there is one more than there are faces: face
  // f has the triangles from entry f up to entry f + 1.
  faceTriangles.push_back(0);
  if (data.m_faces.size() >= 2) {
    VxTrianglesCacheData cache;
    const QsArray<int>* triangles =
        cache.getTrianglesAsPointIndices(&data.m_points, &data.m_faces, &data.m_loops, &data.m_vertices);
    const QsArray<int>* offsets = cache.getFace2Triangles(&data.m_points, &data.m_faces, &data.m_loops, &data.m_vertices);
    // The cached result is used only if its offsets cover all the faces and end exactly at the
    // last triangle; otherwise the fans below are built.
    if (triangles && offsets && offsets->size() == numFaces + 1 && (*offsets)[numFaces] * 3 == triangles->size()) {
      const int numPoints = cache.getNumTrianglePoints();
      points.assign(cache.getTrianglePoints(), cache.getTrianglePoints() + numPoints);
      for (int f = 0; f < numFaces; ++f) {
        for (int t = (*offsets)[f]; t < (*offsets)[f + 1]; ++t) {
          const int* c = triangles->begin() + 3 * t;
          if (std::min({c[0], c[1], c[2]}) < 0 || std::max({c[0], c[1], c[2]}) >= numPoints) continue;
          corners.insert(corners.vend(), c, c + 3);
        }
        // Taken from the corners kept so far, not from the cache's offsets, so a skipped triangle
        // shortens its face's range. With offsets {0, 2, 4} and one triangle of face 0 skipped,
        // the starts become {0, 1, 3}.
        faceTriangles.push_back(corners.size() / 3);
      }
      return;
    }
  }
  const int numPoints = data.getNumPoints();
  for (int f = 0; f < numFaces; ++f) {
    const int n = data.getNumVertices(f, 0);
    const int* loop = data.getPtrVertices(f, 0);
    bool inRange = loop && n >= 3;
    for (int i = 0; inRange && i < n; ++i) inRange = loop[i] >= 0 && loop[i] < numPoints;
    // A fan around the loop's first corner: the loop 5, 6, 7, 8 gives 5, 6, 7 and 5, 7, 8. A loop
    // with one bad index gives no triangles at all, and its face then has an empty range.
    for (int i = 1; inRange && i + 1 < n; ++i)
      for (int c : {loop[0], loop[i], loop[i + 1]}) corners.push_back(c);
    faceTriangles.push_back(corners.size() / 3);
  }
}

// The slots [first, end) of face f's loops.
std::pair<int, int> faceSlots(const VxFaceSetData& data, int f) {
  // Quads need no offset tables: face 2 has slots 8 to 11. The end is clipped for a vertex list
  // that stops short.
  if (data.m_allQuads) return {4 * f, std::min(4 * f + 4, data.m_vertices.size())};
  if (f + 1 >= data.m_faces.size()) return {0, 0};
  // Two tables are followed, faces to loops and loops to slots, so the range spans the outer loop
  // and the holes together. With faces {0, 2} and loops {0, 4, 8}, face 0 has the slots [0, 8).
  // Offsets that do not fit give the empty range.
  const int firstLoop = data.m_faces[f], endLoop = data.m_faces[f + 1];
  if (firstLoop < 0 || endLoop >= data.m_loops.size() || firstLoop > endLoop) return {0, 0};
  const int first = data.m_loops[firstLoop], end = data.m_loops[endLoop];
  if (first < 0 || end > data.m_vertices.size() || first > end) return {0, 0};
  return {first, end};
}

}  // namespace

// What is built from one shape's geometry, shared by all the paths that show the shape. It owns
// the primitives and holds a reference on the shape for as long as it exists.
struct VxRenderObjectManager::ShapeEntry {
  struct Domain {
    int32_t domain;
    // Both ranges are half-open. The first counts entries of the triangle primitive's index array,
    // the second counts blocks, one per visible face.
    int32_t firstIndex, endIndex;
    int32_t firstBlock, endBlock;
  };

  explicit ShapeEntry(VxShape* s) : shape(s) { shape->ref(); }
  // The primitives leave the registry before the members that own them are destroyed, so a lookup
  // cannot find a freed primitive. The shape is released after that, since the registry's values
  // point at it.
  ~ShapeEntry() {
    for (VxDisplayPrimitive* p : {static_cast<VxDisplayPrimitive*>(triangles.get()),
                                  static_cast<VxDisplayPrimitive*>(polygons.get()),
                                  static_cast<VxDisplayPrimitive*>(strips.get())})
      if (p) primitiveShapes().erase(p);
    shape->unref();
  }
  template <class P>
  P* primitive(std::unique_ptr<P>& p) {
    // Made and registered on first use. Later rebuilds refill the same primitive, so its address
    // and its registry entry stay valid for the entry's life.
    if (!p) {
      p = std::make_unique<P>();
      primitiveShapes()[p.get()] = shape;
    }
    return p.get();
  }

  void buildTriangles(const VxFaceSetData& data, const QsArray<int>& faceDomains, int numDomains);
  void buildPolygons(const VxFaceSetData& data);
  void buildStrips(const VxPolylineSetData& data);
  // The box of the points of the built primitives, in the shape's own space (zero when empty).
  void updateBox();
  // Frees the buffer objects and display lists of the primitives through the renderer.
  void releaseGLCaches(VxRealtimeRenderer& renderer) {
    for (VxDisplayPrimitive* p : {static_cast<VxDisplayPrimitive*>(triangles.get()),
                                  static_cast<VxDisplayPrimitive*>(polygons.get()),
                                  static_cast<VxDisplayPrimitive*>(strips.get())})
      if (p) renderer.clearAllGLCaches(p);
  }

  VxShape* shape;
  // The geometry of the last build, compared with the shape's current one to notice a replacement.
  VxGeom* geom = nullptr;
  // Starts set, so the first time the shape is shown it is built.
  bool dirty = true;
  bool seen = false;
  // Polygons are built only once a render mode shows edges, and a rebuild of the shape clears this
  // again.
  bool polygonsBuilt = false;
  // Grows at each rebuild of the primitives, so that the objects drawing them know.
  uint32_t generation = 0;
  std::unique_ptr<VxDisplayTrianglePrimitive> triangles;
  std::unique_ptr<VxDisplayPolygonPrimitive> polygons;
  std::unique_ptr<VxDisplayLineStripPrimitive> strips;
  // The loops buildPolygons accepted, which may be fewer or more than the faces.
  int32_t numPolygons = 0;
  std::array<float, 3> boxMin{0.0f, 0.0f, 0.0f};
  std::array<float, 3> boxMax{0.0f, 0.0f, 0.0f};
  // The domains with visible faces, in domain order, and the face domains they were built from.
  std::vector<Domain> domains;
  QsArray<int> faceDomains;
  // The mesh as the selection objects draw it: triangle points (the mesh's first), the
  // triangles' corners, each face's first triangle and one more for the end, face normals.
  QsArray<Vector3f> selPositions;
  QsArray<int> selTriangles;
  QsArray<int> selTriangleStarts;
  QsArray<Vector3f> selFaceNormals;
};

// The objects that draw a shape at one path. They are owned through plain pointers and there is no
// destructor to free them, so deleteObjects has to run before an entry is erased.
struct VxRenderObjectManager::PathEntry {
  VxShape* shape = nullptr;
  std::vector<VxRenderObjectTriangle*> triangles;
  VxRenderObject* edges = nullptr;
  bool edgesArePolyEdges = false;
  bool seen = false;
  // The shape generation the objects last drew. It starts at 0 while a built shape has at least 1,
  // so a new path sees its first render as a change.
  uint32_t generation = 0;
  // The selection objects of the path's points, edges and faces (null: nothing marked), and
  // the shape generation their geometry was taken from.
  std::array<VxRenderObjectSelPrim*, 3> selections{};
  uint32_t selectionGeneration = 0;
};

// Faces sorted by domain; each face one block, its triangles' corners one display vertex each
// with the face's normal (flat facets).
void VxRenderObjectManager::ShapeEntry::buildTriangles(const VxFaceSetData& data, const QsArray<int>& domainsByFace,
                                                       int numDomains) {
  QsArray<Vector3f> points;
  QsArray<int> corners, faceTriangles;
  triangulateFaces(data, points, corners, faceTriangles);
  const int numFaces = data.getNumFaces();
  QsArray<int> indices;
  QsArray<Vector3f> vertices, normals;
  QsArray<Vector2f> uvs;
  QsArray<int> blockOffsets, faceRanges;
  // Two entries per face, first and end index. Faces left out below keep 0, 0, an empty range.
  faceRanges.resize(2 * numFaces, 0);
  domains.clear();
  // Normals and texture coordinates are given per slot (a corner of a face's loop); the mesh
  // has them only when every slot has an index in range.
  const int numSlots = data.m_vertices.size();
  const auto everySlotIn = [&](const QsArray<int>& slotIndices, int count) {
    if (slotIndices.size() != numSlots || numSlots == 0) return false;
    for (int i : slotIndices)
      if (i < 0 || i >= count) return false;
    return true;
  };
  const bool slotNormals = everySlotIn(data.m_normalIndices, data.m_normals.size());
  const VxCoordsUVWData& texCoords = data.getTexCoords();
  const bool slotUVs = everySlotIn(texCoords.m_indices, texCoords.m_uv.size());
  // One pass over the faces per domain puts a domain's faces next to each other, so one index
  // range draws them. With domains {1, 0, 1} for three quads, face 1 comes first with indices 0 to
  // 5 and block 0, then faces 0 and 2 with indices 6 to 17 and blocks 1 and 2.
  for (int d = 0; d < numDomains; ++d) {
    Domain domain{d, indices.size(), 0, blockOffsets.size(), 0};
    for (int f = 0; f < numFaces; ++f) {
      // A face whose domain number lies outside 0 to numDomains - 1 matches no pass and so is not
      // drawn.
      if (f >= domainsByFace.size() || domainsByFace[f] != d) continue;
      const Vector3f normal = data.getFaceNormal(f);
      const auto [firstSlot, endSlot] = faceSlots(data, f);
      // Pushed even when the face has no triangles, so that the block count matches the faces
      // taken.
      blockOffsets.push_back(indices.size());
      faceRanges[2 * f] = indices.size();
      for (int k = 3 * faceTriangles[f]; k < 3 * faceTriangles[f + 1]; ++k) {
        const int point = corners[k];
        // The slot of the face at that point; a point the triangulation added has none and
        // takes the face's normal and its first slot's coordinates.
        int slot = -1;
        // The first match wins when a face passes through the same point twice.
        for (int v = firstSlot; v < endSlot && slot == -1; ++v)
          if (data.m_vertices[v] == point) slot = v;
        // Corners are not shared between triangles: each index equals its own position, so
        // neighbouring faces can differ in normal and texture coordinates at a common point.
        indices.push_back(vertices.size());
        vertices.push_back(points[point]);
        normals.push_back(slotNormals && slot != -1 ? data.m_normals[data.m_normalIndices[slot]] : normal);
        // Coordinates are added for all the vertices or for none, which keeps the array either as
        // long as the vertices or empty.
        if (slotUVs) {
          const int uvSlot = slot != -1 ? slot : firstSlot;
          uvs.push_back(uvSlot < endSlot ? texCoords.m_uv[texCoords.m_indices[uvSlot]] : Vector2f(0.0f, 0.0f));
        }
      }
      faceRanges[2 * f + 1] = indices.size();
    }
    domain.endIndex = indices.size();
    domain.endBlock = blockOffsets.size();
    // A domain without faces gets no entry and so no render object. Positions in this list can
    // therefore differ from domain numbers, which is why the number is stored.
    if (domain.endBlock > domain.firstBlock) domains.push_back(domain);
  }
  // The closing offset: block b runs from offset b to offset b + 1, the last one included.
  blockOffsets.push_back(indices.size());

  VxDisplayTrianglePrimitive* p = primitive(triangles);
  // The old buffers and lists hold the old mesh: drop them before the new arrays go in.
  p->clear();
  p->getDisplayListCache().invalidate();
  QsArray<int> pointOffsets, pointList, normalOffsets, normalList, uvOffsets, uvList;
  p->swapArrays(indices, vertices, 0, nullptr, normals, 0, nullptr, uvs, 0, nullptr, pointOffsets, pointList,
                nullptr, nullptr, normalOffsets, normalList, nullptr, nullptr, uvOffsets, uvList, nullptr, nullptr);
  p->m_blockOffsets.swap(blockOffsets);
  p->m_faceIndexRanges.swap(faceRanges);
  p->m_quads = false;
  p->m_shape = shape;

  // What the selection objects of the faces draw: the same triangles over the same points.
  selPositions.swap(points);
  // These swaps empty the local arrays into the members, so they must come after the loop above,
  // which still reads them. Unlike the display primitive, these arrays cover hidden faces too, so
  // face numbers index them directly.
  selTriangles.swap(corners);
  selTriangleStarts.swap(faceTriangles);
  selFaceNormals.resize(numFaces);
  for (int f = 0; f < numFaces; ++f) selFaceNormals[f] = data.getFaceNormal(f);
}

// Every loop of every face one polygon over the mesh's points; each face one block.
void VxRenderObjectManager::ShapeEntry::buildPolygons(const VxFaceSetData& data) {
  const int numPoints = data.getNumPoints();
  QsArray<int> indices, starts, counts, blocks;
  for (int f = 0; f < data.getNumFaces(); ++f) {
    // Blocks are offsets into the polygons, one more than there are faces. A face with a hole, a
    // face whose loop is rejected and a plain face give {0, 2, 2, 3}.
    blocks.push_back(starts.size());
    for (int l = 0; l < data.getNumLoops(f); ++l) {
      const int n = data.getNumVertices(f, l);
      const int* loop = data.getPtrVertices(f, l);
      bool inRange = loop && n >= 2;
      for (int i = 0; inRange && i < n; ++i) inRange = loop[i] >= 0 && loop[i] < numPoints;
      // A rejected loop is left out whole; the face's other loops are still taken.
      if (!inRange) continue;
      starts.push_back(indices.size());
      counts.push_back(n);
      indices.insert(indices.vend(), loop, loop + n);
    }
  }
  blocks.push_back(starts.size());
  numPolygons = starts.size();

  VxDisplayPolygonPrimitive* p = primitive(polygons);
  p->clear();
  p->getDisplayListCache().invalidate();
  // A copy of the points, because the swap below takes the array and the mesh must keep its own.
  QsArray<Vector3f> vertices = data.m_points, normals;
  QsArray<int> pointOffsets, pointList, normalOffsets, normalList;
  p->swapArrays(indices, starts, counts, vertices, 0, nullptr, normals, 0, nullptr, pointOffsets, pointList, nullptr,
                nullptr, normalOffsets, normalList, nullptr, nullptr);
  p->getBlocks().swap(blocks);
  // Until the shape's next rebuild the polygons stay as they are, even if the render mode stops
  // showing edges in between.
  polygonsBuilt = true;
}

void VxRenderObjectManager::ShapeEntry::buildStrips(const VxPolylineSetData& data) {
  VxDisplayLineStripPrimitive* p = primitive(strips);
  p->clear();
  p->deleteArrays();
  p->getDisplayListCache().invalidate();
  // Offsets beyond the points would be read out of bounds: such a record draws nothing.
  const int n = data.m_points.size();
  // The starts must be in order and lie within 0 to n: for 5 points {0, 3, 5} passes and {0, 6}
  // does not. On failure the primitive stays empty, having been cleared above.
  bool sound = data.m_starts.size() >= 1;
  for (int i = 0; sound && i < data.m_starts.size(); ++i)
    sound = data.m_starts[i] >= 0 && data.m_starts[i] <= n && (i == 0 || data.m_starts[i] >= data.m_starts[i - 1]);
  if (sound) p->buildArraysFromPolylineSet(data.m_points, data.m_starts, data.m_closed);
}

void VxRenderObjectManager::ShapeEntry::updateBox() {
  bool any = false;
  // The polygons take no part: they are built after the box has been taken.
  for (VxDisplayPrimitive* p : {static_cast<VxDisplayPrimitive*>(triangles.get()),
                                static_cast<VxDisplayPrimitive*>(strips.get())}) {
    if (!p) continue;
    for (const Vector3f& v : p->getPoints()) {
      for (int i = 0; i < 3; ++i) {
        // The first point sets both corners of the box, so the zeros or the box of an earlier
        // build do not count.
        boxMin[i] = any ? std::min(boxMin[i], v[i]) : v[i];
        boxMax[i] = any ? std::max(boxMax[i], v[i]) : v[i];
      }
      any = true;
    }
  }
  if (!any) boxMin = boxMax = {0.0f, 0.0f, 0.0f};
}

VxRenderObjectManager::VxRenderObjectManager(VxSceneGraph* graph) : m_graph(graph) {}

VxRenderObjectManager::~VxRenderObjectManager() { clearAll(); }

// The old factory's objects go, and with them the groups that list them. The shape entries stay,
// since primitives do not depend on the factory; the next render makes new objects over them.
void VxRenderObjectManager::setRenderObjectCreator(VxRenderObjectCreator* creator) {
  if (creator == m_creator) return;
  for (auto& [path, entry] : m_paths) deleteObjects(*entry);
  m_paths.clear();
  deleteMarks();
  for (QsArray<VxRenderObject*>& group : m_groups) group.clear();
  m_creator = creator;
}

// Passes the renderer to the path objects already made; those made or shown later get it when
// showShape places them.
void VxRenderObjectManager::setRenderer(VxRealtimeRenderer* renderer) {
  m_renderer = renderer;
  for (auto& [path, entry] : m_paths) {
    for (VxRenderObject* o : entry->triangles) o->setCurrentRenderer(renderer);
    if (entry->edges) entry->edges->setCurrentRenderer(renderer);
    for (VxRenderObject* o : entry->selections)
      if (o) o->setCurrentRenderer(renderer);
  }
}

// Marks the shape's entry for rebuilding at the next render and queues it for
// invalidateChangedPrimitives. Nodes that are not shapes, and shapes without an entry, are
// ignored.
void VxRenderObjectManager::nodeChanged(VxNode* node) {
  VxShape* shape = VxShape::cast(node);
  auto it = m_shapes.find(shape);
  if (it == m_shapes.end()) return;
  // A shape already marked is not queued again.
  if (!it->second->dirty) m_changedShapes.push_back(shape);
  it->second->dirty = true;
}

// Drops the display lists of the queued shapes but leaves their arrays and dirty flags alone: the
// rebuild itself happens when render next shows them.
void VxRenderObjectManager::invalidateChangedPrimitives() {
  // Only looked up, never followed: a shape that has gone meanwhile is simply not found.
  for (VxShape* shape : m_changedShapes) {
    auto it = m_shapes.find(shape);
    if (it == m_shapes.end()) continue;
    ShapeEntry& se = *it->second;
    for (VxDisplayPrimitive* p : {static_cast<VxDisplayPrimitive*>(se.triangles.get()),
                                  static_cast<VxDisplayPrimitive*>(se.polygons.get()),
                                  static_cast<VxDisplayPrimitive*>(se.strips.get())})
      if (p) p->getDisplayListCache().invalidate();
  }
  m_changedShapes.clear();
}

void VxRenderObjectManager::render() {
  // The groups hold borrowed pointers, so they are emptied before any object can be deleted.
  // Without a factory, graph or root they stay empty, while the cached entries are kept.
  for (QsArray<VxRenderObject*>& group : m_groups) group.clear();
  if (m_creator && m_graph && m_graph->getRoot()) {
    // The walk sets these flags again on what it shows; what is still unset afterwards is removed.
    for (auto& [shape, entry] : m_shapes) entry->seen = false;
    for (auto& [path, entry] : m_paths) entry->seen = false;
    // Must come before the walk, because showSelection looks up each path's marks.
    collectMarks();
    beginMarks();
    std::vector<VxNodeLink*> path;
    visit(m_graph->getRoot(), MatAff4f::identity(), path);
    // The marks point into the selections' own contexts, so they are not kept beyond the walk.
    m_marks.clear();
    // Objects of paths no longer shown go, then the primitives of shapes no longer shown.
    for (auto it = m_paths.begin(); it != m_paths.end();) {
      if (it->second->seen) {
        ++it;
        continue;
      }
      deleteObjects(*it->second);
      it = m_paths.erase(it);
    }
    for (auto it = m_shapes.begin(); it != m_shapes.end();) {
      if (it->second->seen) {
        ++it;
        continue;
      }
      // The primitives' buffer objects and display lists go with them, through the renderer
      // whose context is current while it renders.
      if (m_renderer) it->second->releaseGLCaches(*m_renderer);
      it = m_shapes.erase(it);
    }
    endMarks();
  }
  if (m_graph) m_graph->renderCachesUpdated();
}

// Walks depth first, with path holding the links from the root to the current node. A hidden link
// cuts off everything below it. A node reached through two links is visited once per link, each
// time with its own path and transform.
void VxRenderObjectManager::visit(VxNode* node, const MatAff4f& parentWorld, std::vector<VxNodeLink*>& path) {
  for (int i = 0; i < node->getNumChildren(); ++i) {
    VxNodeLink* link = node->getChildLink(i);
    if (!link || !link->isVisible() || !link->getChild()) continue;
    // A node met again below itself would be walked forever.
    if (std::any_of(path.begin(), path.end(), [&](VxNodeLink* l) { return l->getChild() == link->getChild(); }))
      continue;
    MatAff4f world;
    world.setMultOf(parentWorld, link->getTransform());
    // Pushed before showShape, which uses the path with this link as its key, and popped once the
    // subtree is done.
    path.push_back(link);
    if (VxShape* shape = VxShape::cast(link->getChild())) showShape(shape, world, path);
    visit(link->getChild(), world, path);
    path.pop_back();
  }
}

VxRenderObjectManager::ShapeEntry& VxRenderObjectManager::shapeEntry(VxShape* shape) {
  // For a new shape the lookup inserts an empty pointer, which is filled at once; making the entry
  // takes the reference on the shape.
  std::unique_ptr<ShapeEntry>& entry = m_shapes[shape];
  if (!entry) entry = std::make_unique<ShapeEntry>(shape);
  return *entry;
}

// Brings the shape's shared primitives up to date first, then this path's objects, and lists those
// in the groups. A second path to the same shape in one render normally finds the primitives
// current and only makes its own objects.
void VxRenderObjectManager::showShape(VxShape* shape, const MatAff4f& world, const std::vector<VxNodeLink*>& path) {
  VxGeom* geom = shape->getGeometry();
  const VxFaceSetGeom* faces = VxFaceSetGeom::cast(geom);
  const VxPolylineSetGeom* lines = VxPolylineSetGeom::cast(geom);
  // Leaving before the seen flag is set means a shape whose geometry became another kind loses its
  // entries at the end of this render.
  if (!faces && !lines) return;
  ShapeEntry& se = shapeEntry(shape);
  se.seen = true;
  bool rebuild = se.dirty || se.geom != geom;
  QsArray<int> faceDomains;
  VxFaceDomainManager* domains = shape->getFaceDomainManager();
  if (faces) {
    faceDomains = domains->getVisibleDomainsByFace();
    // Hidden faces are left out of the triangles, so a change of visibility or domain needs a
    // rebuild even when the mesh is the same.
    rebuild = rebuild || faceDomains != se.faceDomains;
  }
  if (rebuild) {
    if (faces) se.buildTriangles(faces->getFaceSetData(), faceDomains, domains->getNumFaceDomains());
    if (lines) se.buildStrips(lines->getPolylineSetData());
    // Swapped only after buildTriangles has read it; the entry then keeps it to compare with at
    // the next render.
    se.faceDomains.swap(faceDomains);
    se.polygonsBuilt = false;
    se.dirty = false;
    se.geom = geom;
    ++se.generation;
    se.updateBox();
  }
  const bool polyEdges = faces && renderModeShowsEdges(m_graph->getRenderMode());
  if (polyEdges && !se.polygonsBuilt) {
    se.buildPolygons(faces->getFaceSetData());
    // Counts as another build, so that objects drawing the shape are invalidated. A shape first
    // shown in a mode with edges goes from 0 to 2.
    ++se.generation;
  }

  std::unique_ptr<PathEntry>& slot = m_paths[path];
  if (!slot) slot = std::make_unique<PathEntry>();
  PathEntry& pe = *slot;
  pe.seen = true;
  // The same links can lead to another shape once a link's child is replaced; the objects made for
  // the old one are dropped.
  if (pe.shape != shape) {
    deleteObjects(pe);
    pe.shape = shape;
  }
  // Compared before the number is updated on the next line, because place uses the result for all
  // the path's objects.
  const bool changed = pe.generation != se.generation;
  pe.generation = se.generation;
  MatAff4f transform = world;
  // What the objects of a path have in common, set again at each render since the transform, box
  // and renderer may have changed. Only a new generation invalidates the object.
  const auto place = [&](VxRenderObject* o, VxDisplayPrimitive* primitive) {
    o->setPrimitive(primitive);
    o->setTransformationMatrix(transform.getValue());
    o->setCurrentRenderer(m_renderer);
    o->setBBox(se.boxMin.data(), se.boxMax.data());
    if (changed) o->invalidate();
  };

  // One triangle object per domain with visible faces: objects already made are kept.
  const size_t numTriangles = faces ? se.domains.size() : 0;
  while (pe.triangles.size() > numTriangles) {
    delete pe.triangles.back();
    pe.triangles.pop_back();
  }
  while (pe.triangles.size() < numTriangles) {
    VxRenderObject* made = m_creator->createTriangle();
    auto* triangle = dynamic_cast<VxRenderObjectTriangle*>(made);
    if (!triangle) {
      // A factory that answers another kind gets its object back unused.
      delete made;
      // The path then has fewer objects than domains; the loop below counts objects, so it stays
      // within both lists.
      break;
    }
    pe.triangles.push_back(triangle);
  }
  // Objects are matched to domains by position, so one kept from the last render may now stand for
  // another domain. Its number, material and ranges are therefore all set again.
  for (size_t i = 0; i < pe.triangles.size(); ++i) {
    VxRenderObjectTriangle* t = pe.triangles[i];
    const ShapeEntry::Domain& d = se.domains[i];
    place(t, se.triangles.get());
    VxMaterialDomain* domain = domains->getDomainMaterial(d.domain);
    t->setDomain(d.domain);
    t->setMaterial(domain && domain->getMaterial() ? domain->getMaterial()
                                                   : VxMaterialServer::getDefaultSurfaceMaterial());
    t->setIndexRange(d.firstIndex, d.endIndex);
    t->setBlockRange(d.firstBlock, d.endBlock);
    m_groups[e_triangle].push_back(t);
  }

  // The lines: polygon edges of a face set, strips of a curve.
  const bool wantEdges = polyEdges || lines;
  // Polygon edges and line strips are different kinds of object, so one cannot be reused as the
  // other.
  if (pe.edges && (!wantEdges || pe.edgesArePolyEdges != polyEdges)) {
    delete pe.edges;
    pe.edges = nullptr;
  }
  if (wantEdges && !pe.edges) {
    VxRenderObject* made = polyEdges ? m_creator->createPolyEdges() : m_creator->createLineStrip();
    // The kind is checked here because the static casts below rely on it.
    const bool right = polyEdges ? dynamic_cast<VxRenderObjectPolyEdges*>(made) != nullptr
                                 : dynamic_cast<VxRenderObjectLineStrip*>(made) != nullptr;
    if (right) {
      pe.edges = made;
      pe.edgesArePolyEdges = polyEdges;
    } else {
      delete made;
    }
  }
  if (pe.edges) {
    auto* segment = static_cast<VxRenderObjectSegment*>(pe.edges);
    if (polyEdges) {
      place(segment, se.polygons.get());
      static_cast<VxRenderObjectPolyEdges*>(segment)->setPolygonRange(0, se.numPolygons);
    } else {
      place(segment, se.strips.get());
      segment->setPointsDisplayed(VxRenderSettings::getDisplayCurvePoints());
    }
    // Chosen at each render, so a line that gains or loses its material changes group.
    m_groups[segment->getLineMaterial() ? e_lighted : e_flat].push_back(segment);
  }

  showSelection(pe, se, faces, lines, path, place);
  showMarks(shape, se.boxMin.data(), se.boxMax.data(), world, path);
}

// Gives a selection's path the same form as the one visit builds, so the two can be compared as
// map keys.
std::vector<VxNodeLink*> VxRenderObjectManager::pathKey(const VxPath& path) {
  std::vector<VxNodeLink*> links;
  links.reserve(path.getLength());
  for (int l = 0; l < path.getLength(); ++l) links.push_back(path.getLink(l));
  return links;
}

void VxRenderObjectManager::collectMarks() {
  m_marks.clear();
  const auto collect = [&](const VxSelection* selection, bool highlighted) {
    if (!selection) return;
    for (int i = 0; i < selection->getNumItems(); ++i) {
      const VxSelectionItem* item = selection->getSelectionItem(i);
      const VxNodePath* object = item ? item->getObject() : nullptr;
      if (!object) continue;
      // A path both selected and highlighted has one record with both pointers set. If two items
      // of one selection have the same path, the later one replaces the earlier.
      Marks& marks = m_marks[pathKey(object->getPath())];
      (highlighted ? marks.highlighted : marks.selected) = &object->getSelectionContext();
    }
  };
  collect(m_graph->getVxSelection(), false);
  collect(m_graph->getLastHilight(), true);
}

// Keeps up to three objects for the path, for marked points, edges and faces. Their geometry is
// kept while the shape's generation stays the same, so a change of selection alone only passes new
// flags.
void VxRenderObjectManager::showSelection(PathEntry& pe, const ShapeEntry& se, const VxFaceSetGeom* faces,
                                          const VxPolylineSetGeom* lines, const std::vector<VxNodeLink*>& path,
                                          const std::function<void(VxRenderObject*, VxDisplayPrimitive*)>& place) {
  auto found = m_marks.find(path);
  // A path without marks gets an empty record, which makes the loop below delete any objects left
  // from before.
  const Marks marks = found == m_marks.end() ? Marks{} : found->second;
  // Flags with no set bit draw nothing: the same as none.
  const auto flagsOf = [](const VxSelectionContext* context, int kind) -> const QsBoolArray* {
    if (!context) return nullptr;
    const QsBoolArray& flags = kind == 0   ? context->getSelectedPoints()
                               : kind == 1 ? context->getSelectedEdges()
                                           : context->getSelectedFaces();
    return flags.findFirst(true) != -1 ? &flags : nullptr;
  };
  // Geometry taken from an older build of the shape is remade, never patched.
  const bool remake = pe.selectionGeneration != se.generation;
  pe.selectionGeneration = se.generation;
  static const Group kGroups[3] = {e_points, e_edges, e_faces};
  for (int kind = 0; kind < 3; ++kind) {
    VxRenderObjectSelPrim*& object = pe.selections[kind];
    const QsBoolArray* selected = flagsOf(marks.selected, kind);
    const QsBoolArray* highlighted = flagsOf(marks.highlighted, kind);
    // Curves have points only.
    const bool wanted = (selected || highlighted) && (faces || (lines && kind == 0));
    // Deleted here while the groups do not yet list it: they are emptied at the start of a render
    // and the object is added further down.
    if (object && (!wanted || remake)) {
      delete object;
      object = nullptr;
    }
    if (!wanted) continue;
    if (!object) {
      object = makeSelection(kind, se, faces, lines);
      if (!object) continue;
    }
    // Either pointer may be null, when only the other kind of mark is present.
    object->keepFlags(selected, highlighted);
    object->setSelectedColor(VxRenderSettings::getSelectedEntityColor());
    object->setHighlightedColor(VxRenderSettings::getHighlightedColor());
    object->setSelectedHighlightedColor(VxRenderSettings::getSelectedHighlightedEntityColor());
    object->setSymmetryColor(VxRenderSettings::getSymmetryColor());
    // No primitive is given: these objects carry their own positions, filled in by makeSelection.
    place(object, nullptr);
    m_groups[kGroups[kind]].push_back(object);
  }
}

// Makes the object for one kind (0 points, 1 edges, 2 faces) and fills in its geometry; null if
// the factory gives something else. Kinds 1 and 2 need a face set, kind 0 a face set or a curve,
// which showSelection checks before calling.
VxRenderObjectSelPrim* VxRenderObjectManager::makeSelection(int kind, const ShapeEntry& se, const VxFaceSetGeom* faces,
                                                           const VxPolylineSetGeom* lines) {
  VxRenderObject* made = kind == 0   ? m_creator->createSelPoints()
                         : kind == 1 ? m_creator->createSelEdges()
                                     : m_creator->createSelFaces();
  VxRenderObjectSelPrim* object = nullptr;
  if (kind == 0) {
    if (auto* points = dynamic_cast<VxRenderObjectSelPoints*>(made)) {
      points->getPositions() = faces ? faces->getFaceSetData().m_points : lines->getPolylineSetData().m_points;
      object = points;
    }
  } else if (kind == 1) {
    if (auto* edges = dynamic_cast<VxRenderObjectSelEdges*>(made)) {
      edges->getPositions() = faces->getFaceSetData().m_points;
      edges->setEdgeWidth(VxRenderSettings::getSelectionEdgeWidth());
      const QsArray<VxEdgeData>& list = faces->getEdges();
      QsArray<int>& pairs = edges->getEdgePairs();
      pairs.reserve(2 * list.size());
      // Edge i takes entries 2i and 2i + 1: the edges 3-7 and 7-9 become {3, 7, 7, 9}.
      for (const VxEdgeData& e : list) {
        pairs.push_back(e.getFirst());
        pairs.push_back(e.getSecond());
      }
      object = edges;
    }
  } else if (auto* selectedFaces = dynamic_cast<VxRenderObjectSelFaces*>(made)) {
    selectedFaces->getPositions() = se.selPositions;
    selectedFaces->getTriangleIndices() = se.selTriangles;
    selectedFaces->getFaceTriangleStarts() = se.selTriangleStarts;
    selectedFaces->getFaceNormals() = se.selFaceNormals;
    object = selectedFaces;
  }
  // A factory that answers another kind gets its object back unused.
  if (!object) delete made;
  return object;
}

// Leaves the entry empty and ready for reuse. The groups are not touched, so a caller must make
// sure they no longer list these objects.
void VxRenderObjectManager::deleteObjects(PathEntry& entry) {
  for (VxRenderObject* o : entry.triangles) delete o;
  entry.triangles.clear();
  delete entry.edges;
  entry.edges = nullptr;
  for (VxRenderObjectSelPrim*& o : entry.selections) {
    delete o;
    o = nullptr;
  }
}

// The objects go before the shape entries, whose primitives they point at.
void VxRenderObjectManager::clearAll() {
  for (QsArray<VxRenderObject*>& group : m_groups) group.clear();
  deleteMarks();
  for (auto& [path, entry] : m_paths) deleteObjects(*entry);
  m_paths.clear();
  m_shapes.clear();
}

// The shape is borrowed, not referenced for the caller; null means that no manager keeps the
// primitive.
VxShape* VxRenderObjectManager::findPrimitiveShape(const VxDisplayPrimitive* primitive) {
  auto it = primitiveShapes().find(primitive);
  return it == primitiveShapes().end() ? nullptr : it->second;
}

// Appends pairs of first and end polygon for the faces visible in the part to redraw. Nothing is
// appended for a null primitive, and what blocks already holds is kept.
void VxRenderObjectManager::findVisiblePolygonBlocks(VxDisplayPolygonPrimitive* primitive, const MatAff4f& transform,
                                                     QsArray<int>& blocks) {
  if (!primitive) return;
  VxShape* shape = findPrimitiveShape(primitive);
  const VxFaceSetGeom* faces = shape ? VxFaceSetGeom::cast(shape->getGeometry()) : nullptr;
  // If the block table does not fit the geometry's current face count, faces cannot be mapped to
  // polygons, so the whole primitive is reported as one range.
  if (!faces || primitive->getBlocks().size() != faces->getNumFaces() + 1) {
    blocks.push_back(0);
    blocks.push_back(primitive->getPolygonStarts().size());
    return;
  }
  QsArray<int> faceBlocks;
  bool flag = false;
  VxFSSubdivCache* cache = shape->getSubdivCache()->getSubdivCache(flag);
  cache->getVisibleFaceBlocsInRect(KRenderServer::getPartToRedraw(), KCameraServer::getCurrentCamera(), transform,
                                   faceBlocks, flag);
  // Faces to polygons: a face with holes has several, a face without a sound loop none.
  for (int i = 0; i + 1 < faceBlocks.size(); i += 2) {
    int first = faceBlocks[i], end = faceBlocks[i + 1];
    primitive->convertSubdivBlocsToIndexBlocs(first, end);
    if (end <= first) continue;
    // A range that starts where the last one ended extends it: 0 to 2 followed by 2 to 5 becomes 0
    // to 5.
    if (!blocks.empty() && blocks.back() == first) {
      blocks.back() = end;
    } else {
      blocks.push_back(first);
      blocks.push_back(end);
    }
  }
}
