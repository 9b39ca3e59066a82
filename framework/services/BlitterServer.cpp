/*
 * Draws bitmaps on device contexts and makes altered copies of images. The blit overload that
 * takes a mode only chooses among the other drawing calls. Those that mix pixels go through
 * composeOnTarget, which reads the area under the bitmap, lets a rule change it in memory and
 * copies it back. The rules work on packed RGB bytes, three a pixel without row padding, and know
 * nothing of contexts, so they can run on plain buffers.
 */
#include "framework/services/BlitterServer.h"

#include "gldriver/GraphicDriver.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <algorithm>
#include <cstring>
#include <vector>

Param* BlitterServer::m_newBlitPref = nullptr;

namespace {

// The target area (x, y, w, h) as an image. Only a memory context's bitmap can be read; outside
// it, and on any other context, the area reads as the context's background colour.
wxImage readTargetArea(wxDC& dc, int x, int y, int w, int h) {
  // The image is created without clearing its pixels, so the background fill below has to cover it
  // before an early return hands it out.
  wxImage area(w, h, false);
  wxColour back = dc.GetBackground().IsOk() ? dc.GetBackground().GetColour() : *wxWHITE;
  if (!back.IsOk()) back = *wxWHITE;
  area.SetRGB(wxRect(0, 0, w, h), back.Red(), back.Green(), back.Blue());
  auto* memory = dynamic_cast<wxMemoryDC*>(&dc);
  if (!memory) return area;
  const wxBitmap& target = memory->GetSelectedBitmap();
  if (!target.IsOk()) return area;
  // Only the part that lies on the bitmap can be fetched. With x = -5, w = 20 and a target 100
  // wide, columns 0 to 14 are read and pasted at column 5 of the area; columns 0 to 4 keep the
  // background colour.
  const wxRect inside = wxRect(x, y, w, h).Intersect(wxRect(0, 0, target.GetWidth(), target.GetHeight()));
  if (inside.IsEmpty()) return area;
  const wxImage part = target.GetSubBitmap(inside).ConvertToImage();
  area.Paste(part, inside.x - x, inside.y - y);
  return area;
}

// The whole bitmap copied to (x, y), without its own mask.
void copyWhole(wxDC& dc, const wxBitmap& bitmap, int x, int y) {
  wxMemoryDC source;
  // Selecting as a source accepts a const bitmap and does not unshare its data, as selecting it
  // for drawing would.
  source.SelectObjectAsSource(bitmap);
  dc.Blit(x, y, bitmap.GetWidth(), bitmap.GetHeight(), &source, 0, 0, wxCOPY, false);
}

// The bitmap's pixels as RGB bytes (its image's layout).
wxImage pixelsOf(const wxBitmap& bitmap) {
  wxImage image = bitmap.ConvertToImage();
  // The toolkit keeps alpha in a separate plane, so the colour bytes stay three a pixel with or
  // without it.
  if (image.HasAlpha()) image.ClearAlpha();
  return image;
}

// Runs rule on a copy of the target area under the bitmap and draws the result back.
template <class Rule>
void composeOnTarget(wxDC& dc, const wxBitmap& bitmap, int x, int y, Rule rule) {
  // The area is read at the bitmap's size, so both buffers hold the same number of pixels and the
  // rule can walk them with one index. The rule writes into its first argument only.
  const wxImage source = pixelsOf(bitmap);
  wxImage area = readTargetArea(dc, x, y, source.GetWidth(), source.GetHeight());
  rule(area.GetData(), source.GetData(), size_t(source.GetWidth()) * size_t(source.GetHeight()));
  copyWhole(dc, wxBitmap(area), x, y);
}

void clearArea(wxDC& dc, int x, int y, int w, int h) {
  const wxColour back = dc.GetBackground().IsOk() ? dc.GetBackground().GetColour() : *wxWHITE;
  dc.SetBrush(wxBrush(back));
  // Without an outline the fill covers exactly w by h.
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.DrawRectangle(x, y, w, h);
}

// Shifting by 8 divides by 256, not 255: s = 200, b = 100, a = 128 gives 38300 >> 8 = 149. The
// ends are therefore inexact: a = 255 turns 255 into 254, and a = 0 turns a background of 100 into
// 99. Callers handle 0 and 255 themselves before coming here.
unsigned char blendChannel(unsigned s, unsigned b, unsigned a) {
  return static_cast<unsigned char>((s * a + b * (255 - a)) >> 8);
}

}  // namespace

