#pragma once

#include "core/QsArray.h"
#include "kernel/KString.h"

class FGCharacter2D;

// A text laid out on one line: one outline per character, each a copy moved along x to its pen
// position. The text owns its outlines; the caller of FGFontManager::getText owns the text.
class FGText2D {
public:
  explicit FGText2D(const KString& text);
  FGText2D(const FGText2D&) = delete;
  FGText2D& operator=(const FGText2D&) = delete;
  virtual ~FGText2D();

  const KString& getText() const { return m_text; }
  int getSize() const { return m_characters.size(); }
  // Null for an index out of range.
  FGCharacter2D* getCharacter(int i) const;

private:
  friend class FGFontManager;

  KString m_text;
  QsArray<FGCharacter2D*> m_characters;
};
