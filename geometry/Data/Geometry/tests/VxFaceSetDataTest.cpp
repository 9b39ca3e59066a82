/*
 * Checks how a face set record stores and reports its topology in its two layouts. In the general
 * one, m_faces holds offsets into m_loops and m_loops holds offsets into m_vertices, with one
 * closing entry each. In the all-quad one both arrays stay at {0} and faces are found by steps of
 * four slots. The tests compare the two layouts on small records, then follow a record through
 * clearing, copying, swapping and adding points.
 */
#include "geometry/Data/Geometry/VxFaceSetData.h"

#include "core/QsBoolArray.h"
#include "geometry/Data/Geometry/VxGeomDataType.h"
#include "geometry/Data/Geometry/VxPointBounds.h"
#include "geometry/Data/Geometry/tests/TestHelpers.h"

#include <gtest/gtest.h>

using GeometryTests::A;
using GeometryTests::makeCube;

namespace {

VxFaceSetData makeAllQuadCube() {
  // The offsets and the flag have to change together: with both arrays at {0}, the 24 slots alone
  // give 24 / 4 = 6 faces.
  VxFaceSetData cube = makeCube();
  cube.m_faces = A({0});
  cube.m_loops = A({0});
  cube.m_allQuads = true;
  return cube;
}

// A quad with a triangular hole, then a lone triangle.
VxFaceSetData makeHoled() {
  VxFaceSetData fs;
  fs.m_points = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {1, 1, 0}, {2, 1, 0}, {1, 2, 0}};
  // Slots 0 to 3 are the outer loop, 4 to 6 the hole and 7 to 9 the lone triangle. The hole runs
  // clockwise in the xy plane, against the counterclockwise outer loop.
  fs.m_vertices = A({0, 1, 2, 3, 4, 6, 5, 0, 1, 4});
  fs.m_loops = A({0, 4, 7, 10});
  // Face 0 owns loops 0 and 1, face 1 owns loop 2. Calls that take a face and a loop count the
  // loop from the start of that face.
  fs.m_faces = A({0, 2, 3});
  return fs;
}

}  // namespace

TEST(VxFaceSetDataTest, NewRecordIsEmpty) {
  VxFaceSetData fs;
  EXPECT_EQ(fs.getNumFaces(), 0);
  EXPECT_EQ(fs.getNumLoops(), 0);
  EXPECT_EQ(fs.getNumVertices(), 0);
  EXPECT_EQ(fs.m_faces, A({0}));
  EXPECT_EQ(fs.m_loops, A({0}));
  EXPECT_FALSE(fs.hasHoles());
  EXPECT_EQ(fs.getNumEdges(), 0);
  EXPECT_FALSE(fs.m_allQuads);
  EXPECT_FALSE(fs.m_spareFlag);
  EXPECT_EQ(VxFaceSetData::getDataClassType(), VxFaceSetData::initDataType());
}

TEST(VxFaceSetDataTest, OneQuadInBothLayouts) {
  VxFaceSetData general;
  general.m_points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  general.m_vertices = A({0, 1, 2, 3});
  general.m_faces = A({0, 1});
  general.m_loops = A({0, 4});
  VxFaceSetData quads = general;
  quads.m_faces = A({0});
  quads.m_loops = A({0});
  quads.m_allQuads = true;
  for (const VxFaceSetData* fs : {&general, &quads}) {
    EXPECT_EQ(fs->getNumFaces(), 1);
    EXPECT_EQ(fs->getNumLoops(), 1);
    EXPECT_EQ(fs->getNumVertices(0, 0), 4);
    // The face has no loop 1. Its address serves as the end of loop 0, so the difference is the
    // slot count.
    EXPECT_EQ(fs->getPtrVertices(0, 1) - fs->getPtrVertices(0, 0), 4);
    EXPECT_EQ(fs->getNumEdges(), 4);
  }
  quads.generateFacesLoopsForQuadSet();
  EXPECT_EQ(quads.m_faces, A({0, 1}));
  EXPECT_EQ(quads.m_loops, A({0, 4}));
  EXPECT_FALSE(quads.m_allQuads);
}