void BlitterServer::blendMask(unsigned char* background, const unsigned char* source,
                              const unsigned char* mask, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    unsigned char* b = background + 3 * i;
    const unsigned char* s = source + 3 * i;
    const unsigned a = mask ? mask[i] : 255;
    // Skipped rather than blended, because blending with 0 would still darken the background by
    // one step.
    if (a == 0) continue;
    for (int c = 0; c < 3; ++c) b[c] = a == 255 ? s[c] : blendChannel(s[c], b[c], a);
  }
}

void BlitterServer::blendOpacity(unsigned char* background, const unsigned char* source,
                                 unsigned char alpha, size_t count) {
  // Opacity 0 must leave the background bytes exactly as they are, which the blend formula would
  // not do.
  if (alpha == 0) return;
  for (size_t i = 0; i < count; ++i) {
    unsigned char* b = background + 3 * i;
    const unsigned char* s = source + 3 * i;
    // A pixel with green 0 fails both halves of the test below. With green present it fails only
    // when one of red and blue is 255 and the other 0, so (255, 128, 0) is left out and (0, 128,
    // 0) is copied.
    if (alpha == 255) {
      // The colour test of the opaque case: magenta-like and black-touching pixels stay out.
      if ((s[0] != 255 && s[1] != 0 && s[2] != 255) || (s[0] != 0 && s[1] != 0 && s[2] != 0))
        std::memcpy(b, s, 3);
      // An opaque pixel is settled here, copied or left out; it must not reach the blend.
      continue;
    }
    for (int c = 0; c < 3; ++c) b[c] = blendChannel(s[c], b[c], alpha);
  }
}

void BlitterServer::overlayKeyColour(unsigned char* background, const unsigned char* source,
                                     size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const unsigned char* s = source + 3 * i;
    // The match is exact on the three channels: (16, 16, 17) is drawn.
    if (s[0] == KEY_RED && s[1] == KEY_GREEN && s[2] == KEY_BLUE) continue;
    std::memcpy(background + 3 * i, s, 3);
  }
}

// Works in place, so the neighbours above and to the left have already been smoothed when a pixel
// is computed, while those to the right and below are still original. Changing the loop order
// changes the result. Pixel 0 is left as it is, and offsets run on over row ends, so the left
// neighbour of a row's first pixel is the last pixel of the row above.
void BlitterServer::smoothPixels(unsigned char* data, int width, int height) {
  const long pixels = long(width) * long(height);
  if (pixels <= 1) return;
  const long end = 3 * pixels;
  const long row = 3L * width;
  for (long i = 1; i < pixels; ++i) {
    for (int c = 0; c < 3; ++c) {
      const long p = 3 * i + c;
      // Neighbours by byte offset over the whole buffer: before the start reads the first
      // pixel, at or past the end reads the centre.
      const auto at = [&](long offset) -> unsigned {
        if (offset < 0) return data[c];
        if (offset >= end) return data[p];
        return data[offset];
      };
      // Corners weigh 1, edges 2 and the centre 6, together 4 + 8 + 6 = 18, so a flat area keeps
      // its value: for 90, (360 + 720 + 540) / 18 = 90.
      const unsigned corners = at(p - row - 3) + at(p - row + 3) + at(p + row - 3) + at(p + row + 3);
      const unsigned edges = at(p - 3) + at(p + 3) + at(p - row) + at(p + row);
      data[p] = static_cast<unsigned char>((corners + 2 * edges + 6 * unsigned(data[p])) / 18);
    }
  }
}

void BlitterServer::highlightPixels(wxImage& image) {
  const bool masked = image.HasMask();
  const unsigned char mr = image.GetMaskRed(), mg = image.GetMaskGreen(), mb = image.GetMaskBlue();
  unsigned char* p = image.GetData();
  const size_t count = size_t(image.GetWidth()) * size_t(image.GetHeight());
  for (size_t i = 0; i < count; ++i, p += 3) {
    // Mask pixels must keep their exact colour, or they would stop being transparent in a bitmap
    // made from the image.
    if (masked && p[0] == mr && p[1] == mg && p[2] == mb) continue;
    // Near-black pixels such as outlines stay dark: (20, 20, 19) sums to 59 and is kept, (20, 20,
    // 20) becomes (60, 60, 60).
    if (unsigned(p[0]) + p[1] + p[2] < 60) continue;
    // 215 + 40 is just 255; from 216 on the sum would wrap round in a byte.
    for (int c = 0; c < 3; ++c) p[c] = p[c] >= 215 ? 255 : static_cast<unsigned char>(p[c] + 40);
  }
}

