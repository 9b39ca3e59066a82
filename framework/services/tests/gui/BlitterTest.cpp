/*
 * Draws small solid-colour images through the blitter and compares single pixels with exact
 * values, to pin down its drawing modes, its tiling and the looks it derives from an image. Two
 * further tests follow the bitmaps that ResourceServer makes from registered images; the count
 * they check is shared static state, so both finish with releaseAll. The last test covers the
 * cursor server: stock cursors, the fall-back when a custom one cannot be found, and the busy
 * cursor.
 */
#include "framework/services/BlitterServer.h"
#include "framework/services/CursorServer.h"
#include "framework/services/ResourceServer.h"

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/cursor.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <array>
#include <memory>

namespace {

using Rgb = std::array<unsigned char, 3>;

wxBitmap filled(int w, int h, Rgb c) {
  wxImage image(w, h);
  image.SetRGB(wxRect(0, 0, w, h), c[0], c[1], c[2]);
  return wxBitmap(image);
}

Rgb pixelOf(const wxBitmap& bitmap, int x, int y) {
  const wxImage image = bitmap.ConvertToImage();
  return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
}

// A white 20 x 20 target in a memory context, the only kind the blitter reads back.
struct Target {
  wxBitmap bitmap = filled(20, 20, {255, 255, 255});
  // Declared after the bitmap it draws on, so it is created later and destroyed earlier.
  std::unique_ptr<wxMemoryDC> dc = std::make_unique<wxMemoryDC>(bitmap);
  // Drops the context before reading, because a wxWidgets bitmap should not be used elsewhere
  // while a memory context has it selected, then makes a new one so that drawing can go on. A
  // pointer taken from dc before this call is dangling afterwards.
  Rgb at(int x, int y) {
    dc.reset();
    const Rgb c = pixelOf(bitmap, x, y);
    dc = std::make_unique<wxMemoryDC>(bitmap);
    return c;
  }
};

}  // namespace

TEST(BlitterTest, ModesOnAMemoryContext) {
  wxBitmap black = filled(2, 2, {0, 0, 0});
  wxBitmap key = filled(2, 2, {16, 16, 16});
  unsigned char mask[4] = {128, 128, 128, 128};
  // Black at strength 128 over white is expected as 126, which fits 255 * 127 / 256 = 126.5 cut
  // down; dividing by 255 would give 127. A change of rounding in the blend shows up here.
  const struct { uint32_t mode; wxBitmap* bitmap; Rgb out; } cases[] = {
      {BlitterServer::NONE, &black, {255, 255, 255}},
      {BlitterServer::PLAIN, &black, {0, 0, 0}},
      {BlitterServer::KEY_COLOUR, &key, {255, 255, 255}},
      {3, &key, {255, 255, 255}},  // any other mode draws as the key-colour one
      {BlitterServer::KEY_COLOUR, &black, {0, 0, 0}},
      {BlitterServer::ALPHA_MASK, &black, {126, 126, 126}},
      {BlitterServer::OPACITY, &black, {126, 126, 126}}};
  for (const auto& c : cases) {
    Target target;
    // The mask holds one byte for each of the four pixels. Mask and opacity are passed in every
    // case, so NONE, PLAIN and the key-colour cases also show that they ignore both.
    BlitterServer::blit(target.dc.get(), c.bitmap, 5, 5, c.mode, mask, 128);
    EXPECT_EQ(target.at(5, 5), c.out) << c.mode;
    // One pixel up and left of the drawing position, so it must stay white in every mode.
    EXPECT_EQ(target.at(4, 4), (Rgb{255, 255, 255})) << c.mode;
  }
}

TEST(BlitterTest, TilesReachPastTheRectangle) {
  wxBitmap target = filled(40, 40, {255, 255, 255});
  wxBitmap tile = filled(10, 10, {0, 0, 0});
  {
    // The inner scope ends the context before the target is read back.
    wxMemoryDC dc(target);
    // Tiles start at 0, 10 and 20, and the last one is drawn whole, covering 20 to 29 although the
    // rectangle ends at 24. Hence 29 is black and 30 is still white.
    BlitterServer::blitTile(&dc, &tile, 0, 0, 25, 25, false);
  }
  EXPECT_EQ(pixelOf(target, 29, 29), (Rgb{0, 0, 0}));
  EXPECT_EQ(pixelOf(target, 30, 30), (Rgb{255, 255, 255}));
}

TEST(BlitterTest, LooksAndComposition) {
  wxImage image(1, 1);
  image.SetRGB(0, 0, 20, 20, 20);
  // The caller owns the bitmap that comes back, here and for the disabled look and the
  // composition.
  std::unique_ptr<wxBitmap> light(BlitterServer::generateHighlight(&image));
  ASSERT_TRUE(light);
  EXPECT_EQ(pixelOf(*light, 0, 0), (Rgb{60, 60, 60}));
  image.SetRGB(0, 0, 0, 0, 0);
  std::unique_ptr<wxBitmap> grey(BlitterServer::generateDisabled(&image, *wxWHITE));
  // Halfway between the black pixel and the white passed in: 255 / 2 = 127, rounded down.
  EXPECT_EQ(pixelOf(*grey, 0, 0), (Rgb{127, 127, 127}));
  EXPECT_EQ(BlitterServer::generateHighlight(nullptr), nullptr);

  wxImage base(2, 1), over(1, 1);
  base.SetRGB(wxRect(0, 0, 2, 1), 9, 9, 9);
  over.SetRGB(0, 0, 0, 0, 0);
  QsPtrList<wxImage> images;
  images.append(&base);
  images.append(&over);
  std::unique_ptr<wxBitmap> composed(BlitterServer::blitImagesOnBitmap(images, false));
  EXPECT_EQ(pixelOf(*composed, 0, 0), (Rgb{9, 9, 9}));  // black overlay pixels leave the base
  // One step in one channel is enough for an overlay pixel to count as drawn, and it then replaces
  // the base pixel instead of mixing with it.
  over.SetRGB(0, 0, 1, 0, 0);
  composed.reset(BlitterServer::blitImagesOnBitmap(images, false));
  EXPECT_EQ(pixelOf(*composed, 0, 0), (Rgb{1, 0, 0}));
  EXPECT_EQ(images.size(), 2);
}

