#pragma once

#include "platform/kit/IwAxis2Placement.h"
#include "platform/kit/IwBrep.h"
#include "platform/kit/IwContext.h"
#include "platform/kit/IwPolyList.h"
#include "platform/kit/IwPolyPool.h"
#include "platform/kit/IwStatus.h"
#include "platform/kit/IwTA.h"
#include "platform/kit/IwVector.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// The kit's polygonal b-rep: planar n-gons with holes joined by radial half-edges.
//
// Every face owns loops (the first the outer one), every loop a cycle of directed half-edges
// (IwPolyEdge). A half-edge runs from its start vertex to the start vertex of the next half-edge
// of its loop. The half-edges that lie along one geometric edge form a ring through GetRadial:
// after sewing, the two uses of a manifold edge point at each other; a free (boundary) half-edge
// is its own radial. The b-rep owns faces, half-edges and vertices; each list keeps the order of
// creation (positions are the caller's indices).
class IwCPolyFace;
class IwPolyBrep;
class IwPolyBrepData;
class IwPolyBrepImage;
class IwPolyEdge;
class IwPolyFace;
class IwPolyLoop;

// A loop's half-edges in order, and a face's loops, the outer one first (IwPolyList.h).
using IwPolyEdgeList = IwPolyList<IwPolyEdge*, 4>;
using IwPolyLoopList = IwPolyList<IwPolyLoop*, 1>;

class IwPolyVertex : public IwTopology {
public:
  bool IsKindOf(int32_t id) const override { return id == IW_KIND_POLY_VERTEX || IwTopology::IsKindOf(id); }
  const IwPoint3d& GetPoint() const { return m_point; }
  void SetPoint(const IwPoint3d& point) { m_point = point; }
  double GetTolerance() const { return m_tolerance; }
  void SetTolerance(double tolerance) { m_tolerance = tolerance; }

private:
  friend class IwPolyBrep;
  friend class IwPolyInsertion;
  friend class IwPolyIntersector;
  friend class IwPolyMerge;
  friend class IwPolyPool<IwPolyVertex>;
  IwPolyVertex(const IwPoint3d& point, double tolerance) : m_point(point), m_tolerance(tolerance) {}
  IwPoint3d m_point;
  double m_tolerance;
  // Kit-internal scratch mark of one pass (IwPolyBrep::newPass).
  uint32_t m_pass = 0;
};

class IwPolyEdge : public IwTopology {
public:
  IwPolyVertex* GetStartVertex() const { return m_start; }
  // The start vertex of the next half-edge of the loop.
  IwPolyVertex* GetEndVertex() const;
  const IwPoint3d& GetStartPoint() const { return m_start->GetPoint(); }
  const IwPoint3d& GetEndPoint() const { return GetEndVertex()->GetPoint(); }
  // The partner half-edge across the edge; the half-edge itself while it is free.
  IwPolyEdge* GetRadial() const { return m_radial; }
  // The whole ring of half-edges along this edge, this one first.
  void GetAllRadials(IwTA<IwPolyEdge*>& radials) const;
  bool IsFree() const { return m_radial == this; }
  // start + t·(end − start)
  IwPoint3d EvaluatePoint(double t) const;
  // The same as a kit call: 1001, point untouched, for a t or a point that is not finite.
  IwStatus EvaluatePoint(double t, IwPoint3d& point) const;
  // The start point and the vector to the end point.
  void GetLine(IwPoint3d& start, IwVector3d& direction) const;
  IwPolyLoop* GetPolyLoop() const { return m_loop; }
  IwPolyFace* GetPolyFace() const;
  IwPolyEdge* GetNext() const;
  IwPolyEdge* GetPrevious() const;
  int32_t GetLongValue() const { return m_long; }
  void SetLongValue(int32_t value) { m_long = value; }

private:
  friend class IwPolyBrep;
  friend class IwPolyFace;
  friend class IwPolyInsertion;
  friend class IwPolyIntersector;
  friend class IwPolyMerge;
  friend class IwPolyPool<IwPolyEdge>;
  IwPolyEdge(IwPolyLoop* loop, IwPolyVertex* start) : m_loop(loop), m_start(start), m_radial(this) {}
  IwPolyLoop* m_loop;
  IwPolyVertex* m_start;
  IwPolyEdge* m_radial;
  // Position in the loop's list, kept current by the operations that change loops.
  uint32_t m_index = 0;
  int32_t m_long = 0;
  // Kit-internal scratch mark of one pass (IwPolyBrep::newPass).
  uint32_t m_pass = 0;
};

