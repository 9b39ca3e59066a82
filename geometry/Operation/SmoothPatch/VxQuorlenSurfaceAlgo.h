#pragma once

#include "core/QsArray.h"
#include "core/QsBoolArray.h"
#include "core/Vector3f.h"
#include "geometry/Data/Geometry/VxEdgeData.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetDesc.h"
#include "geometry/Data/Geometry/VxFaceSetTopologyCacheData.h"
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxNurbsSurfaceData.h"
#include "geometry/Operation/SmoothPatch/VxQuorlenBreaks.h"

class VxFaceNormalsCacheData;
class VxIwBrepData;

// A plain pair of ints, both -1 by default: the first and last patch of a face.
struct VxPaireInt {
  int first = -1;
  int last = -1;
};

// The smooth patch surface over a polygonal control mesh, built without subdividing it: every
// edge of a flagged face becomes a cubic Bezier curve whose end tangents run on smoothly across
// its vertices, every flagged four-sided face a bicubic Coons patch bounded by its four edge
// curves, every other flagged face (and a triangle while m_trianglesAsQuads is set) a ring of
// the kit's N-sided patches, one per side, meeting at a common centre. The result is a dense
// face set or a sewn kit b-rep of the patches (buildSmoothing). Break edges and break points
// (VxQuorlenBreaks) switch the tangent continuity off where the user wants creases and corners.
//
// Use: construct, set the parameters (m_trianglesAsQuads before setControl), setControl,
// optionally setBrokenFlags, then buildSmoothing (as often as wanted).
//
// Only the first loop of each face is read. A flagged face whose N-sided patches the kit
// refuses counts as a refused patch (m_numPatchFailures, m_patchFailure) and the face-set output
// keeps it as one polygon carrying its edge samples, so that the mesh has no cracks.
//
// Face-set output, for the range L (c = 2L, 1 when L = 0): all control points, then the c - 1
// inner samples of every partial edge (an edge with a flagged face) in edge order, then the
// inner points of each patched face in face order (for a ring of n patches: the centre, then
// L (L - 1) points per patch); one loop per face, each control face giving its sub-faces in
// turn: c x c quads for a quad, c x c triangles for a kept triangle (with m_trianglesAsQuads
// false), L x L quads per patch of a ring, one polygon for any other face. L = 0 copies the
// control.
class VxQuorlenSurfaceAlgo {
public:
  VxQuorlenSurfaceAlgo() = default;

  // Installs a copy of the control mesh and prepares the topology, the edge continuations and
  // the vertex normals. A control whose arrays do not fit together (slots naming missing
  // points, offsets out of range) is not taken: every later build returns false.
  void setControl(VxFaceSetDesc desc);
  // The caller's break edges and break points (edge and point numbers of the control). Call
  // after setControl, which resets the edge information.
  void setBrokenFlags(const QsBoolArray& edgeFlags, const QsBoolArray& pointFlags);
  // The dense face set of the surface into out (its points, face and loop offsets and slots;
  // nothing else of it is touched but the all-quad flag, which is cleared). False, with out as
  // it was, without a usable control.
  bool buildSmoothing(VxFaceSetData& out);
  // The patches as faces added to out's b-rep, oriented by the kit and sewn at 0.01. False when
  // out holds no kit b-rep or the kit fails (status 1001) to add, orient or sew the faces; a
  // patch the kit does not take is left out.
  bool buildSmoothing(VxIwBrepData& out);

  // Parameters, set directly by the caller.
  // Per edge, a tension added to 1 that scales both handles of its curve; zero-filled by
  // setControl when empty. Missing values count as 0.
  QsArray<float> m_edgeTensions;
  // Bit f set: face f becomes smooth patches.
  QsBoolArray m_faceFlags;
  // A three-sided face is split into three patches like an N-sided face; false keeps it whole.
  bool m_trianglesAsQuads = true;
  // The tessellation range L: an edge is cut into 2L segments; 0 (or less) copies the control. A
  // range whose output would not fit 32-bit indexes makes the build fail.
  int m_range = 5;

