#pragma once

#include <string>

struct KStringBuffer;
template <class T>
class QsArray;

// The kernel's string of 16-bit characters (UTF-16 code units). Copies share one
// reference-counted buffer until one of them is modified; every modification first makes the
// buffer private, so it never changes another string. Lengths and positions are character
// counts; a C-string argument with length -1 means "up to its terminator", and a null C string
// counts as empty. Searches compare code units exactly; a search that finds nothing gives -1.
//
// Text from the platform's 32-bit wchar_t and from UTF-8 is converted exactly, characters
// beyond U+FFFF becoming surrogate pairs; the 8-bit constructor and fromAscii take one byte
// per character (Latin-1).
class KString {
public:
  static const KString KEMPTY_STRING;

  KString();
  // Shares the other string's buffer.
  KString(const KString& other);
  KString(const char16_t* text, int length = -1);
  KString(const char* text);
  KString(const wchar_t* text, int length = -1);
  ~KString();

  // Assignment copies the characters into this string's own buffer; it does not share.
  KString& operator=(const KString& other);
  KString& operator=(const char16_t* text);
  KString& operator=(const char* text);
  KString& operator=(const wchar_t* text);

  // Shares the other string's buffer.
  void copy(const KString& other);
  void copy(const char16_t* text);
  void copy(const char16_t* text, int length);
  void copy(const char* text);
  void fromAscii(const char* text);

  // Conversions to and from the platform's wide text and UTF-8. Ill-formed input (an invalid
  // UTF-8 sequence, a wide value beyond U+10FFFF) becomes U+FFFD; an unpaired surrogate keeps
  // its value in wide text and becomes U+FFFD in UTF-8.
  static KString fromUtf8(const char* text, int length = -1);
  std::string toUtf8() const;
  std::wstring toWide() const;

  void swap(KString& other);
  void clear();
  int length() const;
  int size() const { return length(); }
  bool isEmpty() const { return length() == 0; }
  // Keeps the first min(length, n) characters and fills the rest up to n with fill.
  void setLength(int n, char16_t fill);
  void setLength(int n) { setLength(n, u' '); }
  void resize(int n) { setLength(n, u' '); }
  void resize(int n, char16_t fill) { setLength(n, fill); }
  // Makes room for n characters without changing the text.
  void reserve(int n);
  void setSpace(int n) { reserve(n); }
  // Keeps the first n characters when n is not above the length.
  KString& truncate(int n);

  // The null-terminated characters, never null. The non-const forms make the buffer private
  // first; their pointer stays valid until the next modification.
  const char16_t* data() const;
  const char16_t* c_str() const { return data(); }
  operator const char16_t*() const { return data(); }
  char16_t* data();
  char16_t* c_str() { return data(); }
  operator char16_t*() { return data(); }
  // Index length gives the terminator; no range check.
  char16_t getChar(int i) const { return data()[i]; }
  char16_t operator[](int i) const { return data()[i]; }
  char16_t& getChar(int i) { return data()[i]; }
  char16_t& operator[](int i) { return data()[i]; }
  // Stores c at i, 0 <= i < length; other indices are ignored.
  void setChar(int i, char16_t c);
  // One byte per character, a character above 255 giving '_'; kept with the buffer until it is
  // modified, so strings that share a buffer share it.
  const char* toAsciiPatch() const;

  // Null s: 0 when this string is empty, else 1. Otherwise -1, 0 or 1 by unsigned comparison
  // of the characters.
  int cmp(const char16_t* s) const;
  int cmp(const KString& s) const { return cmp(s.data()); }
  // As cmp, both characters lowered first.
  int cmpNoCase(const char16_t* s) const;
  int cmpNoCase(const KString& s) const { return cmpNoCase(s.data()); }
  bool operator==(const KString& s) const { return cmp(s) == 0; }
  bool operator!=(const KString& s) const { return cmp(s) != 0; }
  bool operator<(const KString& s) const { return cmp(s) < 0; }
  bool operator<=(const KString& s) const { return cmp(s) <= 0; }
  bool operator>(const KString& s) const { return cmp(s) > 0; }
  bool operator>=(const KString& s) const { return cmp(s) >= 0; }
  bool operator==(const char16_t* s) const { return cmp(s) == 0; }
  bool operator!=(const char16_t* s) const { return cmp(s) != 0; }
  bool operator<(const char16_t* s) const { return cmp(s) < 0; }
  bool operator<=(const char16_t* s) const { return cmp(s) <= 0; }
  bool operator>(const char16_t* s) const { return cmp(s) > 0; }
  bool operator>=(const char16_t* s) const { return cmp(s) >= 0; }