void BlitterServer::disablePixels(wxImage& image, const wxColour& background) {
  const bool masked = image.HasMask();
  const unsigned char mr = image.GetMaskRed(), mg = image.GetMaskGreen(), mb = image.GetMaskBlue();
  const unsigned back[3] = {background.Red(), background.Green(), background.Blue()};
  unsigned char* p = image.GetData();
  const size_t count = size_t(image.GetWidth()) * size_t(image.GetHeight());
  for (size_t i = 0; i < count; ++i, p += 3) {
    if (masked && p[0] == mr && p[1] == mg && p[2] == mb) continue;
    // The sum is formed as unsigned, so it cannot overflow a byte before the halving: 255 over a
    // background of 192 gives 447 / 2 = 223.
    for (int c = 0; c < 3; ++c) p[c] = static_cast<unsigned char>((p[c] + back[c]) / 2);
  }
}

void BlitterServer::blit(wxDC* dc, wxBitmap* bitmap, uint32_t x, uint32_t y, uint32_t mode,
                         unsigned char* mask, unsigned char alpha) {
  // Modes are compared as whole values, not as bits: ALPHA_MASK and OPACITY together are 12, which
  // matches no case and draws with the key colour. KEY_COLOUR itself also arrives at the default.
  switch (mode) {
    case NONE: return;
    case PLAIN: blit(dc, bitmap, x, y, false); return;
    case ALPHA_MASK:
      if (mask) blitWithMask(dc, bitmap, mask, x, y, false);
      else blit(dc, bitmap, x, y, false);
      return;
    case OPACITY: blitWithMaskColor(dc, bitmap, alpha, x, y, false); return;
    case SMOOTH: blitAntialias(dc, bitmap, x, y, true); return;
    default: blit(dc, bitmap, x, y, true); return;
  }
}

void BlitterServer::blit(wxDC* dc, wxBitmap* bitmap, uint32_t x, uint32_t y, bool useKeyColour) {
  if (!dc || !bitmap || !bitmap->IsOk()) return;
  if (!useKeyColour) {
    copyWhole(*dc, *bitmap, int(x), int(y));
    return;
  }
  composeOnTarget(*dc, *bitmap, int(x), int(y), overlayKeyColour);
}

void BlitterServer::blit(wxDC* dc, wxBitmap* bitmap, uint32_t x, uint32_t y, uint32_t width,
                         uint32_t height, bool) {
  if (!dc || !bitmap || !bitmap->IsOk() || width == 0 || height == 0) return;
  wxMemoryDC source;
  source.SelectObjectAsSource(*bitmap);
  dc->Blit(int(x), int(y), int(width), int(height), &source, 0, 0, wxCOPY, false);
}

void BlitterServer::blit(wxDC* dst, uint32_t x, uint32_t y, uint32_t width, uint32_t height,
                         wxDC* src, uint32_t srcX, uint32_t srcY, uint32_t srcWidth,
                         uint32_t srcHeight, bool useMask) {
  // The zero checks on the source size also protect the divisions below.
  if (!dst || !src || width == 0 || height == 0 || srcWidth == 0 || srcHeight == 0) return;
  const float scaleX = float(width) / float(srcWidth);
  const float scaleY = float(height) / float(srcHeight);
  double oldX = 1, oldY = 1;
  dst->GetUserScale(&oldX, &oldY);
  dst->SetUserScale(scaleX, scaleY);
  // The position is divided by the scale because the context multiplies it again. Scaling a width
  // of 100 to 200 gives 2, so x = 30 is passed as 15 and lands on 30; x = 31 is also truncated to
  // 15 and lands on 30.
  dst->Blit(int(float(x) / scaleX), int(float(y) / scaleY), int(srcWidth), int(srcHeight), src,
            int(srcX), int(srcY), wxCOPY, useMask);
  dst->SetUserScale(oldX, oldY);
}

void BlitterServer::blitAntialias(wxDC* dc, wxBitmap* bitmap, uint32_t x, uint32_t y, bool) {
  if (!dc || !bitmap || !bitmap->IsOk()) return;
  copyWhole(*dc, *bitmap, int(x), int(y));
  // The bitmap has to be drawn before this read, since the smoothing works on what the target then
  // holds.
  wxImage area = readTargetArea(*dc, int(x), int(y), bitmap->GetWidth(), bitmap->GetHeight());
  smoothPixels(area.GetData(), area.GetWidth(), area.GetHeight());
  copyWhole(*dc, wxBitmap(area), int(x), int(y));
}

