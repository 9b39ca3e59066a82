#include "framework/foundation/Param.h"
#include "geometry/Data/Geometry/VxGeomModif.h"
#include "applayer/corvane/VxDynamicShape.h"
#include "applayer/corvane/VxFaceSetGeom.h"
#include "applayer/corvane/VxGlobals.h"
#include "applayer/corvane/VxNodeBuilder.h"
#include "applayer/corvane/VxNodeLink.h"
#include "applayer/corvane/VxNodePath.h"
#include "applayer/corvane/VxPath.h"
#include "applayer/corvane/VxSDK.h"
#include "applayer/corvane/VxScenePick.h"
#include "applayer/corvane/VxSelection.h"
#include "applayer/corvane/VxSelectionServer.h"
#include "applayer/corvane/VxUndoManager.h"
#include "applayer/corvane/tests/CorvaneTestSupport.h"

#include <cmath>
#include <memory>
#include <utility>
#include <string>
#include <vector>

namespace {

// A raised shape whose offset is a parameter recorded for undo.
class RaisedShape : public RaisedFaceSetShape {
public:
  void setOffset(float offset) {
    startEdition();
    parametersChanging();
    m_offset = offset;
    endEdition(true);
  }
  // Undo's exchange of the offset; the result follows.
  void restoreOffset(float& offset) {
    std::swap(m_offset, offset);
    update();
  }
  float getOffset() const { return m_offset; }

protected:
  std::unique_ptr<VxUndoRecord> createParameterRecord() override {
    return std::make_unique<VxDataRecord<RaisedShape, float, &RaisedShape::restoreOffset>>(this, m_offset);
  }
  float getRaise() const override { return m_offset; }

private:
  float m_offset = 1.0f;
};

float firstZ(const VxNode* node) {
  const VxShape* shape = VxShape::cast(node);
  const auto* faces = VxFaceSetGeom::cast(shape ? shape->getGeometry() : nullptr);
  return faces && faces->getNumPoints() > 0 ? faces->getPointsPtr()[0].z() : NAN;
}

// Two raised shapes, one on the other, over a 2 × 2 grid at z = 0: the inner one at 1, the
// outer one at 3 (offsets 1 and 2). Seen from above by the pick camera.
class DynamicShapeTest : public PickTest {
protected:
  void SetUp() override {
    PickTest::SetUp();
    VxFaceSetData data = gridFaceSet(2);
    base = VxNodeBuilder::createFaceSet(data, false);
    inner = new RaisedShape;
    inner->addInput(base, MatAff4f::identity());
    inner->update();
    outer = new RaisedShape;
    outer->addInput(inner, MatAff4f::identity());
    outer->setOffset(2.0f);
    graph->addObject(outer, MatAff4f::identity(), &path, true);
    VxUndoManager::clearAll();
  }
  void TearDown() override {
    path.clear();
    PickTest::TearDown();
  }
  // Changes the base grid's points to z = height through an exchange of its record.
  void moveBase(float height) {
    VxFaceSetData data = gridFaceSet(2, height);
    VxGeomModif modif;
    modif.setUndefinedModif();
    VxFaceSetGeom::cast(base->getGeometry())->swapData(data, modif);
  }
  // The tail of what a face pick above (0.5, 0.5) finds.
  const VxNode* pickedTail() {
    VxPickResult hit;
    if (!VxScenePick::pick(*graph, camera, pixelOf(Vector3f(0.5f, 0.5f, 0)), 4, hit)) return nullptr;
    return hit.path.getTailNode();
  }

  VxShape* base = nullptr;
  RaisedShape* inner = nullptr;
  RaisedShape* outer = nullptr;
  VxPath path;
};

}  // namespace

