#pragma once

#include "core/QsPtrList.h"

#include <wx/colour.h>

#include <cstdint>

class GraphicDriver;
class Param;
class wxBitmap;
class wxDC;
class wxImage;

// Static bitmap operations over the toolkit's bitmaps, images and device contexts: the five blit
// modes of the named images (plain, key colour, per-pixel alpha, global opacity, smoothed),
// tiling, scaled copies between contexts, composing images, the highlighted and disabled looks,
// and the copy of a graphic driver's back buffer. Pixel work is done on a copy of the target area
// in memory and drawn back in one copy. The target area can be read back only from a memory
// device context (a window's paint context on GTK 3 cannot be read): on any other context the
// area reads as the context's background colour. Every drawing call does nothing for a null
// context or bitmap; the caller owns every object returned.
class BlitterServer {
public:
  // Blit modes, as the image lists store them. Any other value draws as KEY_COLOUR.
  enum : uint32_t { NONE = 0, PLAIN = 1, KEY_COLOUR = 2, ALPHA_MASK = 4, OPACITY = 8, SMOOTH = 16 };
  // Pixels of this colour are left out by the key-colour blit.
  static constexpr unsigned char KEY_RED = 16, KEY_GREEN = 16, KEY_BLUE = 16;

  static void blit(wxDC* dc, wxBitmap* bitmap, uint32_t x, uint32_t y, uint32_t mode,
                   unsigned char* mask, unsigned char alpha);
  static void blit(wxDC* dc, wxBitmap* bitmap, uint32_t x, uint32_t y, bool useKeyColour);
  // The bitmap's top-left width x height part at (x, y); nothing for an empty size.
  static void blit(wxDC* dc, wxBitmap* bitmap, uint32_t x, uint32_t y, uint32_t width,
                   uint32_t height, bool);
  // The source rectangle scaled into the destination rectangle through the destination's user
  // scale (single precision; the logical position truncated).
  static void blit(wxDC* dst, uint32_t x, uint32_t y, uint32_t width, uint32_t height, wxDC* src,
                   uint32_t srcX, uint32_t srcY, uint32_t srcWidth, uint32_t srcHeight,
                   bool useMask);
  static void blitAntialias(wxDC* dc, wxBitmap* bitmap, uint32_t x, uint32_t y, bool);
  // mask: one byte a pixel, 0 transparent to 255 opaque; null copies the bitmap.
  static void blitWithMask(wxDC* dc, wxBitmap* bitmap, unsigned char* mask, uint32_t x, uint32_t y,
                           bool clearFirst);
  static void blitWithMaskColor(wxDC* dc, wxBitmap* bitmap, unsigned char alpha, uint32_t x,
                                uint32_t y, bool clearFirst);
  // Whole tiles from (x, y) on, column by column; the last ones may pass the rectangle.
  static void blitTile(wxDC* dc, wxBitmap* bitmap, uint32_t x, uint32_t y, uint32_t width,
                       uint32_t height, bool);
  // As blitTile; the mask is not used.
  static void blitTileWithMask(wxDC* dc, wxBitmap* bitmap, unsigned char* mask, uint32_t x,
                               uint32_t y, uint32_t width, uint32_t height);
  // src drawn at (0, 0) of dst, clipped to the smaller of the two sizes.
  static void blitBitmapOnBitmap(wxBitmap* dst, wxBitmap* src, bool flag);
  // A new bitmap of the first image with every later valid image laid over it (black pixels of
  // an overlay leave the base); null for an empty list or a null first image.
  static wxBitmap* blitImagesOnBitmap(QsPtrList<wxImage> images, bool);
  // The driver's back-buffer region (srcX, srcY, width, height; 0 means the whole dimension),
  // drawn at the context's origin; nothing when it passes the buffer's edge.
  static void blitBackBuffer(wxDC* dc, uint32_t, uint32_t, GraphicDriver* driver, uint32_t srcX,
                             uint32_t srcY, uint32_t width, uint32_t height);

  // Null for a null or invalid image; the colour is not used.
  static wxBitmap* generateBitmap(wxImage* image, wxColour);
  static wxBitmap* generateBitmap(int width, int height);
  // Over data (RGB, taken over unless staticData), or black when data is null.
  static wxImage* generateImage(int width, int height, unsigned char* data, bool staticData);
  static wxBitmap* generateHighlight(wxImage* image);
  static wxBitmap* generateDisabled(wxImage* image, wxColour background);
  static void destroyImage(wxImage*& image);
  static void destroyBitmap(wxBitmap*& bitmap);

  // The pixel rules, on images in memory (no display needed).
  // Every pixel not of the mask colour (when a mask is in use) whose r + g + b >= 60 gains 40 a
  // channel, capped at 255.
  static void highlightPixels(wxImage& image);
  // Every pixel not of the mask colour becomes (pixel + background) / 2.
  static void disablePixels(wxImage& image, const wxColour& background);
  // Each of count pixels of source over background by its mask byte: 0 keeps the background,
  // 255 copies, a blends (s * a + b * (255 - a)) >> 8. A null mask copies.
  static void blendMask(unsigned char* background, const unsigned char* source,
                        const unsigned char* mask, size_t count);
  // The opacity rule: 0 keeps the background, 255 copies pixels that pass the colour test,
  // any other alpha blends every pixel.
  static void blendOpacity(unsigned char* background, const unsigned char* source,
                           unsigned char alpha, size_t count);
  // Pixels not equal to the key colour replace the background's.
  static void overlayKeyColour(unsigned char* background, const unsigned char* source, size_t count);
  // The 3 x 3 smoothing, in place, in row order (see blitAntialias).
  static void smoothPixels(unsigned char* data, int width, int height);

  // Kept for the application layer; the framework neither sets nor reads it.
  static Param* m_newBlitPref;
};