// A mask that is not null must hold width times height bytes of the bitmap, row by row without
// padding, as it is read with the pixel index.
void BlitterServer::blitWithMask(wxDC* dc, wxBitmap* bitmap, unsigned char* mask, uint32_t x,
                                 uint32_t y, bool clearFirst) {
  if (!dc || !bitmap || !bitmap->IsOk()) return;
  // Clearing comes before the target is read, so the bitmap blends with the background colour
  // instead of earlier drawing.
  if (clearFirst) clearArea(*dc, int(x), int(y), bitmap->GetWidth(), bitmap->GetHeight());
  composeOnTarget(*dc, *bitmap, int(x), int(y),
                  [mask](unsigned char* b, const unsigned char* s, size_t n) { blendMask(b, s, mask, n); });
}

void BlitterServer::blitWithMaskColor(wxDC* dc, wxBitmap* bitmap, unsigned char alpha, uint32_t x,
                                      uint32_t y, bool clearFirst) {
  if (!dc || !bitmap || !bitmap->IsOk()) return;
  // With alpha 0 the rule changes nothing, but the area is still left cleared.
  if (clearFirst) clearArea(*dc, int(x), int(y), bitmap->GetWidth(), bitmap->GetHeight());
  composeOnTarget(*dc, *bitmap, int(x), int(y),
                  [alpha](unsigned char* b, const unsigned char* s, size_t n) { blendOpacity(b, s, alpha, n); });
}

void BlitterServer::blitTile(wxDC* dc, wxBitmap* bitmap, uint32_t x, uint32_t y, uint32_t width,
                             uint32_t height, bool) {
  if (!dc || !bitmap || !bitmap->IsOk()) return;
  const int w = bitmap->GetWidth(), h = bitmap->GetHeight();
  // A tile size of 0 would keep the loops below from advancing.
  if (w <= 0 || h <= 0) return;
  double oldX = 1, oldY = 1;
  dc->GetUserScale(&oldX, &oldY);
  // Tiles are stepped by the bitmap's pixel size, so the scale is set to 1 for the loop and put
  // back afterwards.
  dc->SetUserScale(1, 1);
  // Signed comparisons, as the tiles' positions are.
  const int64_t right = int64_t(x) + width, bottom = int64_t(y) + height;
  // The 64-bit sums do not wrap, and the cast to int restores negative positions. An x of -10
  // arrives as 4294967286; with width 50 and tiles of 20 the columns are drawn at -10, 10 and 30.
  for (int64_t tx = x; tx < right; tx += w)
    for (int64_t ty = y; ty < bottom; ty += h) copyWhole(*dc, *bitmap, int(tx), int(ty));
  dc->SetUserScale(oldX, oldY);
}

void BlitterServer::blitTileWithMask(wxDC* dc, wxBitmap* bitmap, unsigned char*, uint32_t x,
                                     uint32_t y, uint32_t width, uint32_t height) {
  blitTile(dc, bitmap, x, y, width, height, true);
}

void BlitterServer::blitBitmapOnBitmap(wxBitmap* dst, wxBitmap* src, bool flag) {
  if (!dst || !src || !dst->IsOk() || !src->IsOk()) return;
  wxMemoryDC target(*dst);
  // The flag goes to a parameter that the called overload ignores.
  blit(&target, src, 0, 0, uint32_t(std::min(dst->GetWidth(), src->GetWidth())),
       uint32_t(std::min(dst->GetHeight(), src->GetHeight())), flag);
  target.SelectObject(wxNullBitmap);
}

wxBitmap* BlitterServer::blitImagesOnBitmap(QsPtrList<wxImage> images, bool) {
  const wxImage* first = images.getFirstData();
  if (!first) return nullptr;
  // Overlays are written into a copy, so the images in the list stay unchanged.
  wxImage base = first->Copy();
  if (!base.IsOk()) return nullptr;
  for (int i = 1; i < images.size(); ++i) {
    const wxImage* over = images.getData(i);
    if (!over || !over->IsOk()) continue;
    const int w = std::min(base.GetWidth(), over->GetWidth());
    const int h = std::min(base.GetHeight(), over->GetHeight());
    for (int row = 0; row < h; ++row) {
      // Row starts are computed for each image apart because the widths may differ: row 2 begins
      // at byte 60 in a base 10 wide and at byte 36 in an overlay 6 wide.
      unsigned char* b = base.GetData() + 3 * size_t(row) * size_t(base.GetWidth());
      const unsigned char* o = over->GetData() + 3 * size_t(row) * size_t(over->GetWidth());
      for (int col = 0; col < w; ++col, b += 3, o += 3)
        if (o[0] || o[1] || o[2]) std::memcpy(b, o, 3);
    }
  }
  return generateBitmap(&base, *wxBLACK);
}

