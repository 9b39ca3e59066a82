/*
 * Sends small scenes through BridgeNodeExporter and checks the model record that comes out of the
 * bytes. The scene tests put a shape into the graph, ask the exporter for the size, let it fill a
 * buffer of just that size and parse the buffer with readOwnRecord, so writer and reader are
 * checked together. The tests of computed shapes clear the undo steps and note the compute count
 * beforehand, then check that sending left both alone. Two tests call static helpers of
 * BridgeModelReader and need no scene.
 */
#include "plugins/BridgePlug/BridgeNodeExporter.h"

#include "applayer/corvane/VxNodeBuilder.h"
#include "applayer/corvane/VxSDK.h"
#include "applayer/corvane/VxUndoManager.h"
#include "applayer/corvane/VxShape.h"
#include "applayer/corvane/tests/CorvaneTestSupport.h"
#include "applayer/plugrite/VxCatmullClarkShape.h"
#include "applayer/plugrite/VxFaceDomainManager.h"
#include "applayer/plugrite/VxMaterial.h"
#include "plugins/BridgePlug/BridgeModelReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A dynamic shape whose result is its input's face set raised by 1 along z.
class RaisedByOne : public RaisedFaceSetShape {
protected:
  float getRaise() const override { return 1.0f; }
};

class BridgeNodeExporterTest : public SceneTest {
protected:
  VxShape* addShape(VxFaceSetData data, const MatAff4f& transform = MatAff4f::identity()) {
    VxShape* shape = VxNodeBuilder::createFaceSet(data, false);
    shape->setName("mesh");
    graph->addObject(shape, transform, nullptr, true);
    return shape;
  }
  // computeSize() comes first because its result sizes the buffer; serialize() must then write
  // exactly that many bytes. The checks are EXPECT, not ASSERT, since a fatal assertion cannot be
  // used in a function that returns a value.
  BridgeModelRecord exported(VxNode* node) {
    BridgeNodeExporter exporter(node, folders, paths);
    const int32_t size = exporter.computeSize();
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    EXPECT_EQ(exporter.serialize(bytes.data(), bytes.size()), size);
    BridgeModelRecord record;
    std::string error;
    EXPECT_TRUE(readOwnRecord(bytes.data(), bytes.size(), record, error)) << error;
    return record;
  }

  std::vector<std::string> folders, paths;
};

TEST_F(BridgeNodeExporterTest, MirroringLinkReversesEveryLoop) {
  VxShape* shape = addShape(gridFaceSet(1), MatAff4f::scale(Vector3f(-1, 1, 1)));
  BridgeModelRecord record = exported(shape);
  EXPECT_EQ(record.points, (std::vector<float>{0, 0, 0, -1, 0, 0, 0, 1, 0, -1, 1, 0}));
  // Three indices per corner, the point first. The unmirrored loop runs 0, 1, 3, 2 (see the next
  // test); negating x turns it over, so it must leave as 2, 3, 1, 0 to keep facing the same way.
  EXPECT_EQ(record.corners, (std::vector<int32_t>{2, 0, 0, 3, 0, 0, 1, 0, 0, 0, 0, 0}));
}

TEST_F(BridgeNodeExporterTest, NoTextureCoordinatesSendOne) {
  BridgeModelRecord record = exported(addShape(gridFaceSet(1)));
  // Each corner carries a texture index of 0, so one pair is sent for it to refer to.
  EXPECT_EQ(record.texCoords, (std::vector<float>{0, 0}));
  EXPECT_EQ(record.corners, (std::vector<int32_t>{0, 0, 0, 1, 0, 0, 3, 0, 0, 2, 0, 0}));
}

TEST_F(BridgeNodeExporterTest, DomainsShareTheirMaterials) {
  VxShape* shape = addShape(gridFaceSet(2));
  VxMaterial skin, cloth;
  VxFaceDomainManager* domains = shape->getFaceDomainManager();
  // Three domains: no material, skin, no material again, then skin once more.
  for (VxMaterial* material : {static_cast<VxMaterial*>(nullptr), &skin, static_cast<VxMaterial*>(nullptr), &skin})
    domains->addDomain(material);
  // Face f goes to domain f, so the faces see none, skin, none, skin. Equal materials share an
  // entry, "no material" included: two entries and 0, 1, 0, 1 instead of four entries and 0, 1, 2,
  // 3.
  for (int f = 0; f < 4; ++f) domains->setFaceDomain(f, f);
  BridgeModelRecord record = exported(shape);
  EXPECT_EQ(record.materials.size(), 2u);
  EXPECT_EQ(record.faceMaterials, (std::vector<int32_t>{0, 1, 0, 1}));
}

