#pragma once

#include "core/QsArray.h"
#include "geometry/Data/Geometry/VxData.h"

class VxItemModif;

// A correspondence from new elements to old ones: entry i is the old element that new element i
// comes from, or -1 for a new element without origin. fillModif turns it into an item change
// record: the map is copied, and the bits say what happened (8 an element without origin, 2 an
// old element used twice, 1 elements renumbered, 16 there were old elements). oldCount -1 takes
// it as one more than the largest entry; extra is not read.
class VxExpandCorrespondence : public VxData {
public:
  VxExpandCorrespondence() = default;
  explicit VxExpandCorrespondence(const QsArray<int>& correspondence) : m_correspondence(correspondence) {}
  VxExpandCorrespondence(const VxExpandCorrespondence&) = default;
  VxExpandCorrespondence& operator=(const VxExpandCorrespondence&) = default;
  virtual ~VxExpandCorrespondence() = default;

  virtual void fillModif(VxItemModif& modif, int oldCount, int extra) const;

  QsArray<int> m_correspondence;
};

// A merge of elements; it describes nothing yet, and fillModif leaves the record as it is.
class VxMergeCorrespondence : public VxData {
public:
  VxMergeCorrespondence() = default;
  virtual ~VxMergeCorrespondence() = default;

  virtual void fillModif(VxItemModif&, int, int) const {}
};
