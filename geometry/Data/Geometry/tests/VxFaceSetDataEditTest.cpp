/*
 * Tests the calls that edit the faces of a VxFaceSetData: appending sets and faces, erasing,
 * expanding a face into several, inserting and erasing loops, putting points on edges and copying
 * selected faces. The helpers build small sets whose indices can be followed by hand, and the
 * checks compare the slot, loop and face arrays after an edit. Per-slot data such as UV indices
 * has to move together with the slots, and the offsets in m_loops and m_faces have to be rebuilt
 * to match. Where a VxGeomModifData is passed, its maps tie old and new face numbers together,
 * with -1 where there is no counterpart.
 */
#include "geometry/Data/Geometry/VxEdgeData.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetTopologyCacheData.h"
#include "geometry/Data/Geometry/VxFacesDesc.h"
#include "geometry/Data/Geometry/VxGeomModifData.h"
#include "geometry/Data/Geometry/VxIndexesDesc.h"
#include "geometry/Data/Geometry/tests/TestHelpers.h"

#include <gtest/gtest.h>

using GeometryTests::A;

namespace {

VxFaceSetData makeGridFaces(int numPoints, std::initializer_list<std::initializer_list<int>> faces) {
  VxFaceSetData fs;
  // Points lie on a grid three wide. i / 3 is an integer division, so it gives the row: point 5 is
  // at (2, 1, 0).
  for (int i = 0; i < numPoints; ++i) fs.m_points.push_back(Vector3f(float(i % 3), float(i / 3), 0));
  for (auto face : faces) {
    for (int v : face) fs.m_vertices.push_back(v);
    fs.m_loops.push_back(fs.m_vertices.size());
    fs.m_faces.push_back(fs.m_loops.size() - 1);
  }
  return fs;
}

VxFaceSetData makeTwoQuads() {
  VxFaceSetData fs;
  fs.m_points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0}};
  // The quads share the edge between points 1 and 2. Face 0 runs along it from 1 to 2 inside its
  // loop, face 1 from 2 back to 1 where its loop closes, so a point put on that edge lands at the
  // end of face 1's slots.
  fs.m_vertices = A({0, 1, 2, 3, 1, 4, 5, 2});
  fs.m_loops = A({0, 4, 8});
  fs.m_faces = A({0, 1, 2});
  return fs;
}

QsArray<int> faceSlotArray(const VxFaceSetData& fs, int f) {
  // The first slot of face f + 1 serves as the end of face f, so the result covers all loops of
  // the face, holes included.
  return QsArray<int>(fs.getPtrVertices(f, 0), fs.getPtrVertices(f + 1, 0));
}

}  // namespace

TEST(VxFaceSetDataEditTest, AddDataShiftsTheAppendedArrays) {
  VxFaceSetData quad = makeGridFaces(4, {{0, 1, 2, 3}});
  quad.m_normals.push_back(Vector3f(0, 0, 1));
  VxFaceSetData triangles = makeGridFaces(4, {{0, 1, 2}, {0, 2, 3}});
  quad.addData(triangles);
  EXPECT_EQ(quad.m_points.size(), 8);
  EXPECT_EQ(quad.getNumFaces(), 3);
  // The appended slots move up by the 4 points already there, the loop offsets by the 4 slots and
  // the face offsets by the 1 loop.
  EXPECT_EQ(quad.m_vertices, A({0, 1, 2, 3, 4, 5, 6, 4, 6, 7}));
  EXPECT_EQ(quad.m_loops, A({0, 4, 7, 10}));
  EXPECT_EQ(quad.m_faces, A({0, 1, 2, 3}));
  // Only the first set had normals, so the joined set keeps none.
  EXPECT_TRUE(quad.m_normals.empty());
  EXPECT_EQ(quad.m_numAddedPoints, 8);

  VxFaceSetData before = quad;
  before.m_normals.push_back(Vector3f(0, 0, 1));
  VxFaceSetData copy = before;
  // Adding an empty set must change nothing; here even the normals stay, although the other side
  // has none.
  copy.addData(VxFaceSetData());
  EXPECT_EQ(copy.m_normals.size(), 1);
  EXPECT_EQ(copy.m_vertices, before.m_vertices);
}

