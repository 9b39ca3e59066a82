/*
 * Checks the run-time type registry behind the record classes. A type object carries a name, a
 * parent, and functions that create and delete records of its class; constructing one adds it to
 * the registry, and initDataType() returns the object of a class. The tests compare the library's
 * types with a table, follow parent links, and make and delete records through types. The registry
 * is shared by the whole process, so they compare counts with a value read beforehand, and the
 * clean-up at exit is tried in a child process.
 */
#include "core/QsExit.h"
#include "geometry/Data/Geometry/VxColoredFaceSetData.h"
#include "geometry/Data/Geometry/VxEdgeData.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxGeomDataType.h"
#include "geometry/Data/Geometry/VxNurbsSurfaceData.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"
#include "geometry/Data/Geometry/VxQuadWireData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One expected row: the position in the table below is also the position in the registry.
struct Registered {
  const char* name;
  const char* parent;  // null for the root
  bool geometry;       // a VxGeomDataType
};

// The library's types in registration order, with their parents.
const Registered kRegistered[] = {
    {"VxData", nullptr, false},
    {"CoordsUVWData", "VxData", false},
    {"EdgeData", "VxData", false},
    {"EdgeIndicesData", "VxData", false},
    {"FaceIndicesData", "VxData", false},
    {"FaceSetDesc", "VxData", false},
    {"IndexedPolylineData", "VxData", false},
    {"NormalsData", "VxData", false},
    {"PointIndicesData", "VxData", false},
    {"ProjectorUVData", "VxData", false},
    {"TriangleData", "VxData", false},
    {"TrianglesData", "VxData", false},
    {"CacheData", "VxData", false},
    {"BBoxCacheData", "CacheData", false},
    {"CoordsUVWCacheData", "CacheData", false},
    {"DelaunayTriCacheData", "CacheData", false},
    {"Edge2FacesCacheData", "CacheData", false},
    {"EdgesCacheData", "CacheData", false},
    {"FaceAsEdgesCacheData", "CacheData", false},
    {"FaceNormalsCacheData", "CacheData", false},
    {"FacesCacheData", "CacheData", false},
    {"MultiCacheData", "CacheData", false},
    {"FaceSetTopologyCacheData", "MultiCacheData", false},
    {"FacesAroundPointCacheData", "CacheData", false},
    {"FlagsCacheData", "CacheData", false},
    {"FSCoordsUVWCacheData", "CoordsUVWCacheData", false},
    {"LineStripCacheData", "CacheData", false},
    {"LoopsCacheData", "CacheData", false},
    {"NurbsCurveTopologyCacheData", "MultiCacheData", false},
    {"NormalsCacheData", "CacheData", false},
    {"PolylineSetTopologyCacheData", "MultiCacheData", false},
    {"PolylineTopologyCacheData", "MultiCacheData", false},
    {"Point2EdgesCacheData", "CacheData", false},
    {"Point2FacesCacheData", "CacheData", false},
    {"PointNormalsCacheData", "CacheData", false},
    {"QMCoordsUVWCacheData", "CoordsUVWCacheData", false},
    {"QuadMeshTopologyCacheData", "MultiCacheData", false},
    {"QuadWireCacheData", "CacheData", false},
    {"SmoothNormalsCacheData", "FaceNormalsCacheData", false},
    {"TopologyCacheData", "MultiCacheData", false},
    {"TrianglesCacheData", "MultiCacheData", false},
    {"TrianglesTopoCacheData", "CacheData", false},
    {"TSBCacheData", "CacheData", false},
    {"TrimmedSurfaceTopologyCacheData", "MultiCacheData", false},
    {"VerticesCacheData", "CacheData", false},
    {"GeometryData", "VxData", true},
    {"PolyhedricData", "GeometryData", true},
    {"ChaikinData", "PolyhedricData", false},
    {"FaceSetData", "PolyhedricData", true},
    {"ColoredFaceSetData", "FaceSetData", true},
    {"FaceSetWithEdgesData", "FaceSetData", true},
    {"IwBrepData", "VxData", false},
    {"IwPolyBrepData", "VxData", false},
    {"NurbsData", "GeometryData", false},
    {"NurbsCurveData", "NurbsData", false},
    {"NurbsCurveSetData", "NurbsData", false},
    {"NurbsSurfaceData", "NurbsData", false},
    {"NurbsVolumeData", "NurbsData", false},
    {"PolylineData", "PolyhedricData", true},
    {"PolylineSetData", "PolyhedricData", true},
    {"QuadMeshData", "PolyhedricData", true},
    {"QuadWireData", "PolyhedricData", true},
};

// A record class of the tests, registered through the library's pattern; counts its
// destructions and its class hook.
class TestRecord : public VxData {
  // Declares the static members the tests call, among them initDataType() and getDataClassType().
  VX_DATA_TYPE_DECLARATIONS

