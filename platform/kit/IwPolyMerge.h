#pragma once

#include "platform/kit/IwContext.h"
#include "platform/kit/IwPolyIntersector.h"
#include "platform/kit/IwPolyMergeTable.h"
#include "platform/kit/IwStatus.h"
#include "platform/kit/IwTA.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class IwPolyBrep;
class IwPolyEdge;
class IwPolyFace;
class IwPolyVertex;

// Boolean operations of two closed polygonal b-reps. The merge owns both operands from its
// construction and frees them with itself, unless a call hands the first one on as its result.
//
// Union, intersection and difference work on the operands in place: the intersector
// (IwPolyIntersector) inserts the curves where they meet into both, so that each face lies
// wholly inside, outside or on the other solid. At every common edge the faces round it are
// placed against the other b-rep's faces there (my_radial_sectoring: inside or outside, or
// lying on a face of the other); a face's region, the faces reached without crossing a common
// edge, takes its side; a region no common edge bounds is placed by the parity of one ray
// through the other b-rep's triangles. The first operand's faces that go are deleted, the
// second's that stay are copied into it (turned over for the difference) and sewn on at the
// common edges, and the first operand is the result. A pair of coincident faces counts once:
// the first operand's face stays where the faces agree (union, intersection) or face each
// other (difference) when met from its side, where they face each other when met from the
// second's; the second's face goes. Every decision on the operands' own corners is an exact
// orientation predicate; crossing points are placed in floating point and welded within the
// tolerance.
//
// Op 5 (pieces) works the same way on copies and leaves the operands alone: each copy's faces,
// placed inside, outside or on the other (facing the same way or the other way), make one new
// b-rep per connected part of one place.
//
// A derived merge can classify faces itself the same way: the protected part gives the
// intersector, the marks that bound regions of faces, the sectoring at a common edge, the
// regions, and the copying of faces into the primary operand (see ManifoldBoolean's steps in
// combineInPlace).
class IwPolyMerge {
public:
  // The angle is accepted as passed.
  IwPolyMerge(IwContext& context, IwPolyBrep* a, IwPolyBrep* b, double tolerance, double angle);
  virtual ~IwPolyMerge();
  IwPolyMerge(const IwPolyMerge&) = delete;
  IwPolyMerge& operator=(const IwPolyMerge&) = delete;

  // With the cookie cutter on, intersection (1) and difference (2) keep only the first b-rep's
  // faces: those inside the second (1) or outside it (2); the result is then open where the
  // second b-rep would have closed it.
  void SetCookieCutter(int32_t on) { m_cookieCutter = on != 0; }
  // Merges coplanar neighbours of the result when set.
  void SetRemoveCoPlanarEdges(bool on) { m_removeCoplanar = on; }
  // Imprinting: ManifoldBoolean only inserts the intersection into both operands, hands the
  // first one back as out (the caller owns it from then on), deletes the second and keeps the
  // common edges in the intersector. New edges have user index 1 = 0; pieces of existing
  // edges and faces keep their values.
  void SetImprinting(int32_t on) { m_imprinting = on != 0; }
  // The switch the callers set before the clean-up; it changes nothing here.
  void SetSwitch(int32_t value) { m_switch = value; }

  // Merges the coplanar neighbours of both operands (IwPolyBrep::CleanupCoPlanarFaces). 1000.
  IwStatus CleanupCoPlanarFaces();

  // op 0 union, 1 intersection, 2 a minus b: out is the first operand changed in place (the
  // caller owns it; the merge holds neither operand any more). Its faces, cut or copied, keep
  // their source face's long value and user slots. Both operands must be manifold (1001,
  // nothing delivered, for an edge of three faces). op 5 makes
  // no combined b-rep (out becomes null): each operand is cut by the other into pieces, one new
  // b-rep per connected part of its faces inside, outside, or on the other (facing the same way
  // or the other way), read with GetExtractedBrepFaces and GetExtractedOtherFaces. 1001, out
  // untouched, for another op or a null operand.
  virtual IwStatus ManifoldBoolean(int32_t op, IwPolyBrep*& out);
  // The pieces of the first (second) b-rep from the last op 5, handed to the caller, who owns
  // them from then on; a second call gives none. Pieces not taken go with the merge.
  void GetExtractedBrepFaces(IwTA<IwPolyBrep*>& pieces);
  void GetExtractedOtherFaces(IwTA<IwPolyBrep*>& pieces);

protected:
  // The intersector of the two operands (primary a, other b).
  IwPolyIntersector& GetPolyIntersector() { return m_intersector; }
  IwContext& GetContext() const { return *m_context; }
  IwPolyBrep* GetPrimaryBrep() const { return m_a; }
  IwPolyBrep* GetOtherBrep() const { return m_b; }
  // The merge no longer holds the primary operand: the caller owns it. The intersector still
  // lists its edges.
  IwPolyBrep* ReleasePrimaryBrep();
  // Deletes the other operand and forgets it (the intersector's entries for it become null).
  void DeleteOtherBrep();
  bool GetImprinting() const { return m_imprinting; }
  bool GetCookieCutter() const { return m_cookieCutter; }
  bool GetRemoveCoPlanarEdges() const { return m_removeCoplanar; }
  double GetTolerance() const { return m_tolerance; }