TEST(VxFaceSetDataEditTest, AddDataKeepsUVsOnlyWhenBothHaveThem) {
  VxFaceSetData a = makeGridFaces(3, {{0, 1, 2}});
  a.m_texCoords.m_hasUV = true;
  a.m_texCoords.m_uv = {{0, 0}, {1, 0}};
  a.m_texCoords.m_indices = A({0, 1, 1});
  VxFaceSetData b = a;
  VxFaceSetData noUV = makeGridFaces(3, {{0, 1, 2}});
  // Copied before a grows, so that c still holds the single triangle for the second case.
  VxFaceSetData c = a;
  a.addData(b);
  EXPECT_EQ(a.m_texCoords.m_uv.size(), 4);
  // The second set's UV indices move up by the 2 UVs already there: 0, 1, 1 become 2, 3, 3.
  EXPECT_EQ(a.m_texCoords.m_indices, A({0, 1, 1, 2, 3, 3}));
  c.addData(noUV);
  EXPECT_FALSE(c.m_texCoords.m_hasUV);
}

TEST(VxFaceSetDataEditTest, AddFacesRecordsTheNewFaces) {
  VxFaceSetData fs = makeGridFaces(6, {{0, 1, 2}, {1, 2, 3}, {2, 3, 4}});
  VxGeomModifData modif;
  // The arrays describe two triangles with offsets that start at 0, as a set of its own would. The
  // call shifts them past the 9 existing slots, so the loop ends 3 and 6 become 12 and 15, but
  // uses the point indices as given.
  fs.addFaces(A({0, 1, 2}), A({0, 3, 6}), A({3, 4, 5, 0, 4, 5}), nullptr, nullptr, nullptr, &modif);
  EXPECT_EQ(fs.getNumFaces(), 5);
  EXPECT_EQ(fs.m_loops, A({0, 3, 6, 9, 12, 15}));
  EXPECT_EQ(modif.m_facesToNew, A({0, 1, 2}));
  // Old faces keep their numbers; the two new ones have no old face and get -1.
  EXPECT_EQ(modif.m_facesToOld, A({0, 1, 2, -1, -1}));
  EXPECT_EQ(modif.m_facesModifType, 1);
  EXPECT_EQ(modif.m_edgesModifType, 2);
  EXPECT_EQ(modif.m_indicesModifType, 2);
  EXPECT_EQ(modif.m_pointsModifType, 0);

  VxFaceSetData one = makeGridFaces(4, {{0, 1, 2}});
  one.addFace(A({1, 2, 3}));
  EXPECT_EQ(one.m_faces, A({0, 1, 2}));
  EXPECT_EQ(faceSlotArray(one, 1), A({1, 2, 3}));
}

