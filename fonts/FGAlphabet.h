#pragma once

#include <memory>
#include <vector>

class FGCharacter2D;
class FGCharacterBitmap2D;

// The glyphs kept for one font: outlines and bitmaps in two flat tables indexed by the 16-bit
// character code, so that a kept glyph is found in constant time. Codes 0 to 0xFFFE have a slot;
// 0xFFFF (not a character) has none. The table owns what it holds.
class FGAlphabet {
public:
  static constexpr int NUMBER_OF_SLOTS = 0xFFFF;

  FGAlphabet();
  FGAlphabet(const FGAlphabet&) = delete;
  FGAlphabet& operator=(const FGAlphabet&) = delete;
  virtual ~FGAlphabet();

  // Deletes every kept outline and bitmap.
  void clear();
  // False, storing nothing, for a null record, the code 0xFFFF or a code already kept;
  // otherwise the table takes the record.
  bool addCharacter(FGCharacter2D* c);
  bool addCharacterBitmap(FGCharacterBitmap2D* b);
  // The kept record or null.
  const FGCharacter2D* getCharacter(const char16_t& c) const;
  const FGCharacterBitmap2D* getCharacterBitmap(const char16_t& c) const;

private:
  std::vector<std::unique_ptr<FGCharacter2D>> m_characters;
  std::vector<std::unique_ptr<FGCharacterBitmap2D>> m_bitmaps;
};
