/*
 * Draws through FGraphics into a bitmap in memory and compares the pixels read back, so nothing
 * has to appear on the screen. Canvas ties the bitmap, its memory context and the FGraphics
 * together; a test draws, calls read() for an image, and may go on drawing afterwards. The probed
 * pixels lie just inside and just outside an edge where exact coverage matters.
 */
#include "framework/widgets/FGraphics.h"
#include "framework/widgets/FWindow.h"

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

namespace {

// Draws into a white bitmap and reads it back.
class Canvas {
public:
  // The bitmap is selected and cleared before setDC(), so the graphics object starts on a context
  // that already has its surface.
  Canvas(int w, int h) : m_bitmap(w, h, 24) {
    m_dc.SelectObject(m_bitmap);
    m_dc.SetBackground(*wxWHITE_BRUSH);
    m_dc.Clear();
    graphics.setDC(&m_dc);
  }
  // Members die in reverse order, so m_dc goes before graphics; the pointer to it is dropped
  // first.
  ~Canvas() { graphics.setDC(nullptr); }
  wxImage read() {
    // The bitmap is taken out of the context before it is converted, as wxWidgets does not allow a
    // selected bitmap to be used elsewhere.
    m_dc.SelectObject(wxNullBitmap);
    wxImage image = m_bitmap.ConvertToImage();
    m_dc.SelectObject(m_bitmap);
    graphics.setDC(&m_dc);  // the reselected bitmap has a new drawing context
    return image;
  }
  bool isColour(const wxImage& image, int x, int y, int r, int g, int b) {
    return image.GetRed(x, y) == r && image.GetGreen(x, y) == g && image.GetBlue(x, y) == b;
  }

  FGraphics graphics;

private:
  wxBitmap m_bitmap;
  wxMemoryDC m_dc;
};

}  // namespace

TEST(FGraphicsGuiTest, RectangleOutlineCoversItsLastPixelsWithoutBlending) {
  Canvas canvas(20, 10);
  canvas.graphics.setColor(Color(0, 0, 0, 1));
  canvas.graphics.drawRectangle(0, 0, 10, 5);
  const wxImage image = canvas.read();
  // A 10 x 5 rectangle at the origin covers columns 0 to 9 and rows 0 to 4, so column 10 and row 5
  // stay white.
  for (auto [x, y] : {std::pair{0, 0}, {9, 0}, {9, 4}, {0, 4}, {5, 0}, {9, 2}})
    EXPECT_TRUE(canvas.isColour(image, x, y, 0, 0, 0)) << x << "," << y;
  EXPECT_TRUE(canvas.isColour(image, 10, 0, 255, 255, 255));
  EXPECT_TRUE(canvas.isColour(image, 5, 2, 255, 255, 255));
  EXPECT_TRUE(canvas.isColour(image, 0, 5, 255, 255, 255));
}

TEST(FGraphicsGuiTest, FillsClearAndRoundedOutlineDoesNothing) {
  Canvas canvas(20, 20);
  canvas.graphics.setColor(Color(1, 0, 0, 1));
  canvas.graphics.drawRoundedRectangle(0, 0, 20, 20, 4);
  EXPECT_TRUE(canvas.isColour(canvas.read(), 0, 0, 255, 255, 255));
  // Still red: the colour set before read() outlives the reselection. The fill covers 2 to 6 in
  // both directions.
  canvas.graphics.fillRectangle(2, 2, 5, 5);
  wxImage image = canvas.read();
  EXPECT_TRUE(canvas.isColour(image, 2, 2, 255, 0, 0));
  EXPECT_TRUE(canvas.isColour(image, 6, 6, 255, 0, 0));
  EXPECT_TRUE(canvas.isColour(image, 7, 7, 255, 255, 255));
  canvas.graphics.setColor(Color(0, 1, 0, 1));
  canvas.graphics.clear();
  EXPECT_TRUE(canvas.isColour(canvas.read(), 19, 19, 0, 255, 0));
}

TEST(FGraphicsGuiTest, ClipOfTheWholeContextRemovesClipping) {
  Canvas canvas(20, 20);
  canvas.graphics.setClip(0, 0, 5, 5);
  int x, y, w, h;
  canvas.graphics.getClip(x, y, w, h);
  EXPECT_EQ(w, 5);
  // wxDC intersects a new clipping region with the old one, so pixel (15, 15) turns blue only if
  // the 5 x 5 clip is really dropped.
  canvas.graphics.setClip(0, 0, 20, 20);
  canvas.graphics.setColor(Color(0, 0, 1, 1));
  canvas.graphics.fillRectangle(0, 0, 20, 20);
  EXPECT_TRUE(canvas.isColour(canvas.read(), 15, 15, 0, 0, 255));
}