TEST(VxFaceSetDataEditTest, QuickEraseRecordsBothMaps) {
  VxFaceSetData fs = makeGridFaces(6, {{0, 1, 2}, {1, 2, 3, 4}, {3, 4, 5}});
  fs.m_texCoords.m_hasUV = true;
  fs.m_texCoords.m_uv.resize(10);
  fs.m_texCoords.m_indices = A({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  VxGeomModifData modif;
  fs.quickEraseFaces(A({1}), &modif);
  EXPECT_EQ(modif.m_facesToNew, A({0, -1, 1}));
  EXPECT_EQ(modif.m_facesToOld, A({0, 2}));
  EXPECT_EQ(modif.m_facesModifType, 1);
  EXPECT_EQ(modif.m_edgesModifType, 2);
  EXPECT_EQ(modif.m_pointsModifType, 0);
  EXPECT_EQ(fs.m_vertices, A({0, 1, 2, 3, 4, 5}));
  // Face 1 held slots 3 to 6. The UV indices equal their old slot numbers, so 7, 8, 9 following 2
  // shows that exactly those four were cut out.
  EXPECT_EQ(fs.m_texCoords.m_indices, A({0, 1, 2, 7, 8, 9}));
  EXPECT_EQ(fs.m_loops, A({0, 3, 6}));
  EXPECT_EQ(fs.m_points.size(), 6);

  VxGeomModifData none;
  // An empty list must leave the record at its initial zeros, so that no change is reported.
  fs.quickEraseFaces(QsArray<int>(), &none);
  EXPECT_EQ(none.m_facesModifType, 0);
  EXPECT_EQ(none.m_pointsModifType, 0);
  EXPECT_EQ(none.m_edgesModifType, 0);
  EXPECT_EQ(none.m_indicesModifType, 0);
  EXPECT_EQ(none.m_geomModifType, 0);
}

TEST(VxFaceSetDataEditTest, ExpandFacesReplacesAFaceByItsGroup) {
  VxFaceSetData fs = makeTwoQuads();
  const int faces[] = {0, 1, 2};
  const int loops[] = {0, 3, 6};
  const int slots[] = {0, 1, 2, 0, 2, 3};
  // The group holds its face count, then the loop offsets, the slots and the face offsets. It
  // splits the quad 0, 1, 2, 3 along the line from 0 to 2.
  VxFacesDesc group{2, loops, slots, faces};
  const int listed[] = {0};
  EXPECT_TRUE(fs.expandFaces(VxIndexesDesc{1, listed}, &group));
  EXPECT_EQ(fs.getNumFaces(), 3);
  EXPECT_EQ(faceSlotArray(fs, 0), A({0, 1, 2}));
  EXPECT_EQ(faceSlotArray(fs, 1), A({0, 2, 3}));
  // The group takes the place of face 0, so the old face 1 moves to number 2 with its slots
  // unchanged.
  EXPECT_EQ(faceSlotArray(fs, 2), A({1, 4, 5, 2}));
}

// Groups that do not fit their own counts are refused before the UVs and normals go.
TEST(VxFaceSetDataEditTest, ExpandFacesRefusesBadGroupsWithoutChange) {
  VxFaceSetData fs = makeTwoQuads();
  fs.m_texCoords.m_hasUV = true;
  fs.m_texCoords.m_uv.resize(8);
  fs.m_texCoords.m_indices = A({0, 1, 2, 3, 4, 5, 6, 7});
  fs.m_normals.resize(1);
  fs.m_normalIndices.assign(8, 0);
  const VxFaceSetData before = fs;
  // Read as two faces, these offsets fall from 2 back to 1, which makes the group bad. Read as one
  // face, they use just 0 and 2, which is a proper face with two loops.
  const int faces[] = {0, 2, 1};
  const int loops[] = {0, 3, 6};
  const int slots[] = {0, 1, 2, 0, 2, 3};
  const int listed[] = {0};
  // Both groups passed with this list are good, so the refusal comes from the descending face
  // order alone.
  const int unordered[] = {1, 0};
  VxFacesDesc bad{2, loops, slots, faces};
  VxFacesDesc good{1, loops, slots, faces};
  VxFacesDesc two[] = {good, good};
  EXPECT_FALSE(fs.expandFaces(VxIndexesDesc{1, listed}, &bad));
  EXPECT_FALSE(fs.expandFaces(VxIndexesDesc{2, unordered}, two));
  // The set has faces 0 and 1, so 5 is out of range.
  const int outside[] = {5};
  EXPECT_FALSE(fs.expandFaces(VxIndexesDesc{1, outside}, &good));
  EXPECT_EQ(fs.m_vertices, before.m_vertices);
  EXPECT_EQ(fs.m_texCoords.m_indices, before.m_texCoords.m_indices);
  EXPECT_TRUE(fs.m_texCoords.m_hasUV);
  EXPECT_EQ(fs.m_normalIndices.size(), 8);
}

TEST(VxFaceSetDataEditTest, InsertLoopsBySide) {
  const int loopOffsets[] = {0, 3};
  const int loopSlots[] = {6, 7, 8};
  VxLoopsDesc group{1, loopOffsets, loopSlots};
  // A position is 2 * loop boundary + side. At boundary 1, between the two faces, side 0 puts the
  // new loop at the front of face 1 and side 1 at the end of face 0. Boundary 2 is the end of the
  // set with no face behind it, so side 0 there adds to the end of face 1.
  struct Case {
    int position;
    QsArray<int> faces;
    QsArray<int> face0, face1;
  } cases[] = {
      {2 * 1 + 0, A({0, 1, 3}), A({0, 1, 2, 3}), A({6, 7, 8, 1, 4, 5, 2})},
      {2 * 1 + 1, A({0, 2, 3}), A({0, 1, 2, 3, 6, 7, 8}), A({1, 4, 5, 2})},
      {2 * 2 + 0, A({0, 1, 3}), A({0, 1, 2, 3}), A({1, 4, 5, 2, 6, 7, 8})},
  };
  for (const Case& c : cases) {
    VxFaceSetData fs = makeTwoQuads();
    // The inserted loop uses points 6 to 8, which have to exist for isValid to hold.
    fs.m_points.resize(9);
    const int positions[] = {c.position};
    fs.insertLoops(VxIndexesDesc{1, positions}, &group);
    EXPECT_EQ(fs.m_faces, c.faces) << c.position;
    EXPECT_EQ(faceSlotArray(fs, 0), c.face0) << c.position;
    EXPECT_EQ(faceSlotArray(fs, 1), c.face1) << c.position;
    EXPECT_TRUE(fs.isValid()) << c.position;
  }
}

TEST(VxFaceSetDataEditTest, EraseLoopsDropsEmptiedFaces) {
  VxFaceSetData fs = makeGridFaces(9, {{0, 1, 2, 3}, {4, 5, 6}});
  // Give face 0 a hole (loop 1).
  fs.m_vertices = A({0, 1, 2, 3, 6, 7, 8, 4, 5, 6});
  fs.m_loops = A({0, 4, 7, 10});
  fs.m_faces = A({0, 2, 3});
  // Loop 1 is the hole of face 0, which keeps its outer loop. Loop 2 is all that face 1 has, so
  // that face goes too.
  const int erased[] = {1, 2};
  fs.eraseLoops(VxIndexesDesc{2, erased});
  EXPECT_EQ(fs.m_faces, A({0, 1}));
  EXPECT_EQ(fs.m_loops, A({0, 4}));
  EXPECT_EQ(fs.m_vertices, A({0, 1, 2, 3}));
}

TEST(VxFaceSetDataEditTest, PointOnEdge) {
  VxFaceSetData fs = makeTwoQuads();
  VxFaceSetTopologyCacheData topo;
  topo.buildCache(1, fs);
  const int shared = topo.m_edges.findEdge(VxEdgeData(1, 2));
  ASSERT_GE(shared, 1);
  // At an end point: that point, nothing changes.
  EXPECT_EQ(fs.addPoint2Edge(Vector3f(1, 0.00005f, 0), shared), 1);
  EXPECT_EQ(fs.m_points.size(), 6);
  // An earlier point equal to the new one must not be returned: the appended one is.
  fs.m_points.push_back(Vector3f(1, 0.5f, 0));
  const int added = fs.addPoint2Edge(Vector3f(1, 0.5f, 0), shared);
  // The set had points 0 to 5 and the copy pushed just above is 6, so the appended point is 7.
  EXPECT_EQ(added, 7);
  EXPECT_EQ(faceSlotArray(fs, 0), A({0, 1, 7, 2, 3}));
  EXPECT_EQ(faceSlotArray(fs, 1), A({1, 4, 5, 2, 7}));

  // The cache was built from the same two quads before any edit, so its edge numbers also fit this
  // fresh set.
  VxFaceSetData many = makeTwoQuads();
  QsArray<int> pointOfEdge;
  many.addPoints2Edges({Vector3f(1, 0.5f, 0), Vector3f(0.5f, 0, 0)}, A({shared, topo.m_edges.findEdge(VxEdgeData(0, 1))}), pointOfEdge);
  // One entry per edge: two quads with a shared side have 4 + 4 - 1 = 7.
  EXPECT_EQ(pointOfEdge.size(), 7);
  EXPECT_EQ(pointOfEdge[shared], 6);
  EXPECT_EQ(pointOfEdge[topo.m_edges.findEdge(VxEdgeData(0, 1))], 7);
  // New points are numbered in list order, 6 on the shared edge and 7 on edge 0-1. Face 0 has both
  // edges and gets both points; face 1 gets only 6.
  EXPECT_EQ(faceSlotArray(many, 0), A({0, 7, 1, 6, 2, 3}));
  EXPECT_EQ(faceSlotArray(many, 1), A({1, 4, 5, 2, 6}));
}

TEST(VxFaceSetDataEditTest, SelectedFacesCopyTheirPointsInFirstUseOrder) {
  VxFaceSetData source = makeGridFaces(9, {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {8, 7, 5, 4}});
  source.m_texCoords.m_hasUV = true;
  source.m_texCoords.m_uv.resize(13);
  source.m_texCoords.m_indices.assignArithmeticalSuite(13, 0, 1);
  VxFaceSetData out;
  out.addSelectedFaces(source, A({3, 1}));
  // Face 3 comes first, so its points 8, 7, 5, 4 become 0 to 3. Face 1 is 3, 4, 5: point 3 is new
  // and becomes 4, the others are already copied as 3 and 2. That makes five points for seven
  // slots.
  EXPECT_EQ(out.m_vertices, A({0, 1, 2, 3, 4, 3, 2}));
  EXPECT_EQ(out.m_points.size(), 5);
  EXPECT_EQ(out.m_points[0].x(), source.m_points[8].x());
  EXPECT_EQ(out.m_faces, A({0, 1, 2}));
  EXPECT_EQ(out.m_texCoords.m_indices, A({0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(out.m_texCoords.getMappingType(), VxCoordsUVWData::EXPLICIT_MAPPING);
  // Unlike addSelectedFaces, this call discards what out held before.
  out.replaceBySelectedFaces(source, A({0}));
  EXPECT_EQ(out.m_vertices, A({0, 1, 2}));
  EXPECT_EQ(out.m_points.size(), 3);
}

// All-quad face sets are brought to the general layout before they change, on either side.
TEST(VxFaceSetDataEditTest, AllQuadSetsAreEditedInTheGeneralLayout) {
  VxFaceSetData quads = makeTwoQuads();
  // The all-quad form keeps just the leading 0 in both arrays; the two faces follow from the eight
  // slots.
  quads.m_faces = A({0});
  quads.m_loops = A({0});
  quads.m_allQuads = true;

  VxFaceSetData erased = quads;
  VxGeomModifData modif;
  erased.quickEraseFaces(A({0}), &modif);
  EXPECT_FALSE(erased.m_allQuads);
  EXPECT_EQ(erased.m_faces, A({0, 1}));
  // Erasing faces does not renumber points, so the remaining quad keeps its old indices.
  EXPECT_EQ(erased.m_vertices, A({1, 4, 5, 2}));
  EXPECT_EQ(modif.m_facesToNew, A({-1, 0}));
  EXPECT_TRUE(erased.isValid());

  VxFaceSetData grown = quads;
  grown.addData(quads);
  EXPECT_FALSE(grown.m_allQuads);
  EXPECT_EQ(grown.getNumFaces(), 4);
  EXPECT_TRUE(grown.isValid());

  VxFaceSetData general = makeTwoQuads();
  general.addData(quads);
  EXPECT_EQ(general.getNumFaces(), 4);
  // The last face is the second quad of the appended set, 1, 4, 5, 2, moved up by the 6 points
  // already present.
  EXPECT_EQ(faceSlotArray(general, 3), A({7, 10, 11, 8}));
  EXPECT_TRUE(general.isValid());
}
