#pragma once

#include "core/QsArray.h"
#include "geometry/Data/Geometry/VxIwBrepData.h"
#include "geometry/Data/Geometry/VxTrimmedSurfaceData.h"

#include <gtest/gtest.h>

// A b-rep of two faces that are not joined: the bumpy example surface bounded by an outer loop
// and a hole, and the same surface untrimmed. Tests of b-rep records and of the files that keep
// them share it.
inline VxIwBrepData trimmedPairBrep() {
  QsArray<VxTrimmedSurfaceData> surfaces;
  for (int example : {4, 2}) {
    VxTrimmedSurfaceData data;
    data.setAsExample(example);
    surfaces.push_back(data);
  }
  VxIwBrepData brep(0.001);
  EXPECT_EQ(brep.fillWithSeveralNURBS(surfaces, false, true, nullptr), 1000);
  return brep;
}
