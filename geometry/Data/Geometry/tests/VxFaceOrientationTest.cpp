#include <gtest/gtest.h>

#include "core/QsBoolArray.h"
#include "geometry/Data/Geometry/VxFaceOrientation.h"
#include "geometry/Data/Geometry/VxFaceReversal.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetDesc.h"
#include "geometry/Data/Geometry/VxFaceSetTopologyCacheData.h"
#include "geometry/Data/Geometry/VxIwBrepData.h"
#include "platform/kit/IwBrep.h"

#include <cmath>
#include <map>
#include <utility>

namespace {

// A closed cube of the given side with its faces outward: bottom, top, front, back, left, right.
VxFaceSetData cube(float side, float shift = 0.0f) {
  VxFaceSetData fs;
  for (int k = 0; k < 8; ++k) {
    const int xy[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    fs.m_points.push_back(Vector3f(xy[k % 4][0] * side + shift, xy[k % 4][1] * side, k < 4 ? 0.0f : side));
  }
  fs.m_faces = {0, 1, 2, 3, 4, 5, 6};
  fs.m_loops = {0, 4, 8, 12, 16, 20, 24};
  fs.m_vertices = {0, 3, 2, 1, 4, 5, 6, 7, 0, 1, 5, 4, 2, 3, 7, 6, 0, 4, 7, 3, 1, 2, 6, 5};
  return fs;
}

// Every directed side used at most once: neighbouring faces run their shared edges in opposite
// directions.
bool agree(const VxFaceSetData& fs) {
  std::map<std::pair<int, int>, int> sides;
  for (int l = 0; l + 1 < fs.m_loops.size(); ++l)
    for (int s = fs.m_loops[l]; s < fs.m_loops[l + 1]; ++s) {
      const int next = s + 1 < fs.m_loops[l + 1] ? s + 1 : fs.m_loops[l];
      if (++sides[{fs.m_vertices[s], fs.m_vertices[next]}] > 1) return false;
    }
  return true;
}

// Six times the signed volume enclosed: positive for outward faces.
float volume(const VxFaceSetData& fs) {
  float v = 0;
  for (int l = 0; l + 1 < fs.m_loops.size(); ++l) {
    const Vector3f& a = fs.m_points[fs.m_vertices[fs.m_loops[l]]];
    for (int s = fs.m_loops[l] + 1; s + 1 < fs.m_loops[l + 1]; ++s)
      v += a * fs.m_points[fs.m_vertices[s]].cross(fs.m_points[fs.m_vertices[s + 1]]);
  }
  return v;
}

bool orient(VxFaceSetData& source, VxFaceSetData& out, int start) {
  VxFaceSetDesc desc(source);
  return orientFacets(out, desc, start);
}

}  // namespace

TEST(VxFaceOrientationTest, OneTurnedFaceIsTurnedBack) {
  for (int odd : {0, 3}) {
    SCOPED_TRACE(odd);
    VxFaceSetData fs = cube(1);
    reverseFace(odd, fs);
    ASSERT_FALSE(agree(fs));
    VxFaceSetData out;
    ASSERT_TRUE(orient(fs, out, 0));
    EXPECT_TRUE(agree(out));
    EXPECT_EQ(out.m_vertices.size(), 24);
    // Walked from face 0, the region follows face 0's orientation.
    EXPECT_EQ(volume(out) > 0, odd != 0);
  }
}

TEST(VxFaceOrientationTest, InwardCubeComesOutOutward) {
  VxFaceSetData fs = cube(10);
  reverseFaces(fs, nullptr);
  ASSERT_LT(volume(fs), 0);
  VxFaceSetData out;
  ASSERT_TRUE(orient(fs, out, -1));
  EXPECT_TRUE(agree(out));
  EXPECT_GT(volume(out), 0);
  // An outward cube stays as it is.
  VxFaceSetData outward = cube(10);
  ASSERT_TRUE(orient(outward, out, -1));
  EXPECT_EQ(out.m_vertices, outward.m_vertices);
}

TEST(VxFaceOrientationTest, SeparatePiecesAreWalkedEachFromItsFirstFace) {
  VxFaceSetData fs = cube(10);
  fs.addData(cube(10, 30));
  reverseFaces(fs, nullptr);
  reverseFace(8, fs);
  VxFaceSetData out;
  ASSERT_TRUE(orient(fs, out, -1));
  EXPECT_TRUE(agree(out));
  EXPECT_GT(volume(out), 0);
}

TEST(VxFaceOrientationTest, RefusedInput) {
  VxFaceSetData empty, out;
  EXPECT_FALSE(orient(empty, out, 0));
  VxFaceSetData fs = cube(1);
  EXPECT_FALSE(orient(fs, out, 6));
  EXPECT_FALSE(orient(fs, out, -2));
  fs.m_vertices[5] = 8;
  EXPECT_FALSE(orient(fs, out, 0));
}

TEST(VxFaceOrientationTest, UnifyFollowsEachGroupsFirstFace) {
  VxFaceSetData fs = cube(1);
  reverseFace(4, fs);
  VxFaceSetTopologyCacheData topo;
  topo.buildCache(1 | 2 | 16, fs);
  // One group listing its first face only: the flags still cover every face of the mesh.
  VxFaceSetData result;
  const QsArray<int> offsets = {0, 1};
  const QsArray<int> faces = {5};
  EXPECT_TRUE(unifyPolyNormals(fs, topo.m_faceAsEdges.m_entries, topo.m_edge2Faces.m_offsets,
                               topo.m_edge2Faces.m_faces, offsets, faces, QsArray<bool>{false}, result));
  EXPECT_TRUE(agree(result));
  EXPECT_GT(volume(result), 0);
  QsBoolArray flip;
  flip.assign(1, true);
  EXPECT_TRUE(unifyPolyNormals(fs, topo.m_faceAsEdges.m_entries, topo.m_edge2Faces.m_offsets,
                               topo.m_edge2Faces.m_faces, offsets, faces, flip, result));
  EXPECT_TRUE(agree(result));
  EXPECT_LT(volume(result), 0);
}

TEST(VxFaceOrientationTest, UnifyReportsAStripThatCannotAgree) {
  // A closed strip of four quads with a half twist: points 0..3 on one rim, 4..7 on the other;
  // the last quad joins rim points crosswise.
  VxFaceSetData fs;
  for (int k = 0; k < 8; ++k) fs.m_points.push_back(Vector3f(float(k % 4), float(k / 4), 0));
  fs.m_faces = {0, 1, 2, 3, 4};
  fs.m_loops = {0, 4, 8, 12, 16};
  fs.m_vertices = {0, 1, 5, 4, 1, 2, 6, 5, 2, 3, 7, 6, 3, 4, 0, 7};
  VxFaceSetTopologyCacheData topo;
  topo.buildCache(1 | 2 | 16, fs);
  VxFaceSetData result;
  EXPECT_FALSE(unifyPolyNormals(fs, topo.m_faceAsEdges.m_entries, topo.m_edge2Faces.m_offsets,
                                topo.m_edge2Faces.m_faces, QsArray<int>{0, 4}, QsArray<int>{0, 1, 2, 3},
                                QsArray<bool>{false}, result));
  EXPECT_EQ(result.getNumFaces(), 4);
  // A group naming a face outside the mesh is skipped and reported.
  EXPECT_FALSE(unifyPolyNormals(fs, topo.m_faceAsEdges.m_entries, topo.m_edge2Faces.m_offsets,
                                topo.m_edge2Faces.m_faces, QsArray<int>{0, 1}, QsArray<int>{9},
                                QsArray<bool>{false}, result));
}

TEST(VxFaceOrientationTest, ChildMeetingItsParentInAHoleLoopIsComparedThere) {
  // A square frame (outer loop, square hole) and a face filling the hole. Walked from the filling
  // face, the frame shares the hole's edges only through its hole loop, which runs them the same
  // way as the filling face: the frame must be turned.
  VxFaceSetData fs;
  fs.m_points = {{0, 0, 0}, {3, 0, 0}, {3, 3, 0}, {0, 3, 0}, {1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}};
  fs.m_faces = {0, 2, 3};
  fs.m_loops = {0, 4, 8, 12};
  fs.m_vertices = {0, 1, 2, 3, 4, 5, 6, 7, 4, 5, 6, 7};
  ASSERT_FALSE(agree(fs));
  VxFaceSetData out;
  ASSERT_TRUE(orient(fs, out, 1));
  EXPECT_TRUE(agree(out));
  // The filling face, the walk's first, keeps its order.
  EXPECT_EQ(out.m_vertices[8], 4);
  EXPECT_EQ(out.m_vertices[9], 5);
}

namespace {

// A sewn kit cube of planar faces, outward (the face order of cube()).
VxIwBrepData kitCube() {
  VxIwBrepData body;
  body.faceSetData2IwBrepData(cube(1), 0.001f);
  return body;
}

QsArray<int> setBits(const QsBoolArray& bits) {
  QsArray<int> set;
  bits.getIndexesSet(set);
  return set;
}

}  // namespace

TEST(VxFaceOrientationTest, KitBodyFacesFollowTheirGroupsFirstFace) {
  VxIwBrepData body = kitCube();
  ASSERT_EQ(body.getNumFaces(), 6);
  ASSERT_EQ(body.getNumEdges(), 12);
  const QsArray<int> offsets = {0, 6};
  QsBoolArray reversed, keep, flip;
  keep.assign(1, false);
  flip.assign(1, true);
  const QsArray<int> fromFirst = {0, 1, 2, 3, 4, 5}, fromTurned = {3, 0, 1, 2, 4, 5};
  ASSERT_TRUE(unifyNurbsNormals(body, offsets, fromFirst, keep, reversed));
  EXPECT_EQ(reversed.size(), 6);
  EXPECT_TRUE(setBits(reversed).empty());

  // The user slots the walk numbers with are given back.
  IwTA<IwFace*> faces;
  body.getIwBrep()->GetFaces(faces);
  IwTA<IwEdge*> edges;
  body.getIwBrep()->GetEdges(edges);
  faces[2]->SetUserIndex1(77);
  edges[5]->SetUserIndex1(99);

  body.reverseFace(3);
  struct Case {
    const QsArray<int>& faces;
    const QsBoolArray& flip;
    QsArray<int> expected;
  };
  for (const Case& c : {Case{fromFirst, keep, {3}}, Case{fromFirst, flip, {0, 1, 2, 4, 5}},
                        Case{fromTurned, keep, {0, 1, 2, 4, 5}}, Case{fromTurned, flip, {3}}}) {
    ASSERT_TRUE(unifyNurbsNormals(body, offsets, c.faces, c.flip, reversed));
    EXPECT_EQ(setBits(reversed), c.expected) << c.faces[0] << " " << c.flip.get(0);
  }
  EXPECT_EQ(faces[2]->GetUserIndex1(), 77u);
  EXPECT_EQ(edges[5]->GetUserIndex1(), 99u);
  EXPECT_EQ(faces[0]->GetUserIndex1(), 0u);
}

TEST(VxFaceOrientationTest, KitBodyRefusals) {
  VxIwBrepData body = kitCube();
  QsBoolArray reversed, keep;
  keep.assign(1, false);
  // A group naming a face outside the body.
  EXPECT_FALSE(unifyNurbsNormals(body, QsArray<int>{0, 1}, QsArray<int>{6}, keep, reversed));
  EXPECT_TRUE(setBits(reversed).empty());
  // An empty body and a record without one.
  VxIwBrepData empty;
  EXPECT_FALSE(unifyNurbsNormals(empty, QsArray<int>{0, 1}, QsArray<int>{0}, keep, reversed));
  EXPECT_EQ(reversed.size(), 0);
  IwBrep* none = nullptr;
  VxIwBrepData without(none, Vx_SWAP);
  EXPECT_FALSE(unifyNurbsNormals(without, QsArray<int>{0, 1}, QsArray<int>{0}, keep, reversed));
  QsBoolArray marked;
  EXPECT_FALSE(orientNurbsFacesOutside(without, QsArray<int>{0}, marked));
}

TEST(VxFaceOrientationTest, FacesWhoseOuterSideRunsAgainstTheirSurfaceAreMarked) {
  VxIwBrepData body = kitCube();
  QsBoolArray marked;
  ASSERT_TRUE(orientNurbsFacesOutside(body, QsArray<int>(6, 0), marked));
  EXPECT_TRUE(setBits(marked).empty());
  body.reverseFace(2);
  body.reverseFace(5);
  // More entries than faces: the bits past the body's faces stay clear.
  ASSERT_TRUE(orientNurbsFacesOutside(body, QsArray<int>(9, 0), marked));
  EXPECT_EQ(marked.size(), 9);
  EXPECT_EQ(setBits(marked), (QsArray<int>{2, 5}));
  // Fewer: only those faces are looked at.
  ASSERT_TRUE(orientNurbsFacesOutside(body, QsArray<int>(3, 0), marked));
  EXPECT_EQ(setBits(marked), (QsArray<int>{2}));
}

TEST(VxFaceOrientationTest, KitMoebiusStripCannotAgree) {
  // Six bilinear quads around a circle with half a twist: the last one joins the first's sides
  // crosswise.
  VxFaceSetData fs;
  const int n = 6;
  for (int k = 0; k < n; ++k) {
    const float a = 6.2831853f * float(k) / n, t = 3.14159265f * float(k) / n;
    const Vector3f centre(3 * std::cos(a), 3 * std::sin(a), 0);
    const Vector3f across = Vector3f(std::cos(a), std::sin(a), 0) * std::cos(t) + Vector3f(0, 0, 1) * std::sin(t);
    fs.m_points.push_back(centre - across * 0.5f);
    fs.m_points.push_back(centre + across * 0.5f);
  }
  fs.m_faces.assign(1, 0);
  fs.m_loops.assign(1, 0);
  for (int k = 0; k < n; ++k) {
    const int in = 2 * k, out = 2 * k + 1;
    const int nextIn = k + 1 < n ? 2 * k + 2 : 1, nextOut = k + 1 < n ? 2 * k + 3 : 0;
    fs.m_vertices.insert(fs.m_vertices.vend(), {in, nextIn, nextOut, out});
    fs.m_loops.push_back(fs.m_vertices.size());
    fs.m_faces.push_back(fs.m_loops.size() - 1);
  }
  VxIwBrepData body;
  body.faceSetData2IwBrepData(fs, 0.001f);
  ASSERT_EQ(body.getNumFaces(), n);
  // Sewn: six edges between neighbours, twelve along the single border.
  ASSERT_EQ(body.getNumEdges(), 3 * n);
  QsBoolArray reversed, keep;
  keep.assign(1, false);
  EXPECT_FALSE(unifyNurbsNormals(body, QsArray<int>{0, n}, QsArray<int>{0, 1, 2, 3, 4, 5}, keep, reversed));
  EXPECT_EQ(reversed.size(), n);
}