TEST_F(BridgeNodeExporterTest, NotAShapeSendsNothingAndNoFacesSendNone) {
  // The root is a node but not a shape; like a null node it gives size 0, where a shape without
  // faces still gives a full record.
  BridgeNodeExporter none(graph->getRoot(), folders, paths);
  EXPECT_EQ(none.computeSize(), 0);
  BridgeNodeExporter null(nullptr, folders, paths);
  EXPECT_EQ(null.computeSize(), 0);
  VxShape* empty = VxNodeBuilder::createEmptyFaceSet();
  graph->addObject(empty, MatAff4f::identity(), nullptr, true);
  BridgeModelRecord record = exported(empty);
  EXPECT_EQ(record.numFaces(), 0);
  EXPECT_EQ(record.texCoords, (std::vector<float>{0, 0}));
}

TEST_F(BridgeNodeExporterTest, InnerLoopFollowsTheOuterOne) {
  VxFaceSetData data = gridFaceSet(1);
  for (const Vector3f& p : {Vector3f(0.25f, 0.25f, 0), Vector3f(0.25f, 0.75f, 0), Vector3f(0.75f, 0.5f, 0)})
    data.m_points.push_back(p);
  // Points 4 to 6 form a triangle inside the unit square, wound against the outer loop.
  for (int v : {4, 5, 6}) data.m_vertices.push_back(v);
  // Loops and faces are stored by their ends: the new loop ends at vertex 4 + 3 = 7, and moving
  // the end of the last face past that loop makes it a hole of the face instead of a face of its
  // own.
  data.m_loops.push_back(data.m_vertices.size());
  data.m_faces.back() = data.m_loops.size() - 1;
  BridgeModelRecord record = exported(addShape(data));
  ASSERT_EQ(record.numFaces(), 1);
  EXPECT_EQ(record.faceTypes[0], 'P');
  // Both loops become one run of 7 corners, which is more than a quad holds, hence type 'P'.
  EXPECT_EQ(record.faceStarts[1], 7);
}

TEST(BridgeModelReaderTest, CornerNormals) {
  const std::vector<float> points = {0, 0, 0, 1, 0, 0, 0, 1, 0, 2, 0, 0};
  // The normal is opposite to the right-hand rule: (1, 0, 0) x (0, 1, 0) is (0, 0, 1), and the
  // loop 0, 1, 2 is expected to give (0, 0, -1).
  for (const Vector3f& n : BridgeModelReader::cornerNormals(points, {0, 1, 2}))
    EXPECT_EQ(n, Vector3f(0, 0, -1));
  // Three points on a line: no normal anywhere.
  for (const Vector3f& n : BridgeModelReader::cornerNormals(points, {0, 1, 3}))
    EXPECT_EQ(n, Vector3f(0, 0, 0));
}

// A pair is worth recording when the folder is absolute and the last component of the file, split
// at either kind of slash, is a real name: not empty, "." or "..". The name is filled in for
// refused pairs too, so it is checked in both cases.
TEST(BridgeModelReaderTest, TexturePairsWorthRecording) {
  struct Case {
    const char* folder;
    const char* file;
    bool recorded;
    const char* name;
  } cases[] = {
      {"/tex", "skin.png", true, "skin.png"},   {"/tex", "../../x.png", true, "x.png"},
      {"/tex", "a\\b\\c.png", true, "c.png"},   {"/tex", "", false, ""},
      {"/tex", "..", false, ".."},              {"/tex", "dir/.", false, "."},
      {"relative", "skin.png", false, "skin.png"}, {"", "skin.png", false, "skin.png"},
  };
  for (const Case& c : cases) {
    std::string name;
    EXPECT_EQ(BridgeModelReader::texturePair(c.folder, c.file, name), c.recorded) << c.folder << " " << c.file;
    EXPECT_EQ(name, c.name) << c.file;
  }
}

}  // namespace

// A dynamic shape leaves as its computed result, and sending it changes nothing in the scene:
// no undo step, no new compute, the shape still dynamic and in its place.
TEST_F(BridgeNodeExporterTest, DynamicShapeSendsItsResultAndStaysDynamic) {
  VxFaceSetData grid = gridFaceSet(1);
  VxShape* base = VxNodeBuilder::createFaceSet(grid, false);
  auto* raised = new RaisedByOne;
  raised->setName("raised");
  raised->addInput(base, MatAff4f::identity());
  raised->update();
  graph->addObject(raised, MatAff4f::translate(Vector3f(0, 0, 2)), nullptr, true);
  // Building the scene may itself record steps and compute, so the undo list is cleared and the
  // count taken only after update() and addObject().
  VxUndoManager::clearAll();
  const int computes = raised->getNumComputes();

  BridgeModelRecord record = exported(raised);
  EXPECT_EQ(record.objectName, "raised");
  // z is 0 of the grid, plus 1 from the shape's raise, plus 2 from the link.
  EXPECT_EQ(record.points, (std::vector<float>{0, 0, 3, 1, 0, 3, 0, 1, 3, 1, 1, 3}));
  EXPECT_EQ(record.numFaces(), 1);

  EXPECT_TRUE(VxSDK::isDynamic(raised));
  EXPECT_EQ(raised->getParent(0), graph->getRoot());
  EXPECT_EQ(raised->getInput(0), base);
  EXPECT_EQ(raised->getNumComputes(), computes);
  EXPECT_EQ(VxUndoManager::getNumUndoSteps(), 0);
}

