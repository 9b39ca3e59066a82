#pragma once

#include "applayer/corvane/VxDynamicShape.h"

#include <memory>

// A dynamic shape that shows a smoothed version of its control object: the control is its first
// input, the range the number of refinement steps. The kinds (VxCatmullClarkShape, ...) do the
// smoothing in their compute.
class VxSmoothingShape : public VxDynamicShape {
  K_DECLARE_CLASS(VxSmoothingShape)

  // The ranges a shape takes: from 1 step up to kMaxRange (each step multiplies a quad mesh's
  // faces by 4).
  static constexpr int kMaxRange = 6;

  // Takes control as the first input (see addInput) and computes; false when the shape has a
  // control already, the input is refused or the compute fails (the control stays).
  bool setControl(VxNode* control);
  VxNode* getControl() const { return getNumInputs() > 0 ? getInput(0) : nullptr; }

  int getRange() const { return m_range; }
  // Recorded for undo; the shape computes again. False (nothing changed) outside 1 ... kMaxRange.
  bool setRange(int range);

  virtual bool isNurbsSmoothing() const { return false; }
  static bool isSmoothing(const VxNode* node) { return cast(node) != nullptr; }

protected:
  VxSmoothingShape() = default;
  ~VxSmoothingShape() override = default;
  std::unique_ptr<VxUndoRecord> createParameterRecord() override;

private:
  // Undo's exchange of the range; the result follows.
  void restoreRange(int& range);

  int m_range = 2;
};
