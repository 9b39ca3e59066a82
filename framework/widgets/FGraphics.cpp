/*
 * Draws shapes, text and images on a toolkit device context in the current colour. The colour is
 * kept here and turned into a pen, brush or text colour at each drawing call, so setColor affects
 * only later calls. The font, in contrast, is kept in the device context itself. Pens and brushes
 * selected by a call stay selected afterwards, except for the brush in drawOval.
 */
#include "framework/widgets/FGraphics.h"

#include "framework/foundation/FImage.h"
#include "framework/widgets/FWxUtilities.h"

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include <cstring>
#include <vector>

namespace {

// Capped before the addition so that the byte cannot wrap around: 214 becomes 254, and 215 and
// above become 255.
unsigned char highlight(unsigned char c) { return c > 214 ? 255 : static_cast<unsigned char>(c + 40); }

}  // namespace

// Goes through setDC so that anti-aliasing is switched off here too.
FGraphics::FGraphics(wxDC* dc) { setDC(dc); }

void FGraphics::setDC(wxDC* dc) {
  setWxObject(dc);
  // Device contexts drawn through cairo blend line ends and corners unless told otherwise.
  if (dc)
    if (wxGraphicsContext* gc = dc->GetGraphicsContext()) gc->SetAntialiasMode(wxANTIALIAS_NONE);
}

// The static cast relies on the toolkit object being the wxDC that setDC stored.
wxDC* FGraphics::getDC() const { return static_cast<wxDC*>(getWxObject()); }

void FGraphics::setFont(const FFont& font) {
  if (wxDC* dc = getDC()) dc->SetFont(FWxUtilities::convertFont(font));
}

FFont FGraphics::getFont() const {
  wxDC* dc = getDC();
  return dc ? FWxUtilities::convertWxFont(dc->GetFont()) : FFont::NULL_FONT;
}

void FGraphics::clear() {
  wxDC* dc = getDC();
  if (!dc) return;
  // wxDC::Clear paints with the background brush, not with the one used for filling shapes.
  dc->SetBackground(wxBrush(FWxUtilities::convertColor(m_color), wxBRUSHSTYLE_SOLID));
  dc->Clear();
}

void FGraphics::drawLine(int x1, int y1, int x2, int y2) {
  wxDC* dc = getDC();
  if (!dc) return;
  dc->SetPen(wxPen(FWxUtilities::convertColor(m_color), 1, wxPENSTYLE_SOLID));
  dc->DrawLine(x1, y1, x2, y2);
}

void FGraphics::drawRectangle(int x, int y, int w, int h) {
  wxDC* dc = getDC();
  if (!dc) return;
  // The last pixel lies inside the size: x 10 and w 5 give a right edge of 14. The path ends at
  // its first point to close the outline.
  const int r = x + w - 1;
  const int b = y + h - 1;
  const wxPoint points[8] = {{x, y}, {r, y}, {r, y}, {r, b}, {r, b}, {x, b}, {x, b}, {x, y}};
  dc->SetPen(wxPen(FWxUtilities::convertColor(m_color), 1, wxPENSTYLE_SOLID));
  dc->DrawLines(8, points);
}

void FGraphics::fillRectangle(int x, int y, int w, int h) {
  wxDC* dc = getDC();
  if (!dc) return;
  const wxColour colour = FWxUtilities::convertColor(m_color);
  dc->SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
  // DrawRectangle outlines with the current pen, so pen and brush get the same colour and the
  // whole area looks uniform.
  dc->SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
  dc->DrawRectangle(x, y, w, h);
}

void FGraphics::drawOval(int x, int y, int w, int h) {
  wxDC* dc = getDC();
  if (!dc) return;
  // The brush is left as it is; only the outline changes colour.
  const wxBrush brush = dc->GetBrush();
  dc->SetPen(wxPen(FWxUtilities::convertColor(m_color), 1, wxPENSTYLE_SOLID));
  dc->SetBrush(*wxTRANSPARENT_BRUSH);
  dc->DrawEllipse(x, y, w, h);
  dc->SetBrush(brush);
}