  ~TestRecord() { ++s_destroyed; }
  static void initClass(VxDataType*) { ++s_hookCalls; }

  // Both counters are static and last for the whole run, so the destruction test works with the
  // difference from a starting value.
  static int s_destroyed;
  static int s_hookCalls;
};
int TestRecord::s_destroyed = 0;
int TestRecord::s_hookCalls = 0;
VX_DATA_TYPE_DEFINITIONS(TestRecord, VxData, "TestRecord")

// Inherits the hook of TestRecord: registering it must not call the hook again.
class TestChildRecord : public TestRecord {
  // Without declarations of its own the class would inherit the statics of TestRecord, and its
  // initDataType() would return the parent's type.
  VX_DATA_TYPE_DECLARATIONS
};
VX_DATA_TYPE_DEFINITIONS(TestChildRecord, TestRecord, "TestChildRecord")

}  // namespace

TEST(VxDataTypeTest, LoadRegistersEveryTypeInOrderWithItsParent) {
  const int n = static_cast<int>(std::size(kRegistered));
  // Pins the table size. The fixed positions 48 and 61 further down depend on it, so a type
  // inserted before them shifts both the table and those numbers.
  ASSERT_EQ(n, 62);
  // At least, not exactly: the test records, and types that other tests construct, are registered
  // as well.
  ASSERT_GE(VxDataType::getNumDataTypes(), n);
  for (int i = 0; i < n; ++i) {
    const VxDataType* type = VxDataType::getDataType(i);
    SCOPED_TRACE(kRegistered[i].name);
    EXPECT_STREQ(type->getName(), kRegistered[i].name);
    EXPECT_EQ(type->getCastOffset(), 0);
    if (kRegistered[i].parent) {
      ASSERT_NE(type->getParent(), nullptr) << "parent " << kRegistered[i].parent;
    }
    // EXPECT_STREQ takes two null pointers as equal, so the root passes through the same check as
    // the others.
    EXPECT_STREQ(type->getParent() ? type->getParent()->getName() : nullptr, kRegistered[i].parent);
    // Looks at the class of the type object itself, which does not follow from the parent:
    // ChaikinData and NurbsData have geometry types as parents but are not geometry types.
    EXPECT_EQ(dynamic_cast<const VxGeomDataType*>(type) != nullptr, kRegistered[i].geometry);
  }
  // The classes' own statics point at the registered objects.
  EXPECT_EQ(VxDataType::getDataType(0), VxData::getDataClassType());
  EXPECT_EQ(VxDataType::getDataType(2), VxEdgeData::getDataClassType());
  EXPECT_EQ(VxDataType::getDataType(48), VxFaceSetData::getDataClassType());
  EXPECT_EQ(VxDataType::getDataType(61), VxQuadWireData::getDataClassType());
}

TEST(VxDataTypeTest, IsDerivedFromFollowsParents) {
  // The chain upwards is ColoredFaceSetData, FaceSetData, PolyhedricData, GeometryData, VxData.
  // PolylineData is a separate branch under PolyhedricData, so it is not found on the way up.
  const VxDataType* colored = VxColoredFaceSetData::getDataClassType();
  EXPECT_TRUE(colored->isDerivedFrom(colored));
  EXPECT_TRUE(colored->isDerivedFrom(VxFaceSetData::getDataClassType()));
  EXPECT_TRUE(colored->isDerivedFrom(VxPolyhedricData::getDataClassType()));
  EXPECT_TRUE(colored->isDerivedFrom(VxGeometryData::getDataClassType()));
  EXPECT_TRUE(colored->isDerivedFrom(VxData::getDataClassType()));
  EXPECT_FALSE(colored->isDerivedFrom(VxPolylineData::getDataClassType()));
  // A null type is accepted as an argument and answers false.
  EXPECT_FALSE(colored->isDerivedFrom(nullptr));
  EXPECT_FALSE(VxFaceSetData::getDataClassType()->isDerivedFrom(colored));
}

TEST(VxDataTypeTest, CreateAndDeleteThroughTheType) {
  const VxDataType* type = TestRecord::getDataClassType();
  EXPECT_STREQ(type->getName(), "TestRecord");
  EXPECT_EQ(type->getParent(), VxData::getDataClassType());

  VxData* record = type->createData();
  ASSERT_NE(record, nullptr);
  const int destroyed = TestRecord::s_destroyed;
  // The test holds only a VxData pointer, yet the destructor of TestRecord runs, because the type
  // knows which class to delete.
  type->deleteData(record);
  EXPECT_EQ(TestRecord::s_destroyed, destroyed + 1);
  // A null record is passed over and the counter stays the same.
  type->deleteData(nullptr);
  EXPECT_EQ(TestRecord::s_destroyed, destroyed + 1);

  // The root makes nothing.
  EXPECT_EQ(VxData::getDataClassType()->createData(), nullptr);
}

