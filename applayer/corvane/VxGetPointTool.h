#pragma once

#include "core/Vector3f.h"
#include "framework/views/Tool.h"

class VxRulerFeed;

// The point-entry sub-tool: while it is on the tool stack its ruler is open on the feed stack and
// follows the mouse; the entered point is the ruler's world return point ("ruler-world-point").
// It never commits a point itself: the master tool listens to the ruler's parameters and
// confirms in its own button call-back. The ruler lives as long as the sub-tool, so a master that
// pops and pushes it again between steps keeps the same ruler and parameters.
class VxGetPointTool : public Tool {
public:
  // free: the ruler's point is not held to the working plane's graduations.
  explicit VxGetPointTool(bool free = false);

  wxString getId() const override { return "get-point-tool"; }
  bool isRulerModifierTool() const override { return true; }

  VxRulerFeed* getRulers() const { return m_ruler; }
  // The ruler's world return point, or (0, 0, 0) without a ruler.
  Vector3f getCurrentPoint() const;
  void setAlignGuidesAutoAdd(bool add) { m_alignGuidesAutoAdd = add; }
  bool getAlignGuidesAutoAdd() const { return m_alignGuidesAutoAdd; }

protected:
  ~VxGetPointTool() override;
  void startInTool(Tool* master) override;

private:
  VxRulerFeed* m_ruler = nullptr;  // one reference
  bool m_alignGuidesAutoAdd = false;
};
