#pragma once

#include "framework/widgets/FButton.h"

class BitmapInfo;

// The dialog push button, drawn from skin images shared by every instance: one image of the
// normal (or small) width when the text fits inside it, else a left end, a tiled middle and a
// right end; the text centred over them, no icon. The skin ("dlg-bt", "bt-sm" and the three
// ends, each plain, focused and rollover) is looked up by the first construction that finds a
// piece missing; a missing piece is not drawn and a missing width counts as 0.
class FButton2 : public FButton {
public:
  FButton2(FWindow* parent, const wxString& text, bool small);

  // Width: the text plus both ends, at least the skin width; height: the left end's.
  bool computePreferredSize(int& w, int& h) override;
  void paint(FGraphics& g) override;

  bool isSmall() const { return m_small; }
  // Skin pieces in table order: normal, small, left end, middle, right end, each plain, focused
  // and rollover.
  enum SkinPiece { SKIN_NORMAL = 0, SKIN_SMALL = 3, SKIN_LEFT = 6, SKIN_MIDDLE = 9, SKIN_RIGHT = 12, SKIN_PIECES = 15 };
  static int getImageWidth() { return m_imageWidth; }
  static int getSmallImageWidth() { return m_smallImageWidth; }
  static int getLeftImageWidth() { return m_leftImageWidth; }
  static int getLeftImageHeight() { return m_leftImageHeight; }
  // The resource server's skin went (its images are its own): the next construction looks the
  // pieces up again.
  static void forgetSkin();

protected:
  ~FButton2() override = default;

private:
  static void loadSkin();
  // The record of piece (plain, focused or rollover by the button's state).
  BitmapInfo* chooseRecord(int piece) const;

  bool m_small;

  static wxImage* m_skinImages[SKIN_PIECES];     // the resource server's
  static BitmapInfo* m_skinRecords[SKIN_PIECES];  // the resource server's
  static int m_imageWidth;
  static int m_smallImageWidth;
  static int m_leftImageWidth;
  static int m_leftImageHeight;
};