class IwPolyLoop : public IwTopology {
public:
  void GetPolyEdges(IwTA<IwPolyEdge*>& edges) const;
  const IwPolyEdgeList& PolyEdges() const { return m_edges; }
  IwPolyFace* GetPolyFace() const { return m_face; }

private:
  friend class IwPolyBrep;
  friend class IwPolyEdge;
  friend class IwPolyFace;
  friend class IwPolyInsertion;
  friend class IwPolyIntersector;
  friend class IwPolyPool<IwPolyLoop>;
  explicit IwPolyLoop(IwPolyFace* face) : m_face(face) {}
  IwPolyFace* m_face;
  IwPolyEdgeList m_edges;
};

// Inline: asked for every half-edge in the kit's inner loops.
inline IwPolyFace* IwPolyEdge::GetPolyFace() const { return m_loop->m_face; }

// Positions wrap round the loop; the division is left for positions outside the list.
inline IwPolyEdge* IwPolyEdge::GetNext() const {
  const IwPolyEdgeList& edges = m_loop->m_edges;
  const uint32_t n = edges.GetSize(), next = m_index + 1;
  return edges[next < n ? next : next % n];
}

inline IwPolyVertex* IwPolyEdge::GetEndVertex() const { return GetNext()->m_start; }

// A planar polygon of the b-rep. Constructed with the context's new, it enters the b-rep's face
// list at once and belongs to the b-rep. Loops are built edge by edge: StartEdgeLoop, AddEdge for
// every side in order, FinishEdgeLoop.
class IwPolyFace : public IwTopology {
public:
  // The two trailing pointers are the kit's creation hints, accepted as passed.
  IwPolyFace(double tolerance, IwPolyBrep& brep, const void* = nullptr, const void* = nullptr);
  ~IwPolyFace() override;
  IwPolyFace(const IwPolyFace&) = delete;
  IwPolyFace& operator=(const IwPolyFace&) = delete;

  IwPolyBrep& GetPolyBrep() const { return *m_brep; }
  // Opens a new loop; 1001 while another loop is open.
  IwStatus StartEdgeLoop();
  // Appends the side from p to q to the open loop. start and end name existing vertices of the
  // b-rep; a null start takes the end vertex the previous side left, or a new vertex at p; a
  // null end leaves the vertex to the next side (the closing side ends at the loop's first
  // vertex). edge receives the new half-edge. 1001 without an open loop or for another b-rep
  // than the face's; tolerance is the vertex tolerance of new vertices.
  IwStatus AddEdge(double tolerance, const IwPoint3d& p, const IwPoint3d& q, IwPolyVertex* start, IwPolyVertex* end,
                   IwPolyBrep& brep, IwPolyEdge*& edge);
  // Closes the open loop; 1001 without an open loop or for a loop with fewer than one side.
  IwStatus FinishEdgeLoop(IwPolyBrep& brep);

  void GetPolyLoops(IwTA<IwPolyLoop*>& loops) const;
  const IwPolyLoopList& PolyLoops() const { return m_loops; }
  int32_t GetLongValue() const { return m_long; }
  void SetLongValue(int32_t value) { m_long = value; }
  double GetTolerance() const { return m_tolerance; }
  double GetMaxDeviation() const { return m_maxDeviation; }
  void SetMaxDeviation(double deviation) { m_maxDeviation = deviation; }
  // With compute set, the stored normal becomes the outer loop's Newell normal (unit when
  // unitize is set and the normal is not zero); the stored normal is returned and, when out is
  // given, written there.
  IwVector3d GetNormal(int32_t compute = 1, int32_t unitize = 1, IwVector3d* out = nullptr);
  const IwVector3d& GetStoredNormal() const { return m_normal; }
  void SetNormal(const IwVector3d& normal) { m_normal = normal; }

private:
  friend class IwPolyBrep;
  friend class IwPolyInsertion;
  friend class IwPolyIntersector;
  IwPolyBrep* m_brep;
  double m_tolerance;
  double m_maxDeviation = 0.0;
  int32_t m_long = 0;
  IwVector3d m_normal;
  IwPolyLoopList m_loops;
  IwPolyLoop* m_open = nullptr;
  IwPolyVertex* m_pendingEnd = nullptr;
  // Kit-internal scratch mark of one pass (IwPolyBrep::newPass).
  uint32_t m_pass = 0;
};