TEST(VxFaceSetDataTest, AllQuadFacesReadAsTheGeneralLayout) {
  const VxFaceSetData general = makeCube();
  const VxFaceSetData quads = makeAllQuadCube();
  ASSERT_EQ(quads.getNumFaces(), general.getNumFaces());
  EXPECT_EQ(quads.getNumLoops(), general.getNumLoops());
  EXPECT_EQ(quads.getNumEdges(), 12);
  EXPECT_EQ(general.getNumEdges(), 12);
  for (int f = 0; f < general.getNumFaces(); ++f) {
    EXPECT_EQ(quads.getNumLoops(f), general.getNumLoops(f));
    EXPECT_EQ(quads.getNumVertices(f, 0), general.getNumVertices(f, 0));
    const QsArray<int> a(general.getPtrVertices(f, 0), general.getPtrVertices(f + 1, 0));
    const QsArray<int> b(quads.getPtrVertices(f, 0), quads.getPtrVertices(f + 1, 0));
    EXPECT_EQ(a, b) << "face " << f;
    // The records own separate vertex arrays, so the general address is turned into a slot offset
    // and rebased before the comparison. For face 5 both sides are slot 24, the end of the array.
    EXPECT_EQ(quads.getPtrVertices(f, 1), general.getPtrVertices(f, 1) - general.m_vertices.begin() +
                                              quads.m_vertices.begin());
  }
  VxFaceSetData converted = quads;
  converted.generateFacesLoopsForQuadSet();
  EXPECT_EQ(converted.m_faces, general.m_faces);
  EXPECT_EQ(converted.m_loops, general.m_loops);
  converted.generateFacesLoopsForQuadSet();  // no longer all quads: nothing happens
  EXPECT_EQ(converted.m_faces, general.m_faces);
}

TEST(VxFaceSetDataTest, UVIndicesFollowTheLayout) {
  VxFaceSetData quads = makeAllQuadCube();
  quads.m_texCoords.m_indices.assignArithmeticalSuite(24, 0, 1);
  // The values equal their slot numbers, so face 3 gives 3 * 4 = 12. The loop number 7 adds
  // nothing in this layout.
  EXPECT_EQ(*quads.getPtrUVindices(3, 7), 12);
  VxFaceSetData holed = makeHoled();
  holed.m_texCoords.m_indices.assignArithmeticalSuite(10, 100, 1);
  // The values start at 100, so the result is 100 plus the slot: m_loops[0 + 1] = 4 gives 104, and
  // m_loops[2 + 0] = 7 gives 107 for the triangle.
  EXPECT_EQ(*holed.getPtrUVindices(0, 1), 104);
  EXPECT_EQ(*holed.getPtrUVindices(1, 0), 107);
}

TEST(VxFaceSetDataTest, FacesWithHoles) {
  const VxFaceSetData fs = makeHoled();
  EXPECT_EQ(fs.getNumFaces(), 2);
  EXPECT_EQ(fs.getNumLoops(), 3);
  EXPECT_EQ(fs.getNumLoops(0), 2);
  EXPECT_TRUE(fs.hasHoles(0));
  EXPECT_FALSE(fs.hasHoles(1));
  EXPECT_TRUE(fs.hasHoles());
  EXPECT_EQ(fs.getNumVertices(0, 1), 3);
  EXPECT_EQ(*fs.getPtrLoop(1), 7);
  QsBoolArray holed;
  EXPECT_TRUE(fs.getHoledFacets(holed));
  EXPECT_EQ(holed.size(), 2);
  EXPECT_TRUE(holed.get(0));
  EXPECT_FALSE(holed.get(1));
  // 4 outer edges, 3 hole edges, the triangle adds (0, 4) and (1, 4) and shares (0, 1).
  EXPECT_EQ(fs.getNumEdges(), 9);

  const VxFaceSetData quads = makeAllQuadCube();
  EXPECT_FALSE(quads.hasHoles());
  // The array still carries bit 0 from the holed record. The call must resize it to six faces and
  // clear it even though it returns false.
  EXPECT_FALSE(quads.getHoledFacets(holed));
  EXPECT_EQ(holed.size(), 6);
  EXPECT_EQ(holed.getNumberOfBitSet(), 0);
}

