#pragma once

#include "core/Color.h"
#include "framework/widgets/FButton.h"

// A push button showing a colour swatch inside its rectangle border (the colour parameter
// editor's button); always 17 x 17 by preference, whatever its text.
class FColoredButton : public FButton {
public:
  FColoredButton(FWindow* parent, const Color& color);

  bool computePreferredSize(int& w, int& h) override;
  // The button's painting without the background fill, then the colour inside the border.
  void paint(FGraphics& g) override;

  // Stores and repaints.
  virtual void setColor(const Color& color);
  virtual const Color& getColor() const { return m_color; }

protected:
  ~FColoredButton() override = default;

private:
  Color m_color;
};
