/*
 * Checks that the creator returns the right concrete drawer from each slot in the table. The table
 * pairs a pointer to a creator method with the exact class expected and a test for the base class
 * it must answer as. A single loop calls each method twice through the creator interface, then
 * checks identity, class and type queries on the results. A new slot is covered once it has a row
 * in the table, as the loop itself names no drawer.
 */
#include "plugins/RenderPlug/VxRenderObjectAngleOGL.h"
#include "plugins/RenderPlug/VxRenderObjectBBoxOGL.h"
#include "plugins/RenderPlug/VxRenderObjectBezierOGL.h"
#include "plugins/RenderPlug/VxRenderObjectCenterOGL.h"
#include "plugins/RenderPlug/VxRenderObjectCreatorImpl.h"
#include "plugins/RenderPlug/VxRenderObjectDistanceOGL.h"
#include "plugins/RenderPlug/VxRenderObjectLineStripOGL.h"
#include "plugins/RenderPlug/VxRenderObjectPointBmpOGL.h"
#include "plugins/RenderPlug/VxRenderObjectPolyEdgesOGL.h"
#include "plugins/RenderPlug/VxRenderObjectSelBrepEdgesOGL.h"
#include "plugins/RenderPlug/VxRenderObjectSelBrepIsoOGL.h"
#include "plugins/RenderPlug/VxRenderObjectSelEdgesOGL.h"
#include "plugins/RenderPlug/VxRenderObjectSelFacesOGL.h"
#include "plugins/RenderPlug/VxRenderObjectSelPointsOGL.h"
#include "plugins/RenderPlug/VxRenderObjectSelEdgePathOGL.h"
#include "plugins/RenderPlug/VxRenderObjectSweepScaleOGL.h"
#include "plugins/RenderPlug/VxRenderObjectSymmetryOGL.h"
#include "plugins/RenderPlug/VxRenderObjectTangentOGL.h"
#include "plugins/RenderPlug/VxRenderObjectTriangleOGL.h"
#include "plugins/RenderPlug/VxRenderObjectVectorOGL.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <typeindex>
#include <typeinfo>

