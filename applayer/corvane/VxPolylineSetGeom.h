#pragma once

#include "geometry/Data/Geometry/VxPolylineSetData.h"
#include "applayer/corvane/VxGeom.h"

#include <memory>

// The polyline-set geometry: one VxPolylineSetData (curves, and the sampled form of NURBS
// curves).
class VxPolylineSetGeom : public VxGeomWithPoints {
  K_DECLARE_CLASS(VxPolylineSetGeom)

  VxPolylineSetGeom() = default;

  int getGeomType() const override { return e_curve; }
  const VxPolylineSetData& getPolylineSetData() const { return m_data; }
  VxPolylineSetData& getPolylineSetDataForModif() { return m_data; }
  // A copy of data replaces the record (recorded for undo).
  void setData(const VxPolylineSetData& data);
  // Exchanges the whole record (recorded for undo).
  void swapData(VxPolylineSetData& data);
  // Undo's exchange, and the sampling of shapes that keep their own history.
  void restoreData(VxPolylineSetData& data);

  int getNumPoints(bool = true) const override { return m_data.getNumPoints(); }
  const Vector3f* getPointsPtr() const override { return m_data.m_points.begin(); }

protected:
  ~VxPolylineSetGeom() override = default;
  std::unique_ptr<VxUndoRecord> createUndoRecord() override;

private:
  VxPolylineSetData m_data;
};
