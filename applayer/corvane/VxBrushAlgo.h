#pragma once

// The brush algorithm a renderer hands out (Renderer::createBrushAlgo), of which the graphic
// driver's library only names the type. Deleted through the base by whoever asked for it.
class BrushAlgo {
public:
  BrushAlgo() = default;
  virtual ~BrushAlgo();
  BrushAlgo(const BrushAlgo&) = delete;
  BrushAlgo& operator=(const BrushAlgo&) = delete;
};

// The application library's brush algorithm. Nothing paints with a brush yet: a renderer makes
// one on request and its caller owns it.
class VxBrushAlgo : public BrushAlgo {
public:
  VxBrushAlgo() = default;
  ~VxBrushAlgo() override;
};