  // Results and working state, for the caller and the tests.
  int getNumPatchFailures() const { return m_numPatchFailures; }
  int getPatchFailure() const { return m_patchFailure; }
  bool hasNSided() const { return m_hasNSided; }
  bool hasControl() const { return m_controlValid; }
  VxQuorlenBreaks& getBreaks() { return m_breaks; }
  const VxQuorlenBreaks& getBreaks() const { return m_breaks; }
  const VxFaceSetData& getControl() const { return m_control; }
  const VxFaceSetTopologyCacheData& getTopology() const { return m_topology; }
  const QsArray<VxNurbsCurveData>& getEdgeCurves() const { return m_edgeCurves; }
  const QsArray<VxNurbsSurfaceData>& getPatches() const { return m_patches; }
  const QsArray<VxPaireInt>& getFacePatches() const { return m_facePatches; }
  // Per edge: the continuation code at its first point, then at its second (setInOrder: the
  // pair is not sorted). A point index continues the edge across its vertex, -1 means none (the
  // chord), -2 the tangent plane of the vertex normal.
  const QsArray<VxEdgeData>& getEdgeFlux() const { return m_edgeFlux; }
  const QsArray<Vector3f>& getPointNormals() const { return m_pointNormals; }
  const QsArray<int>& getEdgeFirstPoint() const { return m_edgeFirstPoint; }

  // The edge curves and the patches of the flagged faces, as buildSmoothing makes them first.
  void ComputeBezierCurves();
  void ComputeBezierCoonsSurfaces();

  // The (c - 1)(c - 2) / 2 inner points of a triangle whose sides, sampled at i / c, run P0 to P1
  // (first), P1 to P2 (second) and P0 to P2 (third); row by row from P0 P1 towards P2. poles
  // (null: none) holds the three sides' cubic Bezier poles in the same senses, four each; with
  // them a side's direction (dirA first, dirD second, dirB third) becomes a derivative across
  // that side into the triangle, scaled by the mean length of the corner tangents at the side's
  // ends. The surface passes zero directions.
  static void InternalCoonsTrianglePts(int c, const Vector3f* first, const Vector3f* second, const Vector3f* third,
                                       const Vector3f* poles, const Vector3f& dirA, const Vector3f& dirD,
                                       const Vector3f& dirB, Vector3f* dst);

private:
  // Continuation lists, one per point: valence, border flag, then (edge, other point) pairs in
  // increasing edge order.
  void fluxSommets(QsArray<QsArray<int>>& lists) const;
  int fluxDir(int e, const QsArray<int>& list) const;
  void initFluxAretes();
  void buildVertexNormals(const VxFaceNormalsCacheData* faceNormals);
  bool isPartialEdge(int e) const;
  bool isFlagged(int f) const { return m_faceFlags.get(f); }
  bool isCorrectFace(int f) const { return f < m_facePatches.size() && m_facePatches[f].last != -1; }
  float edgeTension(int e) const { return e < m_edgeTensions.size() ? m_edgeTensions[e] : 0.0f; }
  int faceSize(int f) const;
  // Kept whole as one Coons patch: a quad, or a triangle while m_trianglesAsQuads is false.
  bool isThreeFourSided(int n) const { return n == 4 || (n == 3 && !m_trianglesAsQuads); }
  // The kit's ring of n patches for face f (entries: its first loop's face-as-edges entries)
  // stored from patch k on, k moved past them; a refusal is counted instead.
  void buildNSidedPatches(int f, const DirIndex* entries, int n, int& k);
  // The tangent at the end V of an edge towards W for the continuation code; smooth is cleared
  // for code -1.
  Vector3f endTangent(int V, int W, int code, bool& smooth) const;
  void SmoothedEdgePoles(Vector3f* poles, const VxEdgeData& edge, int e) const;
  static void NonSmoothedEdgePoles(Vector3f* poles, const Vector3f& P0, const Vector3f& P1);

