#pragma once

#include "core/Color.h"
#include "core/QsArray.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"

// A face set with colours. What the colours belong to (points, slots or faces) is up to the
// host: nothing in this library fills or reads them. Its type's geometry functions are those of
// the face set and leave the colours alone.
class VxColoredFaceSetData : public VxFaceSetData {
  VX_DATA_TYPE_DECLARATIONS

  VxColoredFaceSetData() = default;
  VxColoredFaceSetData(const VxColoredFaceSetData& other) = default;
  ~VxColoredFaceSetData() = default;

  QsArray<Color> m_colors;
};