void FGraphics::fillOval(int x, int y, int w, int h) {
  wxDC* dc = getDC();
  if (!dc) return;
  dc->SetBrush(wxBrush(FWxUtilities::convertColor(m_color), wxBRUSHSTYLE_SOLID));
  dc->DrawEllipse(x, y, w, h);
}

void FGraphics::fillRoundedRectangle(int x, int y, int w, int h, int r) {
  wxDC* dc = getDC();
  if (!dc) return;
  dc->SetBrush(wxBrush(FWxUtilities::convertColor(m_color), wxBRUSHSTYLE_SOLID));
  dc->DrawRoundedRectangle(x, y, w, h, r);
}

void FGraphics::fillPolygon(QsArray<Vector2i>& points) {
  wxDC* dc = getDC();
  if (!dc || points.empty()) return;
  std::vector<wxPoint> wxPoints;
  wxPoints.reserve(points.size());
  // DrawPolygon needs one contiguous array of wxPoint, hence the copy.
  for (const Vector2i& p : points) wxPoints.emplace_back(p.x(), p.y());
  const wxColour colour = FWxUtilities::convertColor(m_color);
  dc->SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
  dc->SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
  // Under the odd-even rule, a region that the outline encloses twice stays unfilled.
  dc->DrawPolygon(static_cast<int>(wxPoints.size()), wxPoints.data(), 0, 0, wxODDEVEN_RULE);
}

void FGraphics::drawString(const wxString& text, int x, int y) {
  wxDC* dc = getDC();
  if (!dc) return;
  dc->SetTextForeground(FWxUtilities::convertColor(m_color));
  // Only the glyphs are painted; what lies behind the text stays visible.
  dc->SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc->DrawText(text, x, y);
}

void FGraphics::getStringSize(const wxString& text, int& w, int& h) {
  wxDC* dc = getDC();
  if (!dc) return;
  wxCoord tw = 0;
  wxCoord th = 0;
  // Measured in the font the device context has now, so setFont has to come before. Without a
  // device context the outputs stay as they were.
  dc->GetTextExtent(text, &tw, &th);
  w = tw;
  h = th;
}

void FGraphics::getClip(int& x, int& y, int& w, int& h) {
  wxDC* dc = getDC();
  if (!dc) return;
  wxCoord cx = 0, cy = 0, cw = 0, ch = 0;
  dc->GetClippingBox(&cx, &cy, &cw, &ch);
  x = cx, y = cy, w = cw, h = ch;
}

void FGraphics::setClip(int x, int y, int w, int h) {
  wxDC* dc = getDC();
  if (!dc) return;
  const wxSize size = dc->GetSize();
  // SetClippingRegion intersects with the region already set, so without this step a new clip
  // could only shrink the old one.
  dc->DestroyClippingRegion();
  if (x == 0 && y == 0 && w == size.x && h == size.y) return;
  dc->SetClippingRegion(x, y, w, h);
}

void FGraphics::scale(double sx, double sy) {
  // Replaces the earlier scale rather than multiplying it: two calls with 2 still draw at double
  // size.
  if (wxDC* dc = getDC()) dc->SetUserScale(sx, sy);
}

void FGraphics::drawImage(FImage* image, int x, int y) {
  wxDC* dc = getDC();
  const wxBitmap* bitmap = image ? image->getBitmap() : nullptr;
  if (!dc || !bitmap || !bitmap->IsOk()) return;
  dc->DrawBitmap(*bitmap, x, y, true);
}