  // First position at or after start where p occurs; -1 for a null or empty p.
  int findNext(const char16_t* p, int len, int start) const;
  int findNext(const char16_t* p, int start = 0) const { return findNext(p, -1, start); }
  int findNext(const KString& p, int start = 0) const;
  int findFirst(const char16_t* p, int len) const { return findNext(p, len, 0); }
  int findFirst(const char16_t* p) const { return findNext(p, -1, 0); }
  int findFirst(const KString& p) const { return findNext(p, 0); }
  // Last position at or before start where p occurs; -1 for a null or empty p.
  int findPrev(const char16_t* p, int len, int start) const;
  int findPrev(const char16_t* p, int start) const { return findPrev(p, -1, start); }
  int findPrev(const KString& p, int start) const;
  int findLast(const char16_t* p, int len) const { return findPrev(p, len, length()); }
  int findLast(const char16_t* p) const { return findPrev(p, -1, length()); }
  int findLast(const KString& p) const { return findPrev(p, length()); }
  // Number of non-overlapping occurrences, scanning from the left.
  int findAll(const char16_t* p, int len) const;
  int findAll(const char16_t* p) const { return findAll(p, -1); }
  int findAll(const KString& p) const;
  // The same, positions receiving where each occurrence starts (emptied first).
  int findAll(const char16_t* p, int len, QsArray<int>& positions) const;
  int findAll(const char16_t* p, QsArray<int>& positions) const {
    return findAll(p, -1, positions);
  }
  int findAll(const KString& p, QsArray<int>& positions) const;
  bool contains(const KString& s) const { return findNext(s) != -1; }
  int freq(char16_t c) const;
  // True when the text starts with p (always for an empty p, never for a null one); rest then
  // receives the characters after it.
  bool startWith(const char16_t* p, int len, KString* rest = nullptr) const;
  bool startWith(const char16_t* p, KString* rest = nullptr) const {
    return startWith(p, -1, rest);
  }
  bool startWith(const KString& p, KString* rest = nullptr) const;
  // True when the text ends with p; rest then receives the characters before it.
  bool endWith(const char16_t* p, int len, KString* rest = nullptr) const;
  bool endWith(const char16_t* p, KString* rest = nullptr) const { return endWith(p, -1, rest); }
  bool endWith(const KString& p, KString* rest = nullptr) const;

  // Characters from index from up to, not including, to (indices clamped to the text).
  KString subString(int from, int to) const;
  KString mid(int i) const { return subString(i, length()); }
  KString mid(int i, int n) const { return subString(i, i + n); }
  KString left(int n) const { return subString(0, n); }
  KString right(int n) const { return subString(length() - n, length()); }
  // The text before the first (last) occurrence of p; the whole text when p does not occur.
  KString beforeFirst(const char16_t* p, int len) const;
  KString beforeFirst(const char16_t* p) const { return beforeFirst(p, -1); }
  KString beforeFirst(const KString& p) const;
  KString beforeLast(const char16_t* p, int len) const;
  KString beforeLast(const char16_t* p) const { return beforeLast(p, -1); }
  KString beforeLast(const KString& p) const;
  // The text after the first (last) occurrence of p; empty when p does not occur.
  KString afterFirst(const char16_t* p, int len) const;
  KString afterFirst(const char16_t* p) const { return afterFirst(p, -1); }
  KString afterFirst(const KString& p) const;
  KString afterLast(const char16_t* p, int len) const;
  KString afterLast(const char16_t* p) const { return afterLast(p, -1); }
  KString afterLast(const KString& p) const;

