/*
 * Stores one polyline-set record that changes by exchange: swapData records for undo first, while
 * restoreData, which the undo record itself uses, does not.
 */
#include "applayer/corvane/VxPolylineSetGeom.h"

#include "applayer/corvane/VxUndoManager.h"

K_DEFINE_CLASS(VxPolylineSetGeom, "VxPolylineSetGeom", VxGeomWithPoints)

namespace {

using PolylineSetRecord = VxDataRecord<VxPolylineSetGeom, VxPolylineSetData, &VxPolylineSetGeom::restoreData>;

}  // namespace

std::unique_ptr<VxUndoRecord> VxPolylineSetGeom::createUndoRecord() {
  return std::make_unique<PolylineSetRecord>(this, m_data);
}

void VxPolylineSetGeom::setData(const VxPolylineSetData& data) {
  VxPolylineSetData copy(data);
  swapData(copy);
}

void VxPolylineSetGeom::swapData(VxPolylineSetData& data) {
  // Comes before the exchange, while m_data still holds the old state.
  recordForUndo();
  m_data.swapData(data);
  dataChanged();
}

void VxPolylineSetGeom::restoreData(VxPolylineSetData& data) {
  m_data.swapData(data);
  dataChanged();
}
