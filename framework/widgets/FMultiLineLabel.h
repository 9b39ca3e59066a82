#pragma once

#include "framework/widgets/FLabel.h"

// A label whose text is wrapped to 52 characters per line and drawn line under line from the
// left margin, the block centred vertically. Alignments, text positions and image play no part.
class FMultiLineLabel : public FLabel {
public:
  static constexpr int LINE_LENGTH = 52;
  // Texts longer than this stay unwrapped.
  static constexpr size_t MAX_WRAPPED_LENGTH = 2048;

  explicit FMultiLineLabel(FWindow* parent) : FLabel(parent) {}
  FMultiLineLabel(FWindow* parent, const wxString& text);

  // The label keeps the text as given; the wrapped text is what is drawn.
  void setText(const wxString& text) override;
  const wxString& getWrappedText() const { return m_wrappedText; }
  bool computePreferredSize(int& w, int& h) override;
  void paint(FGraphics& g) override;

  // Tabs become spaces, carriage returns go, a backslash and "n" become a line break, other
  // backslashes go; then lines break at spaces and hyphens before 52 characters. A word that
  // does not fit moves whole to the next line; a word longer than a line is cut with a hyphen.
  static wxString wrap(const wxString& text);

protected:
  ~FMultiLineLabel() override = default;

private:
  wxString m_wrappedText;
};
