#include "platform/gdi/GdiFonts.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BBOX_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace {

// FreeType and fontconfig state shared by a device context and every font it made: a font may
// outlive its device context (the font manager deletes its fonts last).
class FontLibrary {
public:
  FontLibrary() {
    if (FT_Init_FreeType(&m_freeType) != 0) m_freeType = nullptr;
  }
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;
  ~FontLibrary() {
    if (m_config) FcConfigDestroy(m_config);
    if (m_freeType) FT_Done_FreeType(m_freeType);
  }

  FT_Library freeType() const { return m_freeType; }
  // Read when first needed, so that reading font data needs no font configuration.
  FcConfig* config() {
    if (!m_configTried) {
      m_configTried = true;
      m_config = FcInitLoadConfigAndFonts();
    }
    return m_config;
  }

private:
  FT_Library m_freeType = nullptr;
  FcConfig* m_config = nullptr;
  bool m_configTried = false;
};

// One opened font at one size. The face is released before the library it came from.
struct FontFace {
  std::shared_ptr<FontLibrary> library;
  std::vector<uint8_t> data;  // the file's bytes when the face was opened from memory
  FT_Face face = nullptr;
  bool embolden = false;
  bool oblique = false;
  // Windows ascent and descent and the typographic metrics, in font units.
  double winAscent = 0.0;
  double winDescent = 0.0;
  double typoAscent = 0.0;
  double typoDescent = 0.0;
  double typoLineGap = 0.0;
  double averageWidth = 0.0;
  double pixelsPerUnit = 0.0;

  FontFace() = default;
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;
  ~FontFace() {
    if (face) FT_Done_Face(face);
  }
};

}  // namespace

class GdiFont {
public:
  std::shared_ptr<FontFace> face;
  int32_t height = 0;
};

void gdiDeleteFont(GdiFont* font) { delete font; }

int32_t gdiGetFontHeight(const GdiFont* font) { return font ? font->height : 0; }

struct GdiDeviceContext::State {
  std::shared_ptr<FontLibrary> library = std::make_shared<FontLibrary>();
  std::shared_ptr<FontFace> selected;
};

namespace {

constexpr int32_t MAX_HEIGHT = 32767;
// Beyond this a pixel coordinate no longer fits the integer part of a fixed-point number.
constexpr FT_Pos MAX_COORDINATE_26_6 = FT_Pos(32767) * 64;
// Bitmaps larger than this are refused rather than allocated.
constexpr uint64_t MAX_BITMAP_BYTES = uint64_t(1) << 24;

std::string utf8(const KString& text) { return text.toUtf8(); }

// Opens the face, reads its metrics and sizes it so that its cell (Windows ascent plus descent)
// is height pixels, or its em -height pixels.
std::shared_ptr<FontFace> openFace(std::shared_ptr<FontFace> font, const FT_Open_Args& args,
                                   FT_Long index, int32_t height) {
  if (height == 0 || height < -MAX_HEIGHT || height > MAX_HEIGHT) return nullptr;
  FT_Library library = font->library->freeType();
  if (!library) return nullptr;
  if (FT_Open_Face(library, &args, index, &font->face) != 0) {
    font->face = nullptr;
    return nullptr;
  }
  FT_Face face = font->face;
  if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) return nullptr;
  if (!face->charmap) FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL);

  const double unitsPerEm = face->units_per_EM;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 && os2->version != 0xFFFF) {
    font->winAscent = os2->usWinAscent;
    font->winDescent = os2->usWinDescent;
    font->typoAscent = os2->sTypoAscender;
    font->typoDescent = os2->sTypoDescender;
    font->typoLineGap = os2->sTypoLineGap;
    font->averageWidth = os2->xAvgCharWidth;
  } else {
    font->winAscent = face->ascender;
    font->winDescent = -face->descender;
    font->typoAscent = face->ascender;
    font->typoDescent = face->descender;
    font->typoLineGap = std::max(0, face->height - face->ascender + face->descender);
    font->averageWidth = face->max_advance_width / 2.0;
  }
  double cell = font->winAscent + font->winDescent;
  if (cell <= 0.0) cell = unitsPerEm;
  const double pixelsPerEm = height > 0 ? height * unitsPerEm / cell : -double(height);
  const double request = std::round(pixelsPerEm * 64.0);
  if (request < 1.0 || request > 65535.0 * 64.0) return nullptr;

  FT_Size_RequestRec size{};
  size.type = FT_SIZE_REQUEST_TYPE_NOMINAL;
  size.height = static_cast<FT_Long>(request);
  if (FT_Request_Size(face, &size) != 0) return nullptr;
  font->pixelsPerUnit = request / 64.0 / unitsPerEm;
  return font;
}

