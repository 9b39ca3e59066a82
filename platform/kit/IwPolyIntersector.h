#pragma once

#include "platform/kit/IwContext.h"
#include "platform/kit/IwPolyMeet.h"
#include "platform/kit/IwStatus.h"
#include "platform/kit/IwTA.h"

#include <cstdint>
#include <utility>
#include <vector>

class IwPolyBrep;
class IwPolyEdge;
class IwPolyFace;
class IwPolyVertex;

// The record of one face that an intersection cut into pieces: the face kept its object and
// became the first piece, the others are listed after it. The b-rep that holds the face lists
// the record (IwPolyBrep::GetCPolyFaces) until it is deleted; pieces the b-rep deletes
// meanwhile (deleted faces, coplanar merges) leave the list.
class IwCPolyFace {
public:
  IwCPolyFace(IwPolyBrep& brep, IwPolyFace* face);
  // Leaves the b-rep's list.
  ~IwCPolyFace();
  IwCPolyFace(const IwCPolyFace&) = delete;
  IwCPolyFace& operator=(const IwCPolyFace&) = delete;

  IwPolyBrep& GetPolyBrep() const { return *m_brep; }
  // The pieces, the face that was cut first.
  const IwTA<IwPolyFace*>& GetPolyFaces() const { return m_pieces; }

private:
  friend class IwPolyBrep;
  friend class IwPolyInsertion;
  friend class IwPolyIntersector;
  IwPolyBrep* m_brep;
  IwTA<IwPolyFace*> m_pieces;
};

// Intersects two polygonal b-reps in place: the curves where their surfaces meet become edges
// of both (faces split along them, edges split where the curves reach them), and the edges and
// vertices the two then have in common are listed in parallel (the primary b-rep's first).
//
// Method: the faces are cut into triangles; every pair of triangles whose boxes meet is
// intersected on exact orientation predicates, giving segments; triangles of one plane that
// overlap give the parts of each face's sides that lie inside the other face. The segments'
// ends are welded within the tolerance into points shared by both b-reps; a point within the
// tolerance of a vertex is that vertex, and so is one within the tolerance of an edge but
// beside its end (up to √2 tolerances from it) or of two edges meeting at it (up to two
// tolerances from it); one on an edge splits the edge (every half-edge of its ring, radials
// kept), the others become new vertices inside the face. One on two edges that meet at a
// vertex (a face narrower than the tolerance there) splits both, as do the points on either
// edge nearer that vertex, and the narrow tip between them closes: its half-edges leave the
// face and the faces beyond become neighbours. A corner of a face that lies on a segment
// running inside that face becomes a point too, and points standing for one vertex of either
// b-rep become one point (where one of them lies on an edge of the other b-rep, at its place),
// so that both b-reps get the curve through the same points. Segments
// are split at the points that lie on them; each face is then cut along its segments (the
// planar arrangement of its loops and segments, traced into new loops; closed curves inside a
// face make a hole and the face inside it). Segments that end loose inside a face (an open
// surface ending there) are not inserted into that face.
//
// The pieces of a face keep its long value, user indices and normal; new half-edges have
// user indices and long value 0; the pieces of a split half-edge keep its values. Both
// b-reps must be manifold (at most two half-edges on an edge).
class IwPolyIntersector {
public:
  IwPolyIntersector(IwContext& context, IwPolyBrep* primary, IwPolyBrep* other, double tolerance);
  IwPolyIntersector(const IwPolyIntersector&) = delete;
  IwPolyIntersector& operator=(const IwPolyIntersector&) = delete;

  IwPolyBrep* GetPrimaryBrep() const { return m_breps[0]; }
  IwPolyBrep* GetOtherBrep() const { return m_breps[1]; }
  // Replaces the b-reps; the lists of an earlier intersection are cleared.
  void SetPolyBreps(IwPolyBrep* primary, IwPolyBrep* other);

