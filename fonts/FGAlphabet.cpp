/*
 * Keeps glyph outlines and bitmaps in two tables indexed by character code, with the same two
 * template helpers adding to and searching both.
 */
#include "fonts/FGAlphabet.h"

#include "fonts/FGCharacter2D.h"
#include "fonts/FGCharacterBitmap2D.h"

namespace {

template <class Record>
bool addToTable(std::vector<std::unique_ptr<Record>>& table, Record* record) {
  if (!record) return false;
  const char16_t code = record->getValue();
  // Code 0xFFFF equals the table size and fails the bound check. After any refusal the caller
  // still owns the record.
  if (code >= table.size() || table[code]) return false;
  table[code].reset(record);
  return true;
}

template <class Record>
const Record* findInTable(const std::vector<std::unique_ptr<Record>>& table, char16_t code) {
  return code < table.size() ? table[code].get() : nullptr;
}

}  // namespace

FGAlphabet::FGAlphabet() : m_characters(NUMBER_OF_SLOTS), m_bitmaps(NUMBER_OF_SLOTS) {}

FGAlphabet::~FGAlphabet() { clear(); }

void FGAlphabet::clear() {
  // Empties the slots but keeps the table size, so characters can be added again afterwards.
  for (auto& c : m_characters) c.reset();
  for (auto& b : m_bitmaps) b.reset();
}

bool FGAlphabet::addCharacter(FGCharacter2D* c) { return addToTable(m_characters, c); }

bool FGAlphabet::addCharacterBitmap(FGCharacterBitmap2D* b) { return addToTable(m_bitmaps, b); }

const FGCharacter2D* FGAlphabet::getCharacter(const char16_t& c) const {
  return findInTable(m_characters, c);
}

const FGCharacterBitmap2D* FGAlphabet::getCharacterBitmap(const char16_t& c) const {
  return findInTable(m_bitmaps, c);
}
