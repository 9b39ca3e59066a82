#pragma once

#include "core/MatAff4f.h"
#include "applayer/corvane/VxShape.h"

#include <cstdint>
#include <memory>

class VxFaceSetData;
class VxNodeLink;
class VxUndoRecord;

// A shape whose geometry is computed from its inputs and its parameters. The inputs are its
// children, each under a link that is hidden (the result shows them: the views and the picks
// at the result level do not see them). It computes again once at the outermost close of its
// change bracket with notification, and when an input tells of a change (at the close of the
// bracket when one is open). A compute that fails keeps the last geometry.
//
// The dynamic levels count down the inputs: level 0 is the results of the dynamic shapes at the
// top, level k the shapes k dynamic shapes deep, the deepest level ("dynamic-control") the
// controls that no dynamic shape computes.
class VxDynamicShape : public VxShape {
  K_DECLARE_CLASS(VxDynamicShape)

  VxDynamicShape() = default;

  bool isDynamic() const override { return true; }

  // Takes input as the next input under a new hidden link (one reference through the link); null
  // when refused (null, this shape or one of its ancestors). Recorded for undo as any child list.
  VxNodeLink* addInput(VxNode* input, const MatAff4f& transform);
  int getNumInputs() const { return getNumChildren(); }
  VxNode* getInput(int i) const { return getChild(i); }

  // Computes now and tells the scene once; false when the compute failed (geometry kept).
  bool update();
  // How many computes ran.
  int32_t getNumComputes() const { return m_computes; }

  // Levels of dynamic shapes from node down through the inputs (0 for any other node).
  static int getDynamicDepth(const VxNode* node);

protected:
  ~VxDynamicShape() override = default;
  // Called by a subclass before it changes its parameters: the first change of an undo step
  // keeps a snapshot (createParameterRecord), whose restore gives the parameters back and
  // computes again (restoreParameters).
  void parametersChanging();
  // A record of the present parameters; null when the subclass keeps none.
  virtual std::unique_ptr<VxUndoRecord> createParameterRecord();
  // Builds the geometry from the inputs and the parameters (setGeometry, or an exchange of the
  // geometry's record); false keeps the last geometry.
  virtual bool compute() = 0;
  // For a compute: data (left with the old contents) becomes the shape's face set, in a face-set
  // geometry made when the shape has none.
  void swapResultFaces(VxFaceSetData& data);
  void onEditionEnd() override;
  void onEditionClosed() override;
  void childChanged(VxNode* child) override;

private:
  bool m_inputsChanged = false;
  bool m_computing = false;
  bool m_computedAtClose = false;
  int32_t m_computes = 0;
};
