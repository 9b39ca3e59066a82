#pragma once

#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetDesc.h"
#include "geometry/Operation/Subdivision/VxCatmullClarkAlgo.h"
#include "applayer/plugrite/VxSmoothingShape.h"

// The Catmull-Clark smoothing of a face-set control: the shape's geometry is a face set holding
// the finest level (the range) of a Catmull-Clark refinement of the control, which the shape
// keeps with it (every level, see VxCatmullClarkAlgo), in the layout every reader takes (face
// and loop offsets listed). Each face takes the material domain of the control face it comes
// from. Its faces are a subdivided surface's: its subdivision cache answers whole blocks.
// A control without a face set, without faces, or whose mesh the refinement refuses fails the
// compute (the last geometry stays).
class VxCatmullClarkShape : public VxSmoothingShape {
  K_DECLARE_CLASS(VxCatmullClarkShape)

  VxCatmullClarkShape();

  const VxCatmullClarkAlgo& getAlgo() const { return m_algo; }

protected:
  ~VxCatmullClarkShape() override = default;
  bool compute() override;

private:
  // The copy of the control the refinement reads through its view.
  VxFaceSetData m_control;
  VxFaceSetDesc m_controlView;
  VxCatmullClarkAlgo m_algo;
};