// A Catmull-Clark shape goes out as its collapsed surface: the points and faces of the level of
// its range, the cube's corners moved inwards, each face of its control face's material, moved
// by its link; the scene keeps the shape and records nothing.
TEST_F(BridgeNodeExporterTest, CatmullClarkShapeSendsItsCollapsedSurface) {
  struct Case {
    int range;
    int points;
    int faces;
  };
  // Range 1 gives the cube's 8 corners + 12 edges + 6 faces = 26 points and 6 * 4 = 24 quads;
  // range 2 adds that level's 48 edges and 24 faces, so 98 points and 96 quads.
  for (const Case& c : {Case{1, 26, 24}, Case{2, 98, 96}}) {
    VxFaceSetData cube = cubeFaceSet();
    VxShape* control = VxNodeBuilder::createFaceSet(cube, false);
    VxMaterial skin;
    skin.setDiffuseColor(Color(1, 0, 0, 1));
    VxFaceDomainManager* domains = control->getFaceDomainManager();
    domains->addDomain(nullptr);
    domains->addDomain(&skin);
    ASSERT_TRUE(domains->setFaceDomain(1, 1));
    VxCatmullClarkShape* shape = VxNodeBuilder::createCatmullClarkShape(control, c.range);
    ASSERT_NE(shape, nullptr);
    shape->setName("smooth");
    graph->addObject(shape, MatAff4f::translate(Vector3f(0, 0, 5)), nullptr, true);
    VxUndoManager::clearAll();
    const int computes = shape->getNumComputes();

    BridgeModelRecord record = exported(shape);
    EXPECT_EQ(record.objectName, "smooth");
    ASSERT_EQ(record.numPoints(), c.points) << c.range;
    EXPECT_EQ(record.numFaces(), c.faces) << c.range;
    for (uint8_t type : record.faceTypes) EXPECT_EQ(type, 'Q');
    // At range 1 the corner (0, 0, 0) goes to 2/9 along each axis (see the shape's tests).
    if (c.range == 1) {
      // A corner of three faces goes to (F + 2R) / 3, with F the mean of the face centres and R
      // that of the edge midpoints. Per axis that is (1/3 + 2 * 1/6) / 3 = 2/9; the link adds 5
      // along z.
      for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(record.points[axis], (axis == 2 ? 5.0f : 0.0f) + 2.0f / 9.0f, 1e-5f);
    }
    // No point of the surface stays on a corner of the cube.
    for (int p = 0; p < record.numPoints(); ++p) {
      // Counts the axes on which the point, with the link's 5 taken off z, lies at 0 or 1. Only
      // three such axes make a corner; a face centre such as (0.5, 0.5, 0) has one and is allowed.
      int onCorner = 0;
      for (int axis = 0; axis < 3; ++axis) {
        const float v = record.points[3 * p + axis] - (axis == 2 ? 5.0f : 0.0f);
        onCorner += std::fabs(v) < 1e-4f || std::fabs(v - 1.0f) < 1e-4f ? 1 : 0;
      }
      EXPECT_LT(onCorner, 3) << p;
    }
    // Two materials; the faces of control face 1 (4^range of them, one run) are of the second.
    ASSERT_EQ(record.materials.size(), 2u);
    EXPECT_EQ(record.materials[1].diffuse[1], 0.0f);
    // At range 1 this is 24 / 6 = 4, so faces 4 to 7 carry material 1; at range 2 it is 16, so
    // faces 16 to 31 do.
    const int perFace = c.faces / 6;
    for (int f = 0; f < c.faces; ++f) EXPECT_EQ(record.faceMaterials[f], f / perFace == 1 ? 1 : 0) << f;

    EXPECT_EQ(shape->getParent(0), graph->getRoot());
    EXPECT_EQ(shape->getControl(), control);
    EXPECT_TRUE(shape->getTypeID().getName() == "CatmullClarkShape");
    EXPECT_EQ(shape->getNumComputes(), computes);
    EXPECT_EQ(VxUndoManager::getNumUndoSteps(), 0);
  }
}