TEST(VxFaceSetDataTest, ClearRestoresTheNewStateButKeepsTheMappingType) {
  VxFaceSetData fs = makeAllQuadCube();
  fs.m_normals = {{0, 0, 1}};
  fs.m_normalIndices = A({0});
  fs.m_numAddedPoints = 3;
  fs.m_texCoords.m_uv = {{0, 0}};
  fs.m_texCoords.m_hasUV = true;
  fs.m_texCoords.setMappingType(VxCoordsUVWData::EXPLICIT_MAPPING);
  fs.clearData();
  EXPECT_TRUE(fs.m_points.empty());
  EXPECT_TRUE(fs.m_normals.empty());
  EXPECT_TRUE(fs.m_normalIndices.empty());
  EXPECT_EQ(fs.m_numAddedPoints, 0);
  EXPECT_EQ(fs.m_faces, A({0}));
  EXPECT_EQ(fs.m_loops, A({0}));
  EXPECT_TRUE(fs.m_vertices.empty());
  EXPECT_FALSE(fs.m_allQuads);
  EXPECT_TRUE(fs.m_texCoords.m_uv.empty());
  EXPECT_FALSE(fs.m_texCoords.m_hasUV);
  EXPECT_EQ(fs.m_texCoords.getMappingType(), VxCoordsUVWData::EXPLICIT_MAPPING);
}

TEST(VxFaceSetDataTest, SpareFlagTravelsOnlyByAssignment) {
  VxFaceSetData source = makeCube();
  source.m_spareFlag = true;
  VxFaceSetData constructed(source);
  EXPECT_FALSE(constructed.m_spareFlag);
  EXPECT_EQ(constructed.m_vertices, source.m_vertices);
  VxFaceSetData assigned;
  assigned = source;
  EXPECT_TRUE(assigned.m_spareFlag);

  VxFaceSetData copied;
  copied.copyData(source);
  EXPECT_FALSE(copied.m_spareFlag);
  EXPECT_EQ(copied.m_points.size(), 8);
  VxFaceSetData swapped;
  // The contents are traded with an empty record, which leaves source without faces, while each
  // flag stays with its own object.
  swapped.swapData(source);
  EXPECT_FALSE(swapped.m_spareFlag);
  EXPECT_TRUE(source.m_spareFlag);
  EXPECT_EQ(swapped.getNumFaces(), 6);
  EXPECT_EQ(source.getNumFaces(), 0);
}

TEST(VxFaceSetDataTest, TypeFunctionsSwapTopologyWithoutPoints) {
  VxFaceSetData cube = makeCube();
  VxFaceSetData holed = makeHoled();
  const auto* type = static_cast<const VxGeomDataType*>(VxFaceSetData::getDataClassType());
  // Each record keeps its own points. The cube's indices now stand beside the seven points of the
  // other record, so just the face count is read from it.
  type->swapTopology(&cube, &holed);
  EXPECT_EQ(cube.m_points.size(), 8);
  EXPECT_EQ(cube.getNumFaces(), 2);
  EXPECT_EQ(holed.getNumFaces(), 6);
  type->clearTopology(&cube);
  EXPECT_EQ(cube.m_points.size(), 8);
  EXPECT_EQ(cube.getNumFaces(), 0);
}

TEST(VxFaceSetDataTest, AddingPoints) {
  VxFaceSetData fs;
  // Starting at 5 beside an empty point array shows that the counter is added to, not set from the
  // array size: 5 + 0, then 5 + 2 = 7.
  fs.m_numAddedPoints = 5;
  const Vector3f p[] = {{1, 2, 3}, {4, 5, 6}};
  fs.addPoints(0, p);
  EXPECT_EQ(fs.m_numAddedPoints, 5);
  EXPECT_TRUE(fs.m_points.empty());
  fs.addPoints(2, p);
  EXPECT_EQ(fs.m_numAddedPoints, 7);
  ASSERT_EQ(fs.m_points.size(), 2);
  EXPECT_EQ(fs.m_points[1].y(), 5.0f);
}

TEST(VxFaceSetDataTest, MemoryCounts) {
  const VxFaceSetData cube = makeCube();
  unsigned used = 0, reserved = 0;
  cube.addMemoryUsed(used, reserved);
  // 8 points of 12 bytes give 96, the 24 slots and two offset arrays of 7 ints give 152, and 2
  // further bytes make 250.
  EXPECT_EQ(used, 8u * 12u + 4u * (24u + 7u + 7u) + 2u);
  EXPECT_GE(reserved, used);
}

TEST(VxFaceSetDataTest, CentreOfThePoints) {
  Vector3f p;
  EXPECT_TRUE(findPointInsideFaceSet(p, makeCube()));
  EXPECT_EQ(p.x(), 0.5f);
  EXPECT_EQ(p.y(), 0.5f);
  EXPECT_EQ(p.z(), 0.5f);
  EXPECT_EQ(dimension(makeCube()), 3);
  EXPECT_EQ(dimension(VxFaceSetData()), 0);
}
