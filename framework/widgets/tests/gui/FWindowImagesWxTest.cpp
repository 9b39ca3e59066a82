#include "framework/widgets/FDropTargetWx.h"
#include "framework/widgets/FGraphics.h"
#include "framework/widgets/FWindow.h"
#include "framework/widgets/tests/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/image.h>

namespace {

// A 4 x 4 image: red, its right half half-transparent when `alpha`.
wxImage redImage(int w, int h, bool alpha) {
  wxImage image(w, h);
  image.SetRGB(wxRect(0, 0, w, h), 255, 0, 0);
  if (alpha) {
    image.InitAlpha();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) image.SetAlpha(x, y, x < w / 2 ? 255 : 0);
  }
  return image;
}

// The window painted into a white bitmap of its size.
wxImage paintWindow(FWindow* window) {
  wxBitmap bitmap(window->getWidth(), window->getHeight(), 24);
  {
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    FGraphics g(&dc);
    window->paint(g);
  }
  return bitmap.ConvertToImage();
}

}  // namespace

TEST(FWindowImagesTest, SmallerImagesTileLargerOnesSitAtTheMargins) {
  ImageTable images;
  wxImage tile = redImage(4, 4, false);
  images.set("test-tile", &tile);
  HeldWindow<> window;
  window->setSize(10, 10);
  window->setBackgroundImageId("test-tile");
  const wxImage tiled = paintWindow(window.get());
  EXPECT_EQ(tiled.GetRed(9, 9), 255);
  EXPECT_EQ(tiled.GetGreen(9, 9), 0);

  // An image as large as the window goes at the left and top margins.
  wxImage whole = redImage(10, 10, false);
  images.set("test-whole", &whole);
  window->setMargin(3, 2, 0, 0);
  window->setBackgroundImageId("test-whole");
  const wxImage placed = paintWindow(window.get());
  EXPECT_EQ(placed.GetGreen(1, 5), 255);  // left of the margin: untouched
  EXPECT_EQ(placed.GetGreen(2, 3), 0);
  int w = 0, h = 0;
  EXPECT_TRUE(window->computePreferredSize(w, h));
  EXPECT_EQ(w, 12);
  EXPECT_EQ(h, 13);

  // An id without a resource draws nothing at all.
  window->setBackgroundImageId("test-missing");
  window->setBackgroundColor(Color(0, 0, 1, 1));
  EXPECT_EQ(paintWindow(window.get()).GetBlue(5, 5), 255);
}

TEST(FWindowImagesTest, TransparentPartsShowTheBackgroundColour) {
  ImageTable images;
  wxImage image = redImage(4, 4, true);
  images.set("test-alpha", &image);
  wxBitmap bitmap(4, 4, 24);
  {
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    FWindow::PaintImageOverBackground(&dc, images.getBitmapInfo("test-alpha"), 4, 4, Color(0, 0, 1, 1), 0, 0);
  }
  const wxImage result = bitmap.ConvertToImage();
  EXPECT_EQ(result.GetRed(0, 0), 255);
  EXPECT_EQ(result.GetBlue(3, 0), 255);
  EXPECT_EQ(result.GetRed(3, 0), 0);  // the background colour, not the white under it
}

TEST(FDropTargetWxTest, RefusesEveryDrop) {
  FDropTargetWx target(nullptr, new wxTextDataObject());
  EXPECT_EQ(target.OnEnter(1, 1, wxDragCopy), wxDragCopy);
  EXPECT_EQ(target.OnDragOver(1, 1, wxDragMove), wxDragMove);
  EXPECT_FALSE(target.OnDrop(1, 1));
  EXPECT_EQ(target.OnData(1, 1, wxDragCopy), wxDragNone);
}