TEST(VxDataTypeTest, InitDataTypeRegistersOnceAndRunsOnlyAClassOwnHook) {
  // The child is requested before its parent here; the parent must still turn out to be the one
  // object that the child links to.
  const VxDataType* child = TestChildRecord::initDataType();
  const int count = VxDataType::getNumDataTypes();
  EXPECT_EQ(TestChildRecord::initDataType(), child);
  EXPECT_EQ(TestRecord::initDataType(), child->getParent());
  EXPECT_EQ(VxDataType::getNumDataTypes(), count);
  // Called when TestRecord registered, not again for the child that inherits it.
  EXPECT_EQ(TestRecord::s_hookCalls, 1);
}

// Types are made on the heap: a registered type lives until the exit clean-up deletes it.
TEST(VxDataTypeTest, NullFunctionsRestoreTheDefaults) {
  VxDataType& type = *new VxDataType(VxData::initDataType(), "Scratch");
  // A type constructed directly has no class behind it, so it creates nothing until it is given a
  // function.
  type.setCreateFunction([]() -> VxData* { return new VxEdgeData(1, 2); });
  VxData* made = type.createData();
  ASSERT_NE(made, nullptr);
  // The record was made as a VxEdgeData, so it is deleted as one.
  delete static_cast<VxEdgeData*>(made);
  type.setCreateFunction(nullptr);
  EXPECT_EQ(type.createData(), nullptr);

  // Being static, the counter can be used in the lambda without a capture.
  static int deletions = 0;
  type.setDeleteFunction([](VxData*) { ++deletions; });
  // The edge lives on the stack, so the functions it is passed to must not free it; the counting
  // lambda does not.
  VxEdgeData edge;
  type.deleteData(&edge);
  EXPECT_EQ(deletions, 1);
  type.setDeleteFunction(nullptr);
  // After the reset, the default function neither counts nor frees anything, and the number stays
  // 1.
  type.deleteData(&edge);
  EXPECT_EQ(deletions, 1);

  type.setName("Renamed");
  EXPECT_STREQ(type.getName(), "Renamed");
}

TEST(VxDataTypeTest, SameNameRegistersASecondType) {
  const int before = VxDataType::getNumDataTypes();
  // Names are not keys. The second Twin gets a slot of its own instead of replacing or returning
  // the first, so a name need not identify a type.
  auto* first = new VxDataType("Twin");
  auto* second = new VxDataType("Twin");
  EXPECT_EQ(VxDataType::getNumDataTypes(), before + 2);
  EXPECT_EQ(VxDataType::getDataType(before), first);
  EXPECT_EQ(VxDataType::getDataType(before + 1), second);
  // The constructor that takes just a name leaves the type without a parent.
  EXPECT_EQ(first->getParent(), nullptr);
}

namespace {

// Logs its deletion with the registry count at that moment.
class RecordingType : public VxDataType {
public:
  RecordingType(const char* name, std::vector<std::string>* log) : VxDataType(VxData::initDataType(), name), m_log(log) {}
  ~RecordingType() override {
    // The body of this destructor runs before that of the base class, so getName() can still be
    // called. The entry has the form name@count.
    m_log->push_back(std::string(getName()) + "@" + std::to_string(VxDataType::getNumDataTypes()));
  }

private:
  std::vector<std::string>* m_log;
};

// Runs in a child process: the registry is closed afterwards.
[[noreturn]] void exitAndCheckOrder() {
  // Allocated on the heap and not freed, as the type destructors write to it during the exit
  // clean-up.
  auto* log = new std::vector<std::string>;
  // First takes slot n and Second n + 1. If n were 64, the log would read Second@65, then
  // First@64.
  const int n = VxDataType::getNumDataTypes();
  new RecordingType("First", log);
  new RecordingType("Second", log);
  const VxDataType* quadWire = VxQuadWireData::getDataClassType();
  // Checked before the clean-up, because afterwards the registry no longer holds any types.
  bool ok = VxDataType::getDataType(61) == quadWire;
  QsExit::exit();
  // Each was deleted with the count already lowered to its own slot, the later one first;
  // the registry ends closed.
  ok = ok && *log == std::vector<std::string>{"Second@" + std::to_string(n + 1), "First@" + std::to_string(n)};
  // A closed registry reports -1, which sets it apart from an empty one with a count of 0.
  ok = ok && VxDataType::getNumDataTypes() == -1;
  // _Exit() ends the process without running static destructors or exit handlers, so nothing
  // touches the types already deleted. The status code carries the result, since the parent
  // process cannot see the child's memory.
  std::_Exit(ok ? 0 : 1);
}

}  // namespace

TEST(VxDataTypeDeathTest, ExitDeletesTypesLastRegisteredFirst) {
  // The child process keeps the closed registry away from the other tests. The empty pattern
  // matches whatever the child prints, so only the exit code decides.
  EXPECT_EXIT(exitAndCheckOrder(), ::testing::ExitedWithCode(0), "");
}
