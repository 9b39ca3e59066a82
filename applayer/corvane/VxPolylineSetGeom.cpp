#include "applayer/corvane/VxPolylineSetGeom.h"

#include "applayer/corvane/VxUndoManager.h"

K_DEFINE_CLASS(VxPolylineSetGeom, "VxPolylineSetGeom", VxGeomWithPoints)

namespace {

class PolylineSetRecord : public VxUndoRecord {
public:
  PolylineSetRecord(VxPolylineSetGeom* geom, const VxPolylineSetData& data) : m_geom(geom), m_data(data) {
    m_geom->ref();
  }
  ~PolylineSetRecord() override { m_geom->unref(); }
  void restore() override { m_geom->restoreData(m_data); }

private:
  VxPolylineSetGeom* m_geom;
  VxPolylineSetData m_data;
};

}  // namespace

std::unique_ptr<VxUndoRecord> VxPolylineSetGeom::createUndoRecord() {
  return std::make_unique<PolylineSetRecord>(this, m_data);
}

void VxPolylineSetGeom::setData(const VxPolylineSetData& data) {
  VxPolylineSetData copy(data);
  swapData(copy);
}

void VxPolylineSetGeom::swapData(VxPolylineSetData& data) {
  recordForUndo();
  m_data.swapData(data);
  dataChanged();
}

void VxPolylineSetGeom::restoreData(VxPolylineSetData& data) {
  m_data.swapData(data);
  dataChanged();
}