TEST(FGraphicsGuiTest, TilesCoverTheWholeContext) {
  Canvas canvas(25, 15);
  wxImage tile(10, 10);
  tile.SetRGB(wxRect(0, 0, 10, 10), 0, 128, 0);
  canvas.graphics.drawTileImage(&tile, IMAGE_PLAIN, 0, 0, -1, -1);
  const wxImage image = canvas.read();
  // 25 x 15 is no multiple of the 10 x 10 tile, so this last pixel lies in a tile cut off at both
  // edges.
  EXPECT_TRUE(canvas.isColour(image, 24, 14, 0, 128, 0));
  EXPECT_TRUE(canvas.isColour(image, 0, 0, 0, 128, 0));
}

TEST(FGraphicsGuiTest, ImageLooks) {
  Canvas canvas(4, 1);
  wxImage image(2, 1);
  image.SetRGB(0, 0, 230, 100, 10);
  image.SetRGB(1, 0, 0, 0, 0);
  canvas.graphics.drawImage(&image, IMAGE_HIGHLIGHTED, 0, 0);
  canvas.graphics.setColor(Color(1, 1, 1, 1));
  canvas.graphics.drawImage(&image, IMAGE_DISABLED, 2, 0);
  const wxImage out = canvas.read();
  // Highlighting adds 40 to each channel and stops at 255: 230 becomes 255, 100 becomes 140, 10
  // becomes 50.
  EXPECT_TRUE(canvas.isColour(out, 0, 0, 255, 140, 50));
  EXPECT_TRUE(canvas.isColour(out, 1, 0, 40, 40, 40));
  // The disabled look averages each channel with the current colour, rounding down: (230 + 255) /
  // 2 = 242, and black becomes 127.
  EXPECT_TRUE(canvas.isColour(out, 2, 0, 242, 177, 132));
  EXPECT_TRUE(canvas.isColour(out, 3, 0, 127, 127, 127));
  canvas.graphics.drawImage(static_cast<wxImage*>(nullptr), IMAGE_PLAIN, 0, 0);
}

TEST(FGraphicsGuiTest, FontsRoundTrip) {
  Canvas canvas(4, 4);
  const FFont font("DejaVu Sans", FFont::BOLD + FFont::ITALIC, 14);
  canvas.graphics.setFont(font);
  const FFont back = canvas.graphics.getFont();
  EXPECT_TRUE(back.isBold());
  EXPECT_TRUE(back.isItalic());
  EXPECT_EQ(back.getSize(), 14);
  FGraphics none;
  EXPECT_TRUE(none.getFont().getSize() == -1);
  // Without a context the size arguments are left untouched, so the 7 survives.
  int w = 7;
  none.getStringSize("x", w, w);
  EXPECT_EQ(w, 7);
}

// Border lines with flags 0 draw nothing but take the border colour.
TEST(FGraphicsGuiTest, PaintBorderFlags) {
  // Pairs border flags with whether the middle pixel of the top and bottom row turns red. Bit 1
  // overrides the line bits: 16 alone draws the top, 1 + 16 does not.
  struct Case {
    int flags;
    bool top;
    bool bottom;
  } cases[] = {{0, false, false}, {1 + 16, false, false}, {16, true, false}, {2, false, true}, {32 + 16, true, true}};
  for (const Case& c : cases) {
    Canvas canvas(10, 10);
    FWindow* window = new FWindow(nullptr);
    window->ref();
    window->setSize(10, 10);
    window->setBorderColor(Color(1, 0, 0, 1));
    window->setBorderPainted(c.flags);
    window->paintBorder(canvas.graphics);
    const wxImage image = canvas.read();
    EXPECT_EQ(canvas.isColour(image, 5, 0, 255, 0, 0), c.top) << c.flags;
    EXPECT_EQ(canvas.isColour(image, 5, 9, 255, 0, 0), c.bottom) << c.flags;
    if (!(c.flags & 1)) {
      EXPECT_TRUE(canvas.graphics.getColor() == Color(1, 0, 0, 1));
    }
    window->unref();
  }
}
