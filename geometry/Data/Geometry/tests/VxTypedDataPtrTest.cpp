/*
 * Pins down how VxTypedDataPtr pairs a record address with a VxDataType. The tests go from the
 * empty states, through construction and reassignment from concrete records, to deletion. Each
 * test builds its own records and pointers, so they can run in any order.
 */
#include "geometry/Data/Geometry/VxEdgeData.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetDesc.h"
#include "geometry/Data/Geometry/VxIwBrepData.h"
#include "geometry/Data/Geometry/VxIwPolyBrepData.h"
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxNurbsCurveSetData.h"
#include "geometry/Data/Geometry/VxNurbsSurfaceData.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxPolylineSetData.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"
#include "geometry/Data/Geometry/VxTrimmedSurfaceData.h"
#include "geometry/Data/Geometry/VxTypedDataPtr.h"

#include <gtest/gtest.h>

TEST(VxTypedDataPtrTest, DefaultHoldsTheRootTypeAndClearNullsBoth) {
  VxTypedDataPtr ptr;
  EXPECT_EQ(ptr.getPtr(), nullptr);
  // A default pointer has no record yet still names a type, so a null type can't serve as the test
  // for emptiness; only after clear() are both parts null.
  EXPECT_EQ(ptr.getType(), VxData::getDataClassType());
  ptr.clear();
  EXPECT_EQ(ptr.getPtr(), nullptr);
  EXPECT_EQ(ptr.getType(), nullptr);
}

TEST(VxTypedDataPtrTest, EachRecordClassCarriesItsType) {
  // The records live on the stack and outlast the table pointing at them, so deleteData() must not
  // be called on these pointers.
  VxPolylineData polyline;
  VxPolylineSetData polylines;
  VxQuadMeshData quads;
  VxFaceSetData faces;
  VxNurbsCurveData curve;
  VxNurbsCurveSetData curves;
  VxNurbsSurfaceData surface;
  VxTrimmedSurfaceData trimmed;
  VxIwBrepData brep;
  VxIwPolyBrepData polyBrep;
  VxFaceSetDesc desc;
  const struct {
    VxTypedDataPtr ptr;
    VxData* record;
    const VxDataType* type;
  } cases[] = {
      {&polyline, &polyline, VxPolylineData::getDataClassType()},
      {&polylines, &polylines, VxPolylineSetData::getDataClassType()},
      {&quads, &quads, VxQuadMeshData::getDataClassType()},
      {&faces, &faces, VxFaceSetData::getDataClassType()},
      {&curve, &curve, VxNurbsCurveData::getDataClassType()},
      {&curves, &curves, VxNurbsCurveSetData::getDataClassType()},
      {&surface, &surface, VxNurbsSurfaceData::getDataClassType()},
      // A trimmed surface has no type of its own.
      {&trimmed, &trimmed, VxNurbsSurfaceData::getDataClassType()},
      {&brep, &brep, VxIwBrepData::getDataClassType()},
      {&polyBrep, &polyBrep, VxIwPolyBrepData::getDataClassType()},
      {&desc, &desc, VxFaceSetDesc::getDataClassType()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.ptr.getPtr(), c.record);
    // The type name identifies the failing row, except that the surface and trimmed rows print the
    // same one.
    EXPECT_EQ(c.ptr.getType(), c.type) << c.type->getName();
  }

  VxTypedDataPtr ptr;
  // Reusing one pointer shows that set() replaces the type along with the address: first the
  // surface type, then the face set type.
  ptr.set(&trimmed);
  EXPECT_EQ(ptr.getType(), VxTypedDataPtr(&surface).getType());
  ptr.set(&faces);
  EXPECT_EQ(ptr.getType(), VxFaceSetData::getDataClassType());
}

TEST(VxTypedDataPtrTest, DeleteDataNeedsBothPartsAndLeavesThePointer) {
  VxTypedDataPtr noType(VxEdgeData::getDataClassType()->createData(), nullptr);
  // The refused call must not free the record, because its address is used again below.
  EXPECT_FALSE(noType.deleteData());
  VxTypedDataPtr noRecord(nullptr, VxEdgeData::getDataClassType());
  EXPECT_FALSE(noRecord.deleteData());

  // The record of noType is still alive: hand it to a complete pointer.
  VxTypedDataPtr both(noType.getPtr(), VxEdgeData::getDataClassType());
  EXPECT_TRUE(both.deleteData());
  // Only the address is compared: after the deletion both and noType still hold it, and neither
  // may be dereferenced.
  EXPECT_EQ(both.getPtr(), noType.getPtr());
  EXPECT_EQ(both.getType(), VxEdgeData::getDataClassType());
}