void BlitterServer::blitBackBuffer(wxDC* dc, uint32_t, uint32_t, GraphicDriver* driver,
                                   uint32_t srcX, uint32_t srcY, uint32_t width, uint32_t height) {
  if (!dc || !driver) return;
  uint32_t bufferWidth = 0, bufferHeight = 0;
  driver->getRenderingDimensions(&bufferWidth, &bufferHeight);
  if (width == 0) width = bufferWidth;
  if (height == 0) height = bufferHeight;
  if (width == 0 || height == 0) return;
  // Added in 64 bits so that large values cannot wrap past the test. It also keeps the subtraction
  // below from going under zero: in a buffer 600 high, srcY = 100 and height = 200 start at 300
  // from the bottom. A width of 0 stands for the full width, so together with a srcX above 0 it
  // fails here and nothing is drawn.
  if (uint64_t(srcX) + width > bufferWidth || uint64_t(srcY) + height > bufferHeight) return;
  // The driver's rectangle is measured from the bottom of the buffer.
  uint32_t rect[4] = {srcX, bufferHeight - srcY - height, width, height};
  // OpenGL packs rows to 4 bytes unless told otherwise: room for padded rows, so that no
  // row width writes past the buffer; the rows are then taken out at that stride.
  const size_t tight = size_t(width) * 3;
  // Rounds up to a multiple of 4: a width of 5 has 15 bytes of pixels and a stride of 16.
  const size_t stride = (tight + 3) & ~size_t(3);
  std::vector<unsigned char> read(stride * height);
  void* data = read.data();
  uint32_t size = uint32_t(read.size());
  // Flag 8 asks for RGB without alpha.
  driver->lockCoreData(CORE_BACKBUFFER, 10, &data, &size, rect);
  // The pixels are taken from the vector after the unlock. It starts zeroed, so bytes the driver
  // leaves unwritten draw as black.
  driver->unlockCoreData();
  // The driver's rows run bottom-up: the image takes them in reverse.
  wxImage image(int(width), int(height), false);
  // With a height of 200, row 0 of the read goes to row 199 of the image. Only the tight bytes are
  // copied, which drops the padding.
  for (uint32_t row = 0; row < height; ++row)
    std::memcpy(image.GetData() + tight * (height - 1 - row), read.data() + stride * row, tight);
  copyWhole(*dc, wxBitmap(image), 0, 0);
}

wxBitmap* BlitterServer::generateBitmap(wxImage* image, wxColour) {
  if (!image || !image->IsOk()) return nullptr;
  auto* bitmap = new wxBitmap(*image);
  // A failed conversion is deleted here, so callers need to test only for null.
  if (bitmap->IsOk()) return bitmap;
  delete bitmap;
  return nullptr;
}

wxBitmap* BlitterServer::generateBitmap(int width, int height) { return new wxBitmap(width, height); }

wxImage* BlitterServer::generateImage(int width, int height, unsigned char* data, bool staticData) {
  if (!data) return new wxImage(width, height, true);
  // Data must hold width * height * 3 bytes. When taken over, it is released with free and so must
  // come from malloc; when static, it must outlive its use by the image.
  return new wxImage(width, height, data, staticData);
}

wxBitmap* BlitterServer::generateHighlight(wxImage* image) {
  if (!image || !image->IsOk()) return nullptr;
  // The rule changes pixels in place, so it runs on a copy and the caller's image is untouched.
  wxImage copy = image->Copy();
  highlightPixels(copy);
  return generateBitmap(&copy, *wxBLACK);
}

wxBitmap* BlitterServer::generateDisabled(wxImage* image, wxColour background) {
  if (!image || !image->IsOk()) return nullptr;
  wxImage copy = image->Copy();
  disablePixels(copy, background);
  return generateBitmap(&copy, *wxBLACK);
}

void BlitterServer::destroyImage(wxImage*& image) {
  // The pointer is taken by reference and set to null, so a repeated call deletes null, which does
  // nothing.
  delete image;
  image = nullptr;
}

void BlitterServer::destroyBitmap(wxBitmap*& bitmap) {
  delete bitmap;
  bitmap = nullptr;
}