TEST_F(DynamicShapeTest, AResultComputesOnceAtTheOutermostCloseAndFollowsItsInputs) {
  EXPECT_EQ(firstZ(outer), 3.0f);
  const int before = outer->getNumComputes();
  outer->startEdition();
  outer->setOffset(5.0f);
  outer->setOffset(6.0f);
  EXPECT_EQ(outer->getNumComputes(), before);
  outer->endEdition(true);
  EXPECT_EQ(outer->getNumComputes(), before + 1);
  EXPECT_EQ(firstZ(outer), 7.0f);
  // A change of the grid reaches both results, inner first.
  moveBase(10.0f);
  EXPECT_EQ(firstZ(inner), 11.0f);
  EXPECT_EQ(firstZ(outer), 17.0f);
  // Inside an open bracket the input's change waits for the close, also a quiet one.
  const int computes = outer->getNumComputes();
  outer->startEdition();
  moveBase(0.0f);
  EXPECT_EQ(firstZ(outer), 17.0f);
  outer->endEdition(false);
  EXPECT_EQ(outer->getNumComputes(), computes + 1);
  EXPECT_EQ(firstZ(outer), 7.0f);
  // A failing compute keeps the last result.
  outer->setOffset(NAN);
  EXPECT_EQ(firstZ(outer), 7.0f);
}

// The parameters as they were at a step's first change come back with the undo, and the result
// with them; the redo gives the last ones back.
TEST_F(DynamicShapeTest, UndoBringsTheParametersBack) {
  VxUndoManager::nextUndo();
  outer->setOffset(5.0f);
  outer->setOffset(6.0f);
  EXPECT_EQ(firstZ(outer), 7.0f);
  VxUndoManager::closeUndoStep();
  ASSERT_TRUE(VxGlobals::undo());
  EXPECT_EQ(outer->getOffset(), 2.0f);
  EXPECT_EQ(firstZ(outer), 3.0f);
  ASSERT_TRUE(VxUndoManager::redo());
  EXPECT_EQ(outer->getOffset(), 6.0f);
  EXPECT_EQ(firstZ(outer), 7.0f);
}

TEST_F(DynamicShapeTest, UndoOfAnInputBringsTheResultBack) {
  VxUndoManager::nextUndo();
  moveBase(4.0f);
  EXPECT_EQ(firstZ(outer), 7.0f);
  VxUndoManager::closeUndoStep();
  ASSERT_TRUE(VxGlobals::undo());
  EXPECT_EQ(firstZ(base), 0.0f);
  EXPECT_EQ(firstZ(outer), 3.0f);
}

TEST_F(DynamicShapeTest, CollapseKeepsThePathAndUndoBringsTheDynamicShapeBack) {
  VxUndoManager::nextUndo();
  VxShape* plain = graph->collapseDynamicShape(outer, true);
  ASSERT_NE(plain, nullptr);
  EXPECT_FALSE(plain->isDynamic());
  EXPECT_EQ(path.getTailNode(), plain);
  EXPECT_EQ(firstZ(plain), 3.0f);
  // The copy no longer follows the grid.
  moveBase(1.0f);
  EXPECT_EQ(firstZ(plain), 3.0f);
  VxUndoManager::closeUndoStep();
  ASSERT_TRUE(VxGlobals::undo());
  EXPECT_EQ(path.getTailNode(), outer);
  // A shape under another collapses in place: the outer result stays, no longer following the
  // grid (the undo put the grid back at 0).
  VxShape* innerPlain = graph->collapseDynamicShape(inner, true);
  ASSERT_NE(innerPlain, nullptr);
  EXPECT_EQ(outer->getInput(0), innerPlain);
  EXPECT_EQ(firstZ(outer), 3.0f);
  moveBase(5.0f);
  EXPECT_EQ(firstZ(outer), 3.0f);
  // Not in the scene: refused.
  auto* loose = new RaisedShape;
  loose->ref();
  EXPECT_EQ(graph->collapseDynamicShape(loose, true), nullptr);
  loose->unref();
  EXPECT_EQ(graph->collapseDynamicShape(nullptr, true), nullptr);
}