  // Intersects, inserts and relates the two b-reps (see the class comment). 1001, nothing
  // changed, for a missing b-rep, a non-finite coordinate or an edge of three or more faces.
  // 1001 too, after the rest was inserted, when a face's segments cross inside it (operands
  // that cut themselves): that face stays whole. b-reps that do not meet are left as they
  // were, with empty lists.
  IwStatus IntersectInsertRelate();

  // The edges the two b-reps share after the intersection, one half-edge of each ring, in
  // parallel lists (primary, other). An entry is null where the edge exists in one b-rep only
  // (a curve ending loose inside the other's face) or was deleted since.
  void GetCommonEdges(IwTA<IwPolyEdge*>& primary, IwTA<IwPolyEdge*>& other) const;
  // The vertices the two b-reps share (within the tolerance), in parallel lists; null where
  // deleted since.
  void GetCommonVertices(IwTA<IwPolyVertex*>& primary, IwTA<IwPolyVertex*>& other) const;

  // Notes that face primary (of the primary b-rep) lies on face other (of the other b-rep).
  // 1001 for a null face or a face of neither b-rep's side.
  IwStatus Relate(IwPolyFace* primary, IwPolyFace* other);
  void GetRelatedFaces(IwTA<IwPolyFace*>& primary, IwTA<IwPolyFace*>& other) const;

  // Deletes the faces from the primary b-rep: their half-edges leave their radial rings (a
  // neighbour becomes free), vertices no other face uses go too, and the lists above lose what
  // went. 1001, nothing deleted, when a face is null or not the primary b-rep's.
  IwStatus DeleteFaces(const IwTA<IwPolyFace*>& faces);

  // Forgets the other b-rep (about to be deleted by its owner): its entries in the lists
  // become null.
  void ForgetOtherBrep();

  // The triangles of b-rep 0 (primary) or 1 (other) as the last intersection found the surface
  // (which the insertion did not move), in face order. The intersection cuts only the faces
  // near the other b-rep; the rest are cut on the first call. Faces DeleteFaces removed before
  // they were cut are left out: cutting them as they go cost a merge that never asks for the
  // triangles (most do not) a tenth of its time. Kit-internal.
  const std::vector<IwPolyTri>& Triangles(int side);

private:
  void clearLists();
  // With the triangle stores empty: cuts into triangles (m_triangles) the faces of each side
  // whose boxes, grown by the tolerance, meet a face box of the other side: no other triangle
  // can meet the other b-rep.
  void nearTriangles(const IwExtent3d& all, double tolerance);
  // Cuts the faces of side not cut yet into m_laterTriangles.
  void triangulateDeferred(int side);
  // While the primary b-rep deletes faces: the entries whose objects carry the pass number
  // gone (about to be destroyed) become null.
  void pruneLists(uint32_t gone);

  friend class IwPolyMerge;
  IwContext* m_context;
  IwPolyBrep* m_breps[2];
  // Counts the changes of the primary b-rep's faces (intersections, deletions).
  uint32_t m_generation = 1;
  double m_tolerance;
  IwTA<IwPolyEdge*> m_edges[2];
  IwTA<IwPolyVertex*> m_vertices[2];
  IwTA<IwPolyFace*> m_related[2];
  // Where the triangles of one face are: m_triangles (kNear), m_laterTriangles (kLater), not
  // made yet (kDeferred), or nowhere, the face deleted before they were made (kGone).
  enum Store : uint8_t { kNear, kLater, kDeferred, kGone };
  struct FaceTriangles {
    const IwPolyFace* face = nullptr;
    uint32_t begin = 0, end = 0;
    Store store = kDeferred;
  };
  std::vector<IwPolyTri> m_triangles[2];
  std::vector<IwPolyTri> m_laterTriangles[2];
  // Every face's triangles in face order, made on the first call to Triangles that needs it.
  std::vector<IwPolyTri> m_allTriangles[2];
  // Each face of the intersection's b-reps, in their order then.
  std::vector<FaceTriangles> m_faceTriangles[2];
  uint32_t m_deferred[2] = {0, 0};
};