// For walks over faces in an order other than memory's (our addition): fetches ahead, in
// stages, what a walk reads of faces[k..], each stage one step of the chain that leads there
// and read by the stage before: the face at k + 6·step, its outer loop at k + 4·step, that
// loop's sides at k + 2·step, their start vertices at k + step, each of which is also handed
// to corner (for what the walk looks up by vertex). Call it at every k before visiting
// faces[k]; the less work a face takes, the longer the step must be for the fetches to arrive.
template <class Corner>
void iwPolyFetchAhead(const IwPolyFace* const* faces, size_t count, size_t k, size_t step, const Corner& corner) {
  const auto outer = [](const IwPolyFace* f) { return f && f->PolyLoops().GetSize() ? f->PolyLoops()[0] : nullptr; };
  if (k + 6 * step < count) __builtin_prefetch(faces[k + 6 * step]);
  if (k + 4 * step < count)
    if (const IwPolyLoop* loop = outer(faces[k + 4 * step])) __builtin_prefetch(loop);
  if (k + 2 * step < count)
    if (const IwPolyLoop* loop = outer(faces[k + 2 * step]))
      for (const IwPolyEdge* e : loop->PolyEdges()) __builtin_prefetch(e);
  if (k + step < count)
    if (const IwPolyLoop* loop = outer(faces[k + step]))
      for (const IwPolyEdge* e : loop->PolyEdges()) {
        __builtin_prefetch(e->GetStartVertex());
        corner(e->GetStartVertex());
      }
}

class IwPolyBrep : public IwObject {
public:
  // The trailing values are the kit's capacity hints, accepted as passed.
  explicit IwPolyBrep(double tolerance, int32_t = 50, int32_t = 50, int32_t = 30, int32_t = 20, int32_t = 30,
                      int32_t = 10, int32_t = 10);
  // Deep copy: faces, loops, half-edges with their radial rings, vertices, values and slots, in
  // the same order.
  IwPolyBrep(const IwPolyBrep& other);
  IwPolyBrep& operator=(const IwPolyBrep&) = delete;
  // The image's original again (IwPolyBrepImage.h, our addition).
  explicit IwPolyBrep(const IwPolyBrepImage& image);
  ~IwPolyBrep() override;

  double GetTolerance() const { return m_tolerance; }
  void SetTolerance(double tolerance) { m_tolerance = tolerance; }
  void GetPolyFaces(IwTA<IwPolyFace*>& faces) const { faces = m_faces; }
  void GetPolyEdges(IwTA<IwPolyEdge*>& edges) const { edges = m_edges; }
  void GetPolyVertices(IwTA<IwPolyVertex*>& vertices) const { vertices = m_vertices; }
  void GetAll(IwTA<IwPolyVertex*>& vertices) const { vertices = m_vertices; }
  const IwTA<IwPolyFace*>& PolyFaces() const { return m_faces; }
  const IwTA<IwPolyEdge*>& PolyEdges() const { return m_edges; }
  const IwTA<IwPolyVertex*>& PolyVertices() const { return m_vertices; }
  uint32_t NewMark2() { return ++m_mark2; }
  // The mark of the marking pass NewMark2 started last.
  uint32_t GetCurrentMark2() const { return m_mark2; }
  // The records of the faces an intersection cut (IwCPolyFace), in the order they were made.
  void GetCPolyFaces(IwTA<IwCPolyFace*>& records) const { records = m_cfaces; }
  // Deletes every such record.
  void DeleteCPolyFaces();
  // Tells the b-rep that its geometry (3) or topology (4) changed; nothing is cached here.
  void Notify(int32_t) {}

  // The volume the faces enclose (divergence theorem over fans of the outer loops; holes count
  // against their face): positive for a closed shell with outward faces.
  double GetEnclosedVolume() const;

  // A new vertex owned by the b-rep.
  IwPolyVertex* AddVertex(const IwPoint3d& point, double tolerance);
  // Room in the lists for this many faces, half-edges and vertices in all (our addition: a
  // builder that knows its sizes spares the lists their regrowth).
  void Reserve(uint32_t faces, uint32_t edges, uint32_t vertices);
  // For every corner, face after face, loop after loop and side after side, the position of its
  // start vertex in PolyVertices() (our addition: a mesh sharing one point per vertex in one
  // walk). False, corners emptied, when a corner's vertex is not in the list.
  bool GetCornerVertexPositions(std::vector<uint32_t>& corners) const;