namespace {

using Slot = VxRenderObject* (VxRenderObjectCreator::*)();

// One row of the table: which method to call and what must come back. The class is held as a
// type_index because a type_info cannot be copied into a struct, while a type_index can be copied
// and compared.
struct SlotCase {
  const char* name;
  Slot slot;
  std::type_index drawer;
  // Whether the object answers as the tool-SDK class the manager files it under.
  std::function<bool(VxRenderObject*)> isKind;
};

// Wraps a dynamic_cast to T in a function object, so that rows testing for different classes can
// share one field type. A null object answers false, since the cast of null is null.
template <class T>
std::function<bool(VxRenderObject*)> kind() {
  return [](VxRenderObject* o) { return dynamic_cast<T*>(o) != nullptr; };
}

// The slots in the order of the creator interface, each with its drawer.
const SlotCase kSlots[] = {
    {"triangle", &VxRenderObjectCreator::createTriangle, typeid(VxRenderObjectTriangleOGL),
     kind<VxRenderObjectTriangle>()},
    {"line strip", &VxRenderObjectCreator::createLineStrip, typeid(VxRenderObjectLineStripOGL),
     kind<VxRenderObjectLineStrip>()},
    {"poly edges", &VxRenderObjectCreator::createPolyEdges, typeid(VxRenderObjectPolyEdgesOGL),
     kind<VxRenderObjectPolyEdges>()},
    {"sel b-rep edges", &VxRenderObjectCreator::createSelBrepEdges,
     typeid(VxRenderObjectSelBrepEdgesOGL), kind<VxRenderObjectSelPrim>()},
    {"sel b-rep iso", &VxRenderObjectCreator::createSelBrepIso, typeid(VxRenderObjectSelBrepIsoOGL),
     kind<VxRenderObjectSelPrim>()},
    {"sel points", &VxRenderObjectCreator::createSelPoints, typeid(VxRenderObjectSelPointsOGL),
     kind<VxRenderObjectSelPrim>()},
    {"sel edges", &VxRenderObjectCreator::createSelEdges, typeid(VxRenderObjectSelEdgesOGL),
     kind<VxRenderObjectSelPrim>()},
    {"sel faces", &VxRenderObjectCreator::createSelFaces, typeid(VxRenderObjectSelFacesOGL),
     kind<VxRenderObjectSelPrim>()},
    {"sel specific edges", &VxRenderObjectCreator::createSelSpecificEdges,
     typeid(VxRenderObjectSelSpecificEdgesOGL), kind<VxRenderObjectSelPrim>()},
    {"box", &VxRenderObjectCreator::createBBox, typeid(VxRenderObjectBBoxOGL), kind<VxRenderObjectBBox>()},
    {"centre", &VxRenderObjectCreator::createCenter, typeid(VxRenderObjectCenterOGL),
     kind<VxRenderObjectCenter>()},
    {"symmetry", &VxRenderObjectCreator::createSymmetry, typeid(VxRenderObjectSymmetryOGL),
     kind<VxRenderObjectSymmetry>()},
    {"angle", &VxRenderObjectCreator::createAngle, typeid(VxRenderObjectAngleOGL),
     kind<VxRenderObjectAngle>()},
    {"bezier", &VxRenderObjectCreator::createBezier, typeid(VxRenderObjectBezierOGL),
     kind<VxRenderObjectBezier>()},
    {"distance", &VxRenderObjectCreator::createDistance, typeid(VxRenderObjectDistanceOGL),
     kind<VxRenderObjectDistance>()},
    {"point bitmap", &VxRenderObjectCreator::createPointBmp, typeid(VxRenderObjectPointBmpOGL),
     kind<VxRenderObjectPointBmp>()},
    {"sweep scale", &VxRenderObjectCreator::createSweepScale, typeid(VxRenderObjectSweepScaleOGL),
     kind<VxRenderObjectSweepScale>()},
    {"tangent", &VxRenderObjectCreator::createTangent, typeid(VxRenderObjectTangentOGL),
     kind<VxRenderObjectTangent>()},
    {"vector", &VxRenderObjectCreator::createVector, typeid(VxRenderObjectVectorOGL),
     kind<VxRenderObjectVector>()},
};

// Selection drawers share VxRenderObjectSelPrim as their kind, so the kind alone would not notice
// two of them swapped. The comparison of exact classes does.
TEST(RenderObjectCreatorTest, EverySlotMakesTheDrawerOfItsKindAndEachCallANewOne) {
  VxRenderObjectCreatorImpl impl;
  // The slots are members of the interface, so the calls go through it and reach the
  // implementation by virtual dispatch.
  VxRenderObjectCreator& creator = impl;
  for (const SlotCase& c : kSlots) {
    SCOPED_TRACE(c.name);
    // The inner parentheses are required, because a call binds tighter than .* does. The
    // unique_ptr takes ownership, so both objects are deleted at the end of the pass.
    std::unique_ptr<VxRenderObject> first((creator.*c.slot)());
    std::unique_ptr<VxRenderObject> second((creator.*c.slot)());
    // These must stop the test on null: typeid of a dereferenced null pointer throws, and the
    // calls further down would use it.
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Both objects are alive here, so different addresses really mean two objects. Had the first
    // been deleted already, the second could have reused its address.
    EXPECT_NE(first.get(), second.get());
    // typeid of the dereferenced pointer names the most derived class exactly, whereas the
    // dynamic_cast in the next check also accepts any class derived from the kind.
    EXPECT_EQ(std::type_index(typeid(*first)), c.drawer);
    EXPECT_TRUE(c.isKind(first.get()));
    // The type queries are the SDK base's: whatever type the manager sets, the drawer answers it.
    EXPECT_EQ(first->getType(), 0u);
    // A fresh drawer has type 0 until one is set. 7 and 8 differ and share no bit, so the two
    // compatibility answers below hold whether types are compared as numbers or as masks.
    first->setType(7);
    EXPECT_EQ(first->getType(), 7u);
    EXPECT_TRUE(first->isCompatibleWithType(7));
    EXPECT_FALSE(first->isCompatibleWithType(8));
  }
}

// What the mark drawers draw is checked in a real context: tests/gui/MarkDrawerTest.cpp.

}  // namespace