TEST(BlitterTest, DeviceBitmapsMadeOnceAndCounted) {
  ASSERT_TRUE(ResourceServer::addBitmapInfoEntry("icon", new wxImage(2, 2), nullptr, nullptr, 255, 1,
                                                 true, "icon", 0, 0));
  // Later counts are compared with this one, so bitmaps left by other tests do not matter here.
  const int before = ResourceServer::getNumberOfDCBitmaps();
  wxBitmap* plain = ResourceServer::createBitmap("icon");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(ResourceServer::createBitmap("icon"), plain);
  BitmapInfo* info = ResourceServer::getBitmapInfo("icon");
  wxColour white = *wxWHITE, black = *wxBLACK;
  wxBitmap* disabled = info->getDCBitmapDisabled(white);
  EXPECT_EQ(info->getDCBitmapDisabled(white), disabled);
  EXPECT_NE(info->getDCBitmapDisabled(black), nullptr);
  // Three requests gave new looks, but the count rises by two: the plain bitmap and one disabled
  // bitmap. Asking for black after white adds no third.
  EXPECT_EQ(ResourceServer::getNumberOfDCBitmaps(), before + 2);
  ResourceServer::releaseAll();
  EXPECT_EQ(ResourceServer::getNumberOfDCBitmaps(), before);
}

TEST(BlitterTest, DeviceBitmapLimitReleasesThemAll) {
  const int limit = ResourceServer::getDCBitmapLimit();
  // Runs to limit inclusive, so limit + 1 images are registered; the padded number gives each its
  // own name.
  for (int i = 0; i <= limit; ++i)
    ASSERT_TRUE(ResourceServer::addBitmapInfoEntry(wxString::Format("n%04d", i), new wxImage(1, 1), nullptr,
                                                   nullptr, 255, 1, false, "f", 0, 0));
  ResourceServer::addBitmapInfoEntry("last", new wxImage(1, 1), nullptr, nullptr, 255, 1, true, "f", 0, 0);
  for (int i = 0; i <= limit; ++i) ResourceServer::createBitmap(wxString::Format("n%04d", i));
  // The count may pass the limit by one. This absolute value also needs a count of zero at the
  // start, unlike the relative check in the test before.
  EXPECT_EQ(ResourceServer::getNumberOfDCBitmaps(), limit + 1);
  ASSERT_NE(ResourceServer::createBitmap("last"), nullptr);
  // With the count already above the limit, the next creation first lets go of all the others and
  // then makes its own, which leaves one. Pointers obtained earlier must not be used after that.
  EXPECT_EQ(ResourceServer::getNumberOfDCBitmaps(), 1);
  ResourceServer::releaseAll();
}

TEST(CursorServerTest, StockNumbersAndCustomFallBack) {
  for (int type : {CursorServer::CURSOR_SIZENS, CursorServer::CURSOR_SIZEWE, CursorServer::CURSOR_WAIT,
                   CursorServer::CURSOR_BLANK}) {
    EXPECT_TRUE(CursorServer::setStandardCursor(type, static_cast<wxWindow*>(nullptr)));
    EXPECT_EQ(CursorServer::getStandardCursorType(), type);
  }
  // Pins the numbers of wxWidgets itself, so a renumbering there would fail here.
  EXPECT_EQ(int(wxCURSOR_SIZENS), 19);
  EXPECT_EQ(int(wxCURSOR_SIZEWE), 21);
  EXPECT_EQ(int(wxCURSOR_WAIT), 24);
  EXPECT_EQ(int(wxCURSOR_BLANK), 26);
  EXPECT_FALSE(CursorServer::setCustomCursor("no-such-cursor", nullptr));
  // The loop above left the blank cursor set, so a failed custom cursor really changes the type
  // back to the arrow.
  EXPECT_EQ(CursorServer::getStandardCursorType(), CursorServer::CURSOR_ARROW);
  EXPECT_EQ(CursorServer::createCursorFromResourceFile("a", "b.cur"), nullptr);
  EXPECT_EQ(CursorServer::createCursorFromBitmapFile("a", "/no/such.png", 0, 0), nullptr);
  wxImage image(4, 4);
  wxCursor* cursor = CursorServer::createCursorFromImage("c", &image, 1, 2);
  ASSERT_NE(cursor, nullptr);
  // The hot spot is stored as an option on the image passed in, so the caller's image is altered.
  EXPECT_EQ(image.GetOptionInt(wxIMAGE_OPTION_CUR_HOTSPOT_Y), 2);
  // Takes the pointer by reference and clears it.
  CursorServer::destroyCursor(cursor);
  EXPECT_EQ(cursor, nullptr);
  // Ending without a beginning does nothing.
  CursorServer::endBusyCursor();
  // Had the unmatched end above been counted, this beginning would merely cancel it and the busy
  // check would fail.
  CursorServer::beginBusyCursor();
  EXPECT_TRUE(wxIsBusy());
  CursorServer::endBusyCursor();
  EXPECT_FALSE(wxIsBusy());
}