  // p' = O + R·diag(scale)·p on every vertex (R's columns the placement's axes); a map with a
  // negative determinant reverses every loop, so that closed shells keep outward normals. Stored
  // face normals are recomputed. 1001, nothing changed, for non-finite values.
  virtual IwStatus Transform(const IwAxis2Placement& placement, const IwVector3d* scale);
  // Reflection across the plane through the placement's origin spanned by its x and y axes;
  // loops are reversed.
  IwStatus Mirror(const IwAxis2Placement& placement);

  // Sewing. mergeVertices set: the vertices of free half-edges closer than tolerance become one
  // first. Free half-edges are then paired with a free half-edge running between the same two
  // vertices the other way (the first such in list order). splitTJunctions set: a free
  // half-edge that passes within tolerance of a vertex of another free half-edge is split there
  // first. sewn receives the number of pairs made by this call, free the number of half-edges
  // left free. The remaining two values are accepted as passed.
  IwStatus Sew(double tolerance, int32_t mergeVertices, int32_t splitTJunctions, int32_t, int32_t& sewn,
               int32_t& free, int32_t);

  // Coplanar clean-up. Faces are coplanar when their unit normals differ by less than 1e-6
  // and the other face's vertices lie within the b-rep's tolerance of the first face's plane.
  // Merges the two faces across the sewn edge (the edge's face keeps its place, values and
  // slots; the other face's outer loop is spliced into its outer loop, its holes become holes
  // of the merged face, and spikes left by further shared edges are dissolved). Where one face
  // lies in a hole of the other, the face with the hole stays: the other's outer loop is
  // spliced into the hole, which closes when the face filled it. removed tells whether the
  // faces were merged: not for a free edge, an edge between two loops of one face, an edge
  // between two holes, or faces that are not coplanar. 1001 for an edge of another b-rep.
  IwStatus RemoveEdgeBetweenCoplanarFaces(IwPolyEdge* edge, bool& removed);
  // Every sewn edge in turn, until no two coplanar neighbours are left; merged counts the
  // merges.
  IwStatus CleanupCoPlanarFaces(int32_t& merged);
  // A caller offering many edges to RemoveEdgeBetweenCoplanarFaces in a row may hold the
  // erasing (our addition to the kit): the half-edges and faces merged away stay in the lists,
  // unreachable from the live ones, until ReleaseErasing erases them all at once (each erase
  // walks the whole lists). While held, nothing else may run on the b-rep.
  void HoldErasing() { m_holdErasing = true; }
  void ReleaseErasing();
  // Dissolves the vertices that only join two collinear half-edges of a loop (and, on a sewn
  // edge, the matching two of the neighbour): within tolerance of the line through their
  // neighbours, used by no other half-edge. 1000.
  IwStatus RemoveVerticesBetweenColinearEdges();

  // Rebuilds the topology the data describe in this b-rep, which must be empty (the tolerance
  // is taken over too): faces, loops, half-edges with their radials, vertices, values and
  // slots, in the data's order. 1001, nothing changed, for a b-rep that is not empty or data
  // whose positions do not fit together. The attributes are accepted as passed.
  IwStatus MakeTopologyFromData(const IwPolyBrepData& data, const IwTA<IwObject*>& attributes);

  // Plane section: for the plane through point with the given normal, appends the two end
  // points of every section segment to segments (each face cut on its own: its loops' crossings
  // of the plane, ordered along the section line, paired in turn). Corners within tolerance of
  // the plane count as on it; faces lying in the plane give nothing. 1001, nothing appended, for
  // a zero or non-finite normal. The last value is accepted as passed.
  IwStatus DoSectioning(const IwPoint3d& point, const IwVector3d& normal, double tolerance, IwTA<IwPoint3d>& segments,
                        const void* = nullptr) const;