// The levels of the scene: result (the outer shape), intermediate 1 (the inner one), control
// (the grid); the pick finds the object of the current level.
TEST_F(DynamicShapeTest, TheDynamicLevelSaysWhichShapeIsPicked) {
  EXPECT_EQ(graph->getDynamicLevelRange(), 2);
  EXPECT_EQ(VxSelectionServer::updateNumDynamicLevels(), 2);
  Param* param = VxSelectionServer::getDynamicLevelParam();
  ASSERT_NE(param, nullptr);
  ASSERT_EQ(param->getNumberOfStrings(), 3);
  EXPECT_EQ(param->getString(1), "dynamic-intermediate-1");
  struct Case {
    const char* word;
    int level;
    const VxNode* picked;
  } cases[] = {{"dynamic-result", 0, outer}, {"dynamic-intermediate-1", 1, inner}, {"dynamic-control", 2, base}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    ASSERT_TRUE(VxSelectionServer::changeDynamicLevel(c.word));
    EXPECT_EQ(param->getStringValue(), c.word);
    EXPECT_EQ(graph->getDynamicLevel(), c.level);
    EXPECT_EQ(pickedTail(), c.picked);
  }
  // The selection scope: the level applies to the selected objects only.
  ASSERT_TRUE(VxSelectionServer::changeDynamicLevelScope("dynamic-selection"));
  EXPECT_EQ(pickedTail(), outer);
  auto* sel = new VxSelection;
  sel->addObject(path, nullptr, nullptr, nullptr);
  graph->setSelection(sel, false);
  EXPECT_EQ(pickedTail(), base);
  // Words the scene does not offer are refused.
  for (const char* word : {"dynamic-intermediate-2", "dynamic-intermediate-0", "dynamic-intermediate-x", "result"})
    EXPECT_FALSE(VxSelectionServer::changeDynamicLevel(wxString(word))) << word;
  EXPECT_FALSE(VxSelectionServer::changeDynamicLevelScope("dynamic-world"));
  EXPECT_FALSE(VxSelectionServer::changeDynamicLevel(3));
}

TEST_F(DynamicShapeTest, LevelsFollowTheSceneAndTheObjects) {
  ASSERT_TRUE(VxSelectionServer::changeDynamicLevel("dynamic-intermediate-1"));
  // The grid's path: the outer shape's link, the inner's and the grid's hidden input links.
  VxPath toBase = path;
  toBase.pushLink(outer->getChildLink(0));
  toBase.pushLink(inner->getChildLink(0));
  ASSERT_TRUE(toBase.isValid());
  VxNodePath* object = toBase.getObject();
  object->ref();
  EXPECT_TRUE(VxSDK::isUnderDynamicShape(object));
  EXPECT_TRUE(VxSDK::goToDynamicLevelFromObject(object));
  EXPECT_EQ(VxSelectionServer::getDynamicLevelParam()->getStringValue(), "dynamic-control");
  object->unref();
  EXPECT_FALSE(VxSDK::isDynamic(base));
  EXPECT_TRUE(VxSDK::isDynamic(inner));

  // The automatic bracket goes to the first selected object's level and back.
  ASSERT_TRUE(VxSelectionServer::changeDynamicLevel("dynamic-result"));
  auto* sel = new VxSelection;
  sel->addObject(toBase, nullptr, nullptr, nullptr);
  graph->setSelection(sel, false);
  graph->startDynLevelAutoFromSelection();
  EXPECT_EQ(graph->getDynamicLevel(), 2);
  graph->endDynLevelAutoFromSelection();
  EXPECT_EQ(graph->getDynamicLevel(), 0);

  // Topology locks: the lowest locked level, the range without one.
  EXPECT_EQ(VxSDK::getTopoLockLevel(), 2);
  inner->setTopoLocked(true);
  EXPECT_EQ(VxSDK::getTopoLockLevel(), 1);
  inner->setTopoLocked(false);

  // An intermediate level the scene loses becomes the controls (collapsing the outer shape
  // takes its inputs out of the scene).
  ASSERT_TRUE(VxSelectionServer::changeDynamicLevel("dynamic-intermediate-1"));
  graph->setSelection(nullptr, false);
  VxUndoManager::nextUndo();
  ASSERT_TRUE(graph->collapseDynamicShape(outer, false));
  EXPECT_EQ(VxSelectionServer::updateNumDynamicLevels(), 0);
  EXPECT_EQ(VxSelectionServer::getDynamicLevelParam()->getNumberOfStrings(), 2);
  EXPECT_EQ(VxSelectionServer::getDynamicLevelParam()->getStringValue(), "dynamic-control");
  EXPECT_EQ(graph->getDynamicLevel(), 0);
}
