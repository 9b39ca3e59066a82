/*
 * Resolves font requests to fonts owned by the families and serves glyphs for the font so
 * selected. A glyph request first selects a font, then looks in that font's table, and only on a
 * miss has the derived class fill a new record. The current font and size are shared state, so a
 * call that names a font changes what later calls with a null font use.
 */
#include "fonts/FGFontManager.h"

#include "fonts/FGAlphabet.h"
#include "fonts/FGCharacter2D.h"
#include "fonts/FGCharacterBitmap2D.h"
#include "fonts/FGFont.h"
#include "fonts/FGFontFamily.h"
#include "fonts/FGText2D.h"

FGFontManager::FGFontManager(bool keepGlyphs) : m_keepGlyphs(keepGlyphs) {}

FGFontManager::~FGFontManager() {
  for (FGFontFamily* family : m_fontFamilies) delete family;
}

void FGFontManager::clear() {
  // Pointers to kept glyphs handed out earlier are invalid afterwards; the loose glyphs are left
  // alone.
  for (FGFontFamily* family : m_fontFamilies) family->clear();
}

const FGFontFamily* FGFontManager::getFontFamily(int i) const {
  return i >= 0 && i < m_fontFamilies.size() ? m_fontFamilies[i] : nullptr;
}

const FGFontFamily* FGFontManager::getFontFamily(const KString& name) const {
  return findFontFamily(name);
}

FGFontFamily* FGFontManager::findFontFamily(const KString& name) const {
  for (FGFontFamily* family : m_fontFamilies) {
    if (family->getFontFamilyName().cmp(name) == 0) return family;
  }
  return nullptr;
}

// Does not check for an existing family of that name; a second one would be hidden from lookups by
// name, so search first.
FGFontFamily* FGFontManager::addFontFamily(const KString& name) {
  auto* family = new FGFontFamily(name);
  m_fontFamilies.push_back(family);
  return family;
}

void FGFontManager::addFont(FGFontFamily& family, FGFont* font) { family.m_fonts.push_back(font); }

bool FGFontManager::switchToFont(FGFont* font, int size) {
  if (!font) return false;
  if (m_currentFont && *m_currentFont == *font && size == m_currentFontSize) return true;
  FGFontFamily* family = findFontFamily(font->getFontName());
  if (!family) return false;
  auto* match = const_cast<FGFont*>(family->getFontByStyle(font->getStyle()));
  if (!match) return false;
  m_currentFontSize = size;
  // The family's own font is retained, not the request, which need not outlive this call.
  m_currentFont = match;
  return true;
}

bool FGFontManager::selectForGlyph(FGFont* font) {
  // Through the virtual slot, so that the platform font is made and selected.
  if (font) return switchToFont(font, m_currentFontSize);
  return m_currentFont != nullptr;
}

namespace {

// Keeps a new glyph in the current font's table when glyphs are kept and its code has a slot;
// otherwise the manager holds it as the loose glyph of its kind until the next one.
template <class Record, class Add>
const Record* keepOrHold(std::unique_ptr<Record> glyph, bool keepGlyphs, FGAlphabet*& alphabet,
                         Add add, std::unique_ptr<Record>& loose) {
  if (keepGlyphs) {
    if (!alphabet) alphabet = new FGAlphabet;
    // On refusal the unique_ptr still owns the glyph, which then goes to the loose slot.
    if ((alphabet->*add)(glyph.get())) return glyph.release();
  }
  // The new record is made before the old one goes, so two loose records never share an address.
  loose = std::move(glyph);
  return loose.get();
}

}  // namespace

const FGCharacter2D* FGFontManager::getCharacter(const char16_t& code, FGFont* font) {
  if (!selectForGlyph(font)) return nullptr;
  if (const FGCharacter2D* kept = m_currentFont->getCharacter(code)) return kept;
  auto glyph = std::make_unique<FGCharacter2D>(code);
  buildOutlinePoints(glyph.get());
  // The table pointer goes by reference, so a table made there stays with the font.
  return keepOrHold(std::move(glyph), m_keepGlyphs, m_currentFont->m_alphabet,
                    &FGAlphabet::addCharacter, m_looseCharacter);
}

const FGCharacterBitmap2D* FGFontManager::getCharacterBitmap(const char16_t& code, FGFont* font) {
  if (!selectForGlyph(font)) return nullptr;
  if (const FGCharacterBitmap2D* kept = m_currentFont->getCharacterBitmap(code)) return kept;
  auto glyph = std::make_unique<FGCharacterBitmap2D>(code);
  buildBitmap(glyph.get());
  return keepOrHold(std::move(glyph), m_keepGlyphs, m_currentFont->m_alphabet,
                    &FGAlphabet::addCharacterBitmap, m_looseBitmap);
}

FGText2D* FGFontManager::getText(const KString& text, FGFont* font) {
  // Selecting once here lets the loop pass null and use the current font.
  if (!selectForGlyph(font)) return nullptr;
  auto* laidOut = new FGText2D(text);
  float penX = 0.0f;
  for (int i = 0; i < text.length(); ++i) {
    const FGCharacter2D* glyph = getCharacter(text.getChar(i), nullptr);
    if (!glyph) break;
    // A copy, because moving the kept glyph would shift it for later requests, and a loose one is
    // replaced by the next.
    auto* placed = new FGCharacter2D(*glyph);
    placed->translateX(penX);
    laidOut->m_characters.push_back(placed);
    // From pen 0, a width of 0.5 and a spacing of 0.125 put the next character at 0.625.
    penX += glyph->getWidth() + glyph->getSpaceNextCharacter();
  }
  return laidOut;
}