  // Replace the first (last) occurrence and return its position, -1 when there is none.
  int replaceFirst(const char16_t* p, int plen, const char16_t* r, int rlen);
  int replaceFirst(const KString& p, const KString& r);
  int replaceFirst(const KString& p, const char16_t* r);
  int replaceFirst(const KString& p, const char16_t* r, int rlen);
  int replaceFirst(const char16_t* p, const KString& r);
  int replaceFirst(const char16_t* p, int plen, const KString& r);
  int replaceFirst(const char16_t* p, const char16_t* r);
  int replaceLast(const char16_t* p, int plen, const char16_t* r, int rlen);
  int replaceLast(const KString& p, const KString& r);
  int replaceLast(const KString& p, const char16_t* r);
  int replaceLast(const KString& p, const char16_t* r, int rlen);
  int replaceLast(const char16_t* p, const KString& r);
  int replaceLast(const char16_t* p, int plen, const KString& r);
  int replaceLast(const char16_t* p, const char16_t* r);
  // Replaces every non-overlapping occurrence, left to right; returns their number.
  int replaceAll(const char16_t* p, int plen, const char16_t* r, int rlen);
  int replaceAll(const KString& p, const KString& r);
  int replaceAll(const KString& p, const char16_t* r);
  int replaceAll(const KString& p, const char16_t* r, int rlen);
  int replaceAll(const char16_t* p, const KString& r);
  int replaceAll(const char16_t* p, int plen, const KString& r);
  int replaceAll(const char16_t* p, const char16_t* r);

  KString& append(const char16_t* text, int length);
  KString& append(const char16_t* text) { return append(text, -1); }
  KString& append(const KString& text);
  KString& operator+=(const KString& text) { return append(text); }
  KString& operator+=(const char16_t* text) { return append(text, -1); }
  KString& prepend(const char16_t* text, int length);
  KString& prepend(const char16_t* text) { return prepend(text, -1); }
  KString& prepend(const KString& text);
  // A new string a followed by b.
  static KString add(const char16_t* a, int alen, const char16_t* b, int blen);
  static KString add(const KString& a, const KString& b);
  static KString add(const KString& a, const char16_t* b);
  static KString add(const KString& a, const char16_t* b, int blen);
  static KString add(const char16_t* a, const KString& b);
  static KString add(const char16_t* a, int alen, const KString& b);
  static KString add(const char16_t* a, const char16_t* b);

  // True for an optional sign followed by decimal digits only (a lone sign included).
  bool isNumber() const;
  // Recognisers that always answer false, and edits that leave the text unchanged.
  bool isAscii() const;
  bool isWord() const;
  bool isInt(int& value) const;
  bool isFloat(double& value) const;
  void erase(int from, int count);
  void toUpper();
  void toLower();
  // The text becomes the decimal form of the number ("-12").
  void setInt(int value);
  // The text becomes the shortest decimal form that reads back as the same double ("0.1",
  // "1e+20"), with a point as separator in every locale.
  void setFloat(double value);

private:
  // Holds the buffer without taking a count: for the constant-initialised empty string, whose
  // count the shared empty buffer carries from the start.
  constexpr KString(KStringBuffer* buffer, bool) : m_buffer(buffer) {}

  void install(KStringBuffer* buffer);
  void assign(const char16_t* text, int length);
  // Replaces count characters at pos by the given text, in place when the buffer is private and
  // large enough, else in a new buffer of exactly the needed capacity.
  void splice(int pos, int count, const char16_t* text, int length);
  int replaceAllImpl(const char16_t* p, int plen, const char16_t* r, int rlen);

  KStringBuffer* m_buffer;
};

KString operator+(const KString& a, const KString& b);
KString operator+(const KString& a, const char16_t* b);
KString operator+(const char16_t* a, const KString& b);