void FGraphics::drawImage(wxImage* image, eImageState state, int x, int y) {
  wxDC* dc = getDC();
  if (!dc || !image || !image->IsOk()) return;
  // The look is built in a separate image, leaving the caller's pixels unchanged. The disabled
  // look depends on the current colour, so setColor matters before this call.
  wxImage look;
  if (state == IMAGE_DISABLED) {
    if (!makeDisabled(*image, look)) return;
  } else if (state == IMAGE_HIGHLIGHTED) {
    if (!makeHighlighted(*image, look)) return;
  } else {
    look = *image;
  }
  dc->DrawBitmap(wxBitmap(look), x, y, true);
}

void FGraphics::drawTileImage(wxImage* image, eImageState, int x, int y, int w, int h) {
  wxDC* dc = getDC();
  if (!dc || !image || !image->IsOk()) return;
  const wxSize size = dc->GetSize();
  // The full width is taken even when x is not 0.
  if (w == -1) w = size.x;
  if (h == -1) h = size.y;
  const int tw = image->GetWidth();
  const int th = image->GetHeight();
  // A zero step would keep the loops below from ending.
  if (tw <= 0 || th <= 0) return;
  const wxBitmap bitmap(*image);
  // Whole tiles are drawn: with x 0, w 100 and a tile 32 wide they start at 0, 32, 64 and 96, the
  // last reaching 128. A caller that needs a sharp edge sets a clip first.
  for (int ty = y; ty < y + h; ty += th)
    for (int tx = x; tx < x + w; tx += tw) dc->DrawBitmap(bitmap, tx, ty, false);
}

KColor FGraphics::getHighlightedColor(const KColor& color) {
  // Same rule as highlight, on int channels; the alpha is passed through unchanged.
  auto up = [](int c) { return c > 214 ? 255 : c + 40; };
  return KColor(up(color.getRed()), up(color.getGreen()), up(color.getBlue()), color.getAlpha());
}

namespace {

// Gives result the source's size and alpha; false without pixel data.
bool prepare(const wxImage& source, wxImage& result) {
  if (!source.IsOk() || !source.GetData()) return false;
  // The new pixels are left uninitialised because both callers overwrite every colour byte.
  result.Create(source.GetWidth(), source.GetHeight(), false);
  if (!result.IsOk() || !result.GetData()) return false;
  if (source.HasAlpha()) {
    const size_t n = static_cast<size_t>(source.GetWidth()) * static_cast<size_t>(source.GetHeight());
    // Allocated with malloc because wxImage releases its alpha with free.
    auto* alpha = static_cast<unsigned char*>(malloc(n));
    std::memcpy(alpha, source.GetAlpha(), n);
    result.SetAlpha(alpha);  // the image frees it
  }
  if (source.HasMask()) result.SetMaskColour(source.GetMaskRed(), source.GetMaskGreen(), source.GetMaskBlue());
  return true;
}

}  // namespace

bool FGraphics::makeHighlighted(const wxImage& source, wxImage& result) {
  if (!prepare(source, result)) return false;
  // Three bytes per pixel, so a 10 by 10 image has 300 to convert.
  const size_t n = 3 * static_cast<size_t>(source.GetWidth()) * static_cast<size_t>(source.GetHeight());
  const unsigned char* in = source.GetData();
  unsigned char* out = result.GetData();
  for (size_t i = 0; i < n; ++i) out[i] = highlight(in[i]);
  return true;
}

bool FGraphics::makeDisabled(const wxImage& source, wxImage& result) const {
  if (!prepare(source, result)) return false;
  const wxColour c = FWxUtilities::convertColor(m_color);
  const unsigned char mix[3] = {c.Red(), c.Green(), c.Blue()};
  const size_t n = 3 * static_cast<size_t>(source.GetWidth()) * static_cast<size_t>(source.GetHeight());
  const unsigned char* in = source.GetData();
  unsigned char* out = result.GetData();
  // The index modulo 3 picks the red, green or blue to mix in. The sum is formed as int, so 255 +
  // 255 does not overflow before halving; 200 mixed with 100 gives 150.
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<unsigned char>((in[i] + mix[i % 3]) / 2);
  return true;
}