  // Marks the vertex (of brep) with brep's current mark (IwPolyBrep::NewMark2).
  static void my_mark2_poly_vertex(IwPolyVertex* vertex, IwPolyBrep& brep);
  // Marks every half-edge of the edge's ring with its b-rep's current mark; marked edges bound
  // the regions my_collect_faces gathers.
  static void my_mark2_poly_edge(IwPolyEdge* edge);
  // Where the face of edge lies against the other b-rep at otherEdge (the same edge of the
  // other b-rep, either way round). coincident: a face of otherEdge's ring lying on edge's
  // face on the same side of the edge (the planes agree within 1e-6, either facing), else
  // null. region: when there is no coincident face, the other b-rep's face bounding the wedge
  // the face runs into, if that wedge is inside the other solid (behind its faces), else null;
  // where the faces round the edge disagree (an open sheet), inside means behind the face
  // nearest by angle. 1001 for a null edge, edges that are not the same (ends farther apart
  // than four tolerances: the intersector's pairs of common vertices lie up to (2 + √2)
  // tolerances apart) or a face without a normal.
  IwStatus my_radial_sectoring(IwPolyEdge* edge, IwPolyEdge* otherEdge, IwPolyFace*& region,
                               IwPolyFace*& coincident) const;
  // Appends seed and the faces reached from it across unmarked half-edges to its radial
  // partner, breadth first, marking each with its b-rep's current mark; faces marked already
  // are not entered (a marked seed gives nothing). 1001 for a null seed.
  static IwStatus my_collect_faces(IwPolyFace* seed, IwTA<IwPolyFace*>& region);
  // Copies a face of the other b-rep into the primary one (turned over when reverse is set),
  // with its loops, values and slots: its vertices become the primary's common vertices where
  // the intersector pairs them, else new vertices shared by all faces copied; each new
  // half-edge is sewn to a free half-edge of the primary running the other way between the
  // same vertices. made receives the new face. 1001 for a null face, a face of the primary
  // b-rep, or no primary b-rep.
  IwStatus MakeFace(IwPolyFace* face, int32_t reverse, IwPolyFace** made = nullptr);
  // Room in the primary b-rep's lists for copies of count faces (from faces on): many copies
  // in a row then do not regrow lists of hundreds of thousands of entries.
  void ReserveForCopies(IwPolyFace* const* faces, size_t count);
  // MakeFace for count faces in order (our addition), room reserved first; stops at the first
  // failure and answers it.
  IwStatus MakeFaces(IwPolyFace* const* faces, size_t count, int32_t reverse);
  // Merges the coplanar neighbours of the primary b-rep (IwPolyBrep::CleanupCoPlanarFaces);
  // 1001 without a primary b-rep.
  IwStatus RemoveCoPlanarEdges();

private:
  void clearPieces();
  // Union, intersection or difference on the operands changed in place (see ManifoldBoolean).
  IwStatus combineInPlace(int32_t op, IwPolyBrep*& out);
  // Op 5 on copies of the operands: the pieces of each by place against the other.
  IwStatus cutIntoPieces();
  // Places the faces of the two b-reps pi intersected: region(side, faces, inside) for every
  // region (side 0 the primary b-rep), coincident(side it was met from, primary face, other
  // face, same direction) once for every coincident pair, which pi relates.
  IwStatus placeFaces(IwPolyIntersector& pi, const std::function<void(int, const IwTA<IwPolyFace*>&, bool)>& region,
                      const std::function<void(int, IwPolyFace*, IwPolyFace*, bool)>& coincident);

  IwContext* m_context;
  IwPolyBrep* m_a;
  IwPolyBrep* m_b;
  double m_tolerance;
  IwPolyIntersector m_intersector;
  bool m_imprinting = false;
  bool m_removeCoplanar = false;
  bool m_cookieCutter = false;
  // MakeFace's state: the other b-rep's vertices copied so far, the primary's free half-edges
  // by their ends, and the intersector's generation they were made for.
  IwPolyMergeTable<const IwPolyVertex*, IwPolyVertex*> m_madeVertices;
  IwPolyMergeTable<std::pair<const IwPolyVertex*, const IwPolyVertex*>, IwPolyEdge*> m_freeEdges;
  // MakeFace's scratch lists of one loop: its corners and the half-edges they come from.
  std::vector<IwPolyVertex*> m_corners;
  std::vector<const IwPolyEdge*> m_sources;
  uint32_t m_madeGeneration = 0;
  std::vector<IwPolyBrep*> m_piecesA;
  std::vector<IwPolyBrep*> m_piecesB;
  int32_t m_switch = 0;
};