  // STL files. The reader accepts binary files (80-byte header, 32-bit count, 50 bytes a
  // facet, exactly) and ASCII ones (solid … facet … vertex x y z … endsolid); corners closer than
  // 1e-5 of the box diagonal (0.001 for a single point) become one vertex, which becomes the
  // b-rep's tolerance, facets whose corners collapse are dropped, and the result is sewn. 1001,
  // out untouched, for a file that cannot be opened or read, a short or malformed one, or a
  // coordinate that is not finite. The trailing values are accepted as passed.
  static IwStatus ReadFromSTLFile(IwContext& context, const char* fileName, IwPolyBrep*& out, int32_t = 0,
                                  int32_t = 0, int32_t = 1);
  // The same on a buffer (the reader behind ReadFromSTLFile).
  static IwStatus ReadFromSTLBuffer(IwContext& context, const char* data, size_t size, IwPolyBrep*& out);
  // Writes binary STL, every face cut into triangles by ear clipping along its stored normal
  // (holes bridged to the outer loop first); 1001, no file, when the file cannot be written
  // completely (nothing is left behind).
  IwStatus WriteToSTLFile(const char* fileName, int32_t = 0) const;

private:
  friend class IwCPolyFace;
  friend class IwPolyFace;
  friend class IwPolyInsertion;
  friend class IwPolyIntersector;
  friend class IwPolyMerge;
  friend class IwPolyBrepImage;
  IwPolyEdge* newEdge(IwPolyLoop* loop, IwPolyVertex* start);
  // Fills image with the lists, values, slots and mark counter.
  void fillImage(IwPolyBrepImage& image) const;
  void reverseLoops();
  // Inserts a half-edge starting at vertex after edge in its loop; it copies edge's values.
  IwPolyEdge* splitEdge(IwPolyEdge* edge, IwPolyVertex* at);
  // Makes the vertices of free half-edges closer than tolerance one (the first in list order
  // stays); vertices left unused are deleted.
  void mergeFreeVertices(double tolerance);
  // Splits free half-edges at the vertices of free half-edges that lie on them within tolerance.
  void splitFreeEdgesAtVertices(double tolerance);
  // Takes the half-edges off their loops' lists (the loops renumbered), then deletes them and
  // the faces given, and drops the vertices no half-edge starts at any more.
  void eraseEdgesAndFaces(const std::vector<IwPolyEdge*>& edges, const std::vector<IwPolyFace*>& faces);
  // Takes the faces off the b-rep's list and the pieces records and deletes them; frees the
  // half-edges, which are off every list already.
  void freeErased(const std::vector<IwPolyEdge*>& edges, const std::vector<IwPolyFace*>& faces);
  // Frees the vertices whose mark is not mark, and takes them off the list.
  void dropVerticesNotMarked(uint32_t mark);
  // Coplanar as RemoveEdgeBetweenCoplanarFaces defines it. A non-zero pass lets a face whose
  // scratch mark carries it use its stored normal (current since the mark was set).
  bool coplanar(IwPolyFace& a, IwPolyFace& b, uint32_t pass);
  // The face's outer-loop normal, stored; with a non-zero pass computed only when the face's
  // scratch mark does not carry it yet, then marked.
  IwVector3d currentNormal(IwPolyFace& face, uint32_t pass);
  // RemoveEdgeBetweenCoplanarFaces on an edge of this b-rep, without erasing: the half-edges
  // and the face that go are appended to dead and deadFaces (no live half-edge reaches them
  // any more). pass as for coplanar; the merged face is marked with it.
  bool mergeAcrossEdge(IwPolyEdge* edge, uint32_t pass, std::vector<IwPolyEdge*>& dead,
                       std::vector<IwPolyFace*>& deadFaces);
  // A new number for the scratch marks of the vertices, half-edges and faces: a kit-internal
  // pass marks what it visits with it, leaving the user's marks alone.
  uint32_t newPass() { return ++m_pass; }
  // Deletes the faces: their half-edges leave their radial rings, the vertices no half-edge
  // starts at any more go too, and the face records forget them. Leaves the marks alone.
  // beforeDestroy, when given, runs while the faces, half-edges and vertices that go still
  // exist, each carrying the pass number it is handed.
  void removeFaces(const std::vector<IwPolyFace*>& faces, const std::function<void(uint32_t)>& beforeDestroy = {});
  // Each half-edge's position in the list becomes its index.
  static void renumber(IwPolyEdgeList& edges);

  double m_tolerance;
  uint32_t m_mark2 = 0;
  // The last pass number handed out by newPass.
  uint32_t m_pass = 0;
  // Vertices, half-edges and loops live in the b-rep's pools (faces come from the callers' new).
  IwPolyPool<IwPolyVertex> m_vertexPool;
  IwPolyPool<IwPolyEdge> m_edgePool;
  IwPolyPool<IwPolyLoop> m_loopPool;
  IwTA<IwPolyFace*> m_faces;
  IwTA<IwPolyEdge*> m_edges;
  IwTA<IwPolyVertex*> m_vertices;
  IwTA<IwCPolyFace*> m_cfaces;
  // What RemoveEdgeBetweenCoplanarFaces merged away while erasing was held.
  bool m_holdErasing = false;
  std::vector<IwPolyEdge*> m_heldEdges;
  std::vector<IwPolyFace*> m_heldFaces;
};