  // Face-set output.
  int tessellationCount() const { return m_range > 0 ? 2 * m_range : 1; }
  bool BezierPatches2FaceSetData(VxFaceSetData& out);
  // Sizes the arrays of out; false when a size would not fit an index.
  bool allocArrays(VxFaceSetData& out);
  // Beyond it 2L squared overflows an index whatever the mesh.
  static constexpr int k_maxRange = 16384;
  bool buildPoints(VxFaceSetData& out);
  bool buildTopo(VxFaceSetData& out);
  // The c + 1 samples of edge e from its end `from` to its end `to`: the two points and the
  // edge's inner samples already written among points.
  void sideSamples(const Vector3f* points, int e, int from, int to, Vector3f* dst) const;
  // Inner points of a flagged quad or kept triangle, from the samples of its sides.
  void Internal_3_4_SidedPts(const Vector3f* points, int f, Vector3f* dst);
  // The Coons interior of a quad whose sides, sampled at i / c, run P0 to P1 (bottom), P3 to
  // P2 (top), P0 to P3 (left) and P1 to P2 (right); (c - 1)^2 points, the left-right index
  // fastest.
  void InternalCoonsQuadranglePts(const Vector3f* bottom, const Vector3f* top, const Vector3f* left,
                                  const Vector3f* right, Vector3f* dst);
  void Internal_3_4_SidedFacets(int f, QsArray<int>& grid, int& next, int*& vertices, int*& loops, int*& faces);
  // The centre of a ring of patches (the last control point of its first patch), then each
  // patch's points at (r / L, q / L), r = 1 to L outer, q = 1 to L - 1 inner.
  void Internal_N_SidedPts(int f, Vector3f* dst);
  // The L x L quads of each patch of the ring, sharing the edge samples, the seams between
  // neighbouring patches and the centre; next moves past the face's inner points.
  void Internal_N_SidedFacets(int f, int& next, int*& vertices, int*& loops, int*& faces);
  // A face kept as one polygon: each first-loop vertex followed by the samples of its edge.
  void polygonFacet(int f, int*& vertices, int*& loops, int*& faces);
  // The output index of the sample of partial edge e at distance s (1 to c - 1) from its end
  // `from`.
  int edgeSample(int e, int from, int s) const;
  int partialEdgesOfFace(int f) const;

  int m_numPatchFailures = 0;
  int m_patchFailure = 0;
  VxFaceSetDesc m_controlDesc;
  VxFaceSetData m_control;
  VxFaceSetTopologyCacheData m_topology;
  QsArray<VxNurbsCurveData> m_edgeCurves;
  QsArray<VxNurbsSurfaceData> m_patches;
  QsArray<VxPaireInt> m_facePatches;
  QsArray<VxEdgeData> m_edgeFlux;
  QsArray<Vector3f> m_pointNormals;
  VxQuorlenBreaks m_breaks;
  QsArray<int> m_edgeFirstPoint;
  bool m_hasNSided = false;
  bool m_controlValid = false;
  // Sample buffer of the edge curves (c + 1 points), reused by every curve of one build.
  QsArray<Vector3f> m_samples;
  // The sampled sides of the face being filled, and the Hermite blends at i / c, for one build.
  QsArray<Vector3f> m_sides;
  QsArray<float> m_blend0;
  QsArray<float> m_blend1;
};

// Turns the square index grid of a kept triangle (G[r][j] at r (c + 1) + j, its last row all
// the third corner) into a triangular grid whose inner indexes are numbered from next row by
// row, and writes its c^2 triangles (three indexes each) into triangles.
void GenTriBezierSurfTopo(QsArray<int>& grid, int next, int c, int* triangles);