// The best TrueType font of the family for the weight and slant, as fontconfig ranks them.
struct MatchedFile {
  std::string file;
  int index = 0;
  int weight = FC_WEIGHT_REGULAR;
  int slant = FC_SLANT_ROMAN;
};

bool matchFont(FcConfig* config, const KString& faceName, bool bold, bool italic,
               MatchedFile& matched) {
  if (!config) return false;
  const std::string name = utf8(faceName);
  FcPattern* filter = FcPatternCreate();
  FcPatternAddString(filter, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  FcPatternAddBool(filter, FC_OUTLINE, FcTrue);
  FcPatternAddString(filter, FC_FONTFORMAT, reinterpret_cast<const FcChar8*>("TrueType"));
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_WEIGHT, FC_SLANT, FC_WIDTH,
                                          FC_FILE, FC_INDEX, FC_OUTLINE, FC_FONTFORMAT, nullptr);
  FcFontSet* family = FcFontList(config, filter, objects);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(filter);
  if (!family) return false;

  bool found = false;
  if (family->nfont > 0) {
    FcPattern* request = FcPatternCreate();
    FcPatternAddString(request, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddInteger(request, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(request, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(config, request, FcMatchPattern);
    FcDefaultSubstitute(request);
    FcResult result = FcResultNoMatch;
    FcFontSet* sets[] = {family};
    FcPattern* best = FcFontSetMatch(config, sets, 1, request, &result);
    FcChar8* file = nullptr;
    if (best && FcPatternGetString(best, FC_FILE, 0, &file) == FcResultMatch && file) {
      matched.file = reinterpret_cast<const char*>(file);
      FcPatternGetInteger(best, FC_INDEX, 0, &matched.index);
      FcPatternGetInteger(best, FC_WEIGHT, 0, &matched.weight);
      FcPatternGetInteger(best, FC_SLANT, 0, &matched.slant);
      found = true;
    }
    if (best) FcPatternDestroy(best);
    FcPatternDestroy(request);
  }
  FcFontSetDestroy(family);
  return found;
}

GdiFixed fixedFrom16_16(int64_t v) {
  const auto bits = static_cast<uint32_t>(static_cast<int32_t>(v));
  GdiFixed f;
  f.fract = static_cast<uint16_t>(bits & 0xFFFFu);
  f.value = static_cast<int16_t>(static_cast<uint16_t>(bits >> 16));
  return f;
}

FT_Fixed toFtFixed(const GdiFixed& f) {
  return static_cast<FT_Fixed>(static_cast<int32_t>(
      (static_cast<uint32_t>(static_cast<uint16_t>(f.value)) << 16) | f.fract));
}

bool isIdentity(const GdiMat2& m) {
  return toFtFixed(m.eM11) == 0x10000 && toFtFixed(m.eM22) == 0x10000 && toFtFixed(m.eM12) == 0 &&
         toFtFixed(m.eM21) == 0;
}

int16_t clampToShort(double v) {
  return static_cast<int16_t>(std::clamp(std::round(v), -32768.0, 32767.0));
}

int32_t roundToInt(double v) {
  return static_cast<int32_t>(std::clamp(std::round(v), -2147483648.0, 2147483647.0));
}

// Loads the glyph of code into the face's slot as an outline, with the synthetic styles and the
// transformation applied. False when the glyph cannot be read or does not fit fixed-point pixels.
bool loadOutline(const FontFace& font, char16_t code, FT_Int32 flags, const GdiMat2& transform) {
  FT_Face face = font.face;
  FT_UInt index = FT_Get_Char_Index(face, code);
  if (index == 0 && code < 0x100 && face->charmap &&
      face->charmap->encoding == FT_ENCODING_MS_SYMBOL) {
    // Symbol fonts place their glyphs at U+F020 to U+F0FF; the low codes reach them too.
    index = FT_Get_Char_Index(face, 0xF000u | code);
  }
  if (FT_Load_Glyph(face, index, flags | FT_LOAD_NO_BITMAP) != 0) return false;
  FT_GlyphSlot slot = face->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
  if (font.oblique) FT_GlyphSlot_Oblique(slot);
  if (font.embolden) FT_GlyphSlot_Embolden(slot);
  FT_Outline& outline = slot->outline;
  if (!isIdentity(transform)) {
    FT_Matrix matrix{toFtFixed(transform.eM11), toFtFixed(transform.eM21),
                     toFtFixed(transform.eM12), toFtFixed(transform.eM22)};
    FT_Outline_Transform(&outline, &matrix);
    FT_Vector_Transform(&slot->advance, &matrix);
  }
  // Contour ends must rise strictly inside the points; a broken table must not steer the walk.
  if (outline.n_points < 0 || outline.n_contours < 0) return false;
  if ((outline.n_points == 0) != (outline.n_contours == 0)) return false;
  int previous = -1;
  for (int c = 0; c < outline.n_contours; ++c) {
    if (outline.contours[c] <= previous || outline.contours[c] >= outline.n_points) return false;
    previous = outline.contours[c];
  }
  for (int i = 0; i < outline.n_points; ++i) {
    const FT_Vector& p = outline.points[i];
    if (std::abs(p.x) > MAX_COORDINATE_26_6 || std::abs(p.y) > MAX_COORDINATE_26_6) return false;
  }
  return true;
}

// The pixel rectangle that holds the glyph's outline, outward-rounded.
struct PixelBox {
  int64_t left = 0;
  int64_t bottom = 0;
  int64_t right = 0;
  int64_t top = 0;
};

PixelBox pixelBox(FT_Outline& outline) {
  PixelBox box;
  if (outline.n_points == 0) return box;
  FT_BBox bbox;
  FT_Outline_Get_BBox(&outline, &bbox);
  auto floorDiv = [](FT_Pos v) { return static_cast<int64_t>(std::floor(v / 64.0)); };
  auto ceilDiv = [](FT_Pos v) { return static_cast<int64_t>(std::ceil(v / 64.0)); };
  box.left = floorDiv(bbox.xMin);
  box.bottom = floorDiv(bbox.yMin);
  box.right = ceilDiv(bbox.xMax);
  box.top = ceilDiv(bbox.yMax);
  return box;
}

void fillMetrics(GdiGlyphMetrics& metrics, const PixelBox& box, const FT_Vector& advance) {
  metrics.gmBlackBoxX = static_cast<uint32_t>(box.right - box.left);
  metrics.gmBlackBoxY = static_cast<uint32_t>(box.top - box.bottom);
  metrics.gmptGlyphOrigin.x = static_cast<int32_t>(box.left);
  metrics.gmptGlyphOrigin.y = static_cast<int32_t>(box.top);
  metrics.gmCellIncX = clampToShort(advance.x / 64.0);
  metrics.gmCellIncY = clampToShort(advance.y / 64.0);
}

GdiPointFx pointFx(const FT_Vector& p) {
  // 26.6 to 16.16.
  return GdiPointFx{fixedFrom16_16(int64_t(p.x) * 1024), fixedFrom16_16(int64_t(p.y) * 1024)};
}

GdiPointFx midpointFx(const FT_Vector& a, const FT_Vector& b) {
  return GdiPointFx{fixedFrom16_16((int64_t(a.x) + b.x) * 512),
                    fixedFrom16_16((int64_t(a.y) + b.y) * 512)};
}

// One contour in TrueType's own form: runs of on-curve points become line records, a run of
// control points with the on-curve point that ends it becomes one spline record whose implied
// on-curve points stay implied. The contour is closed by its start point only where a spline
// ends on it; after a line the closing segment is implicit.
GdiPolygon nativeContour(const FT_Outline& outline, int first, int last) {
  const int n = last - first + 1;
  auto isOn = [&](int i) { return FT_CURVE_TAG(outline.tags[i]) == FT_CURVE_TAG_ON; };

  GdiPolygon polygon;
  // The points after the start, once round; -1 stands for the start itself, which ends the walk.
  std::vector<int> walk;
  walk.reserve(n + 1);
  int start = first;
  while (start <= last && !isOn(start)) ++start;
  if (start <= last) {
    polygon.start = pointFx(outline.points[start]);
    for (int j = 1; j < n; ++j) walk.push_back(first + (start - first + j) % n);
  } else {
    // Only control points: the start is the on-curve point implied between the last and first.
    polygon.start = midpointFx(outline.points[last], outline.points[first]);
    for (int j = first; j <= last; ++j) walk.push_back(j);
  }
  walk.push_back(-1);

  auto onAt = [&](size_t k) { return walk[k] < 0 || isOn(walk[k]); };
  auto pointAt = [&](size_t k) {
    return walk[k] < 0 ? polygon.start : pointFx(outline.points[walk[k]]);
  };
  const size_t closing = walk.size() - 1;
  size_t k = 0;
  while (k < closing) {
    GdiCurve curve;
    if (onAt(k)) {
      curve.type = GDI_PRIM_LINE;
      while (k < closing && onAt(k)) curve.points.push_back(pointAt(k++));
    } else {
      curve.type = GDI_PRIM_QSPLINE;
      while (!onAt(k)) {
        if (FT_CURVE_TAG(outline.tags[walk[k]]) == FT_CURVE_TAG_CUBIC) curve.type = GDI_PRIM_CSPLINE;
        curve.points.push_back(pointAt(k++));
      }
      // The on-curve point that ends the run (the start when the run closes the contour).
      curve.points.push_back(pointAt(k++));
    }
    polygon.curves.push_back(std::move(curve));
  }
  return polygon;
}

bool faceMetrics(const FontFace& font, GdiOutlineTextMetrics& metrics) {
  const double s = font.pixelsPerUnit;
  GdiTextMetrics& tm = metrics.otmTextMetrics;
  tm.tmAscent = roundToInt(font.winAscent * s);
  tm.tmDescent = roundToInt(font.winDescent * s);
  tm.tmHeight = tm.tmAscent + tm.tmDescent;
  tm.tmAveCharWidth = roundToInt(font.averageWidth * s);
  tm.tmMaxCharWidth = roundToInt(font.face->max_advance_width * s);
  metrics.otmEMSquare = font.face->units_per_EM;
  metrics.otmAscent = roundToInt(font.typoAscent * s);
  metrics.otmDescent = roundToInt(font.typoDescent * s);
  metrics.otmLineGap = roundToInt(font.typoLineGap * s);
  return true;
}

}  // namespace

GdiDeviceContext::GdiDeviceContext() : m_state(std::make_unique<State>()) {}

GdiDeviceContext::~GdiDeviceContext() = default;

void GdiDeviceContext::enumFontFamilies(
    const std::function<int(const KString& faceName, int fontType)>& proc) {
  FcConfig* config = m_state->library->config();
  if (!config || !proc) return;
  FcPattern* all = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_OUTLINE, FC_FONTFORMAT, nullptr);
  FcFontSet* fonts = FcFontList(config, all, objects);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(all);
  if (!fonts) return;

  // Each family once, where fontconfig first lists one of its fonts.
  std::vector<std::pair<std::string, int>> families;
  for (int i = 0; i < fonts->nfont; ++i) {
    FcPattern* font = fonts->fonts[i];
    FcChar8* family = nullptr;
    if (FcPatternGetString(font, FC_FAMILY, 0, &family) != FcResultMatch || !family) continue;
    FcBool outline = FcFalse;
    FcPatternGetBool(font, FC_OUTLINE, 0, &outline);
    FcChar8* format = nullptr;
    FcPatternGetString(font, FC_FONTFORMAT, 0, &format);
    const bool trueType =
        outline && format && std::string(reinterpret_cast<const char*>(format)) == "TrueType";
    const std::string name(reinterpret_cast<const char*>(family));
    auto it = std::find_if(families.begin(), families.end(),
                           [&](const auto& f) { return f.first == name; });
    if (it == families.end()) it = families.insert(families.end(), {name, 0});
    if (trueType) it->second |= GDI_TRUETYPE_FONTTYPE;
  }
  FcFontSetDestroy(fonts);

  for (const auto& [name, type] : families) {
    if (proc(KString::fromUtf8(name.c_str()), type) == 0) break;
  }
}

GdiFont* GdiDeviceContext::createFont(int32_t height, bool bold, bool italic,
                                      const KString& faceName) {
  MatchedFile matched;
  if (!matchFont(m_state->library->config(), faceName, bold, italic, matched)) return nullptr;
  auto font = std::make_shared<FontFace>();
  font->library = m_state->library;
  font->embolden = bold && matched.weight < FC_WEIGHT_DEMIBOLD;
  font->oblique = italic && matched.slant == FC_SLANT_ROMAN;
  FT_Open_Args args{};
  args.flags = FT_OPEN_PATHNAME;
  args.pathname = matched.file.data();
  auto opened = openFace(std::move(font), args, matched.index, height);
  return opened ? new GdiFont{std::move(opened), height} : nullptr;
}

GdiFont* GdiDeviceContext::createFontFromData(const uint8_t* data, size_t size, int32_t height,
                                              bool bold, bool italic) {
  if (!data || size == 0 || size > size_t(std::numeric_limits<FT_Long>::max())) return nullptr;
  auto font = std::make_shared<FontFace>();
  font->library = m_state->library;
  font->data.assign(data, data + size);
  font->embolden = bold;
  font->oblique = italic;
  FT_Open_Args args{};
  args.flags = FT_OPEN_MEMORY;
  args.memory_base = font->data.data();
  args.memory_size = static_cast<FT_Long>(font->data.size());
  auto opened = openFace(std::move(font), args, 0, height);
  return opened ? new GdiFont{std::move(opened), height} : nullptr;
}

void GdiDeviceContext::selectObject(GdiFont* font) {
  m_state->selected = font ? font->face : nullptr;
}

bool GdiDeviceContext::getTextMetrics(GdiTextMetrics& metrics) const {
  GdiOutlineTextMetrics all;
  if (!getOutlineTextMetrics(all)) return false;
  metrics = all.otmTextMetrics;
  return true;
}

bool GdiDeviceContext::getOutlineTextMetrics(GdiOutlineTextMetrics& metrics) const {
  return m_state->selected && faceMetrics(*m_state->selected, metrics);
}

uint32_t GdiDeviceContext::getGlyphOutline(char16_t code, GdiGlyphMetrics& metrics,
                                           const GdiMat2& transform,
                                           std::vector<GdiPolygon>* outline) const {
  const FontFace* font = m_state->selected.get();
  // Outlines are the font's design at the requested size: no grid fitting.
  if (!font || !loadOutline(*font, code, FT_LOAD_NO_HINTING, transform)) return GDI_ERROR;
  const FT_GlyphSlot slot = font->face->glyph;
  FT_Outline& ft = slot->outline;
  fillMetrics(metrics, pixelBox(ft), slot->advance);

  uint32_t contours = 0;
  if (outline) outline->clear();
  int first = 0;
  for (int c = 0; c < ft.n_contours; ++c) {
    const int last = ft.contours[c];
    ++contours;
    if (outline) {
      if (last > first) {
        outline->push_back(nativeContour(ft, first, last));
      } else {
        // A lone point (a hinting anchor) draws nothing but is still a contour: its start alone.
        GdiPolygon point;
        point.start = pointFx(ft.points[first]);
        outline->push_back(point);
      }
    }
    first = last + 1;
  }
  return contours;
}

uint32_t GdiDeviceContext::getGlyphBitmap(char16_t code, GdiGlyphMetrics& metrics,
                                          const GdiMat2& transform,
                                          std::vector<uint8_t>* bits) const {
  const FontFace* font = m_state->selected.get();
  if (!font || !loadOutline(*font, code, FT_LOAD_TARGET_MONO, transform)) return GDI_ERROR;
  const FT_GlyphSlot slot = font->face->glyph;
  FT_Outline& ft = slot->outline;
  const PixelBox box = pixelBox(ft);
  fillMetrics(metrics, box, slot->advance);

  const auto width = static_cast<uint64_t>(box.right - box.left);
  const auto rows = static_cast<uint64_t>(box.top - box.bottom);
  const uint64_t stride = ((width + 31) >> 3) & ~uint64_t(3);
  const uint64_t size = stride * rows;
  if (size == 0) {
    if (bits) bits->clear();
    return 0;
  }
  if (!bits) return size > GDI_ERROR - 1 ? GDI_ERROR : static_cast<uint32_t>(size);
  if (size > MAX_BITMAP_BYTES) return GDI_ERROR;

  bits->assign(size, 0);
  FT_Outline_Translate(&ft, -box.left * 64, -box.bottom * 64);
  FT_Bitmap target{};
  target.rows = static_cast<unsigned int>(rows);
  target.width = static_cast<unsigned int>(width);
  target.pitch = static_cast<int>(stride);  // positive: the first row in memory is the top one
  target.buffer = bits->data();
  target.num_grays = 2;
  target.pixel_mode = FT_PIXEL_MODE_MONO;
  if (FT_Outline_Get_Bitmap(font->library->freeType(), &ft, &target) != 0) {
    bits->clear();
    return GDI_ERROR;
  }
  return static_cast<uint32_t>(size);
}
