#pragma once

#include "geometry/Data/Geometry/VxFaceSetData.h"

// Checks shared by the files of VxTessSurfAlgo.
namespace VxTessSurfDetail {

// The face set can be walked safely: sound offsets and slots (VxFaceSetData::isValid), every
// face with at least one loop and every loop with at least three slots.
inline bool faceSetSound(const VxFaceSetData& fs) {
  if (!fs.isValid()) return false;
  for (int f = 0; f < fs.getNumFaces(); ++f) {
    const int loops = fs.getNumLoops(f);
    if (loops < 1) return false;
    for (int l = 0; l < loops; ++l)
      if (fs.getNumVertices(f, l) < 3) return false;
  }
  return true;
}

// Entries from to to - 1 of a.
template <class T>
QsArray<T> range(const QsArray<T>& a, int from, int to) {
  QsArray<T> out;
  out.reserve(to - from);
  for (int i = from; i < to; ++i) out.push_back(a[i]);
  return out;
}

}  // namespace VxTessSurfDetail
