/*
 * A reference-counted string of UTF-16 units that copies on write. The object is a single pointer
 * to a block with the counts and the characters, which the copy constructor and copy() share.
 * assign and splice do the editing: they write in place when the block is held once and has room,
 * and otherwise fill a new block and pass it to install. findNext and findPrev give positions in
 * units, or -1. The overloads lead to versions taking a pointer and a length, where lengthOf reads
 * a negative length as "up to the terminator" and null as empty text.
 */
#include "kernel/KString.h"

#include "kernel/KStringServer.h"

#include "core/QsArray.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <new>

// One block from the C heap: this header, then capacity + 1 characters.
struct KStringBuffer {
  // It belongs to the buffer, so strings that share the buffer share the cache, and whoever
  // changes the characters in place must drop it.
  char* m_narrow;      // cache behind toAsciiPatch, null until asked for
  int32_t m_refCount;  // strings holding the buffer
  int32_t m_length;    // characters before the terminator
  // m_length does not exceed this, and the unit at m_length is 0.
  int32_t m_capacity;  // characters that fit, terminator not counted

  // The characters start directly behind the header, in the same allocation.
  char16_t* chars() { return reinterpret_cast<char16_t*>(this + 1); }
};

namespace {

// The buffer of every empty string. It holds one count for itself, so it is never freed, and
// one for KEMPTY_STRING; both are constant-initialised, so that static initialisers of any
// library can use them in any order.
struct EmptyBuffer {
  // The order of the two members matters: chars() steps over the header and has to land on the
  // terminator.
  KStringBuffer header;
  char16_t terminator[4];
};
constinit EmptyBuffer s_emptyBuffer = {{nullptr, 2, 0, 0}, {0, 0, 0, 0}};

KStringBuffer* emptyBuffer() { return &s_emptyBuffer.header; }

KStringBuffer* retain(KStringBuffer* buffer) {
  ++buffer->m_refCount;
  return buffer;
}

void dropNarrow(KStringBuffer* buffer) {
  std::free(buffer->m_narrow);
  buffer->m_narrow = nullptr;
}

void release(KStringBuffer* buffer) {
  // The static block did not come from malloc, so it must not reach free whatever its count says.
  if (--buffer->m_refCount == 0 && buffer != emptyBuffer()) {
    std::free(buffer->m_narrow);
    std::free(buffer);
  }
}

// A new buffer held once, empty, with room for capacity characters.
KStringBuffer* allocate(int capacity) {
  // The extra unit is for the terminator: a capacity of 5 takes the header plus 6 units, or 12
  // bytes.
  const size_t bytes = sizeof(KStringBuffer) + (static_cast<size_t>(capacity) + 1) * sizeof(char16_t);
  auto* buffer = static_cast<KStringBuffer*>(std::malloc(bytes));
  if (!buffer) throw std::bad_alloc();
  buffer->m_narrow = nullptr;
  buffer->m_refCount = 1;
  buffer->m_length = 0;
  buffer->m_capacity = capacity;
  buffer->chars()[0] = 0;
  return buffer;
}

// Needs length <= m_capacity and a buffer that no other string holds, since it writes the
// terminator.
void setLengthOf(KStringBuffer* buffer, int length) {
  buffer->m_length = length;
  buffer->chars()[length] = 0;
}

int lengthOf(const char16_t* text, int length) {
  // Null is tested first, so a null text is empty even if a length comes with it.
  if (!text) return 0;
  return length < 0 ? KStringServer::length(text) : length;
}

// Compares exactly n units, so zeros inside the text do not end it, and n = 0 counts as equal.
bool sameUnits(const char16_t* a, const char16_t* b, int n) {
  return std::char_traits<char16_t>::compare(a, b, static_cast<size_t>(n)) == 0;
}

constexpr char32_t kReplacement = 0xFFFD;

bool isHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

void appendUtf16(std::u16string& out, char32_t c) {
  if (c > 0x10FFFF) c = kReplacement;
  if (c < 0x10000) {
    out.push_back(static_cast<char16_t>(c));
  } else {
    // Splits the 20 bits above 0x10000 into two halves of ten: U+1F600 leaves 0xF600, which gives
    // D83D and DE00.
    c -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
  }
}

// Reads one code point from UTF-16 text of length n at i; an unpaired surrogate is returned
// as itself.
char32_t readUtf16(const char16_t* text, int n, int& i) {
  const char32_t c = text[i++];
  // The bound is tested before the next unit is read, so a high surrogate at the end of the text
  // counts as unpaired. D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
  if (isHighSurrogate(c) && i < n && isLowSurrogate(text[i])) {
    const char32_t low = text[i++];
    return 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
  }
  return c;
}

// The first byte tells the length and each later one carries six bits: U+20AC becomes E2 82 AC.
// Surrogates would be encoded as they are, so toUtf8 replaces them before calling.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Reads one code point from UTF-8 text of length n at i. An ill-formed sequence gives U+FFFD
// and consumes its longest well-formed prefix (at least one byte), as Unicode recommends.
char32_t readUtf8(const unsigned char* text, int n, int& i) {
  const unsigned char lead = text[i++];
  if (lead < 0x80) return lead;
  int extra;
  char32_t c;
  unsigned char low = 0x80, high = 0xBF;  // range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1;
    c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2;
    c = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3;
    c = lead & 0x07;
    if (lead == 0xF0) low = 0x90;   // no overlong forms
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    // Bytes 80 to C1 and F5 to FF cannot start a sequence, so just this one byte is consumed.
    return kReplacement;
  }
  // i moves past accepted bytes only, so an offending byte is read again as the start of the next
  // code point: E2 82 41 gives U+FFFD and then the letter A.
  for (int k = 0; k < extra; ++k) {
    if (i >= n) return kReplacement;
    const unsigned char byte = text[i];
    const unsigned char lo = k == 0 ? low : 0x80;
    const unsigned char hi = k == 0 ? high : 0xBF;
    if (byte < lo || byte > hi) return kReplacement;
    // For E2 82 AC, c goes from 2 to 0x82 to 0x20AC.
    c = (c << 6) | (byte & 0x3F);
    ++i;
  }
  return c;
}

}  // namespace

constinit const KString KString::KEMPTY_STRING(&s_emptyBuffer.header, true);

KString::KString() : m_buffer(retain(emptyBuffer())) {}

KString::KString(const KString& other) : m_buffer(retain(other.m_buffer)) {}

// The string starts on the empty buffer because assign examines the block it finds and may release
// it.
KString::KString(const char16_t* text, int length) : m_buffer(retain(emptyBuffer())) {
  assign(text, length);
}

KString::KString(const char* text) : m_buffer(retain(emptyBuffer())) { fromAscii(text); }

KString::KString(const wchar_t* text, int length) : m_buffer(retain(emptyBuffer())) {
  if (!text) return;
  const int n = length < 0 ? static_cast<int>(std::wcslen(text)) : length;
  std::u16string units;
  units.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    // Where wchar_t has 32 bits, a character above U+FFFF becomes a surrogate pair; where it has
    // 16, the units pass through unchanged.
    const char32_t c = static_cast<char32_t>(text[i]);
    appendUtf16(units, c);
  }
  assign(units.data(), static_cast<int>(units.size()));
}

KString::~KString() { release(m_buffer); }

KString& KString::operator=(const KString& other) {
  // Copies the characters instead of sharing the block, unlike the copy constructor and copy(). An
  // unshared block with enough room is reused.
  if (this != &other) assign(other.data(), other.length());
  return *this;
}

KString& KString::operator=(const char16_t* text) {
  assign(text, -1);
  return *this;
}

KString& KString::operator=(const char* text) {
  fromAscii(text);
  return *this;
}

KString& KString::operator=(const wchar_t* text) {
  KString converted(text);
  assign(converted.data(), converted.length());
  return *this;
}

void KString::copy(const KString& other) {
  KStringBuffer* old = m_buffer;
  // Retained before the old block is released, so copying a string onto itself does not free the
  // block on the way.
  m_buffer = retain(other.m_buffer);
  release(old);
}

void KString::copy(const char16_t* text) { assign(text, -1); }

void KString::copy(const char16_t* text, int length) { assign(text, length); }

void KString::copy(const char* text) { fromAscii(text); }

void KString::fromAscii(const char* text) {
  const int n = KStringServer::length(text);
  if (n == 0) {
    clear();
    return;
  }
  // The text is converted apart because it may be this string's own toAsciiPatch result, which
  // assign frees.
  std::u16string units(static_cast<size_t>(n), u'\0');
  KStringServer::fromAscii(text, units.data());
  assign(units.data(), n);
}

KString KString::fromUtf8(const char* text, int length) {
  KString result;
  if (!text) return result;
  const int n = length < 0 ? static_cast<int>(std::strlen(text)) : length;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  std::u16string units;
  // There are never more units than bytes: four bytes make at most two units, and an ill-formed
  // sequence makes one for at least one byte.
  units.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n;) appendUtf16(units, readUtf8(bytes, n, i));
  result.assign(units.data(), static_cast<int>(units.size()));
  return result;
}

std::string KString::toUtf8() const {
  std::string out;
  const char16_t* text = data();
  const int n = length();
  out.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n;) {
    char32_t c = readUtf16(text, n, i);
    // UTF-8 has no form for a lone surrogate, so it is written as U+FFFD, the bytes EF BF BD.
    if (isHighSurrogate(c) || isLowSurrogate(c)) c = kReplacement;
    appendUtf8(out, c);
  }
  return out;
}

std::wstring KString::toWide() const {
  std::wstring out;
  const char16_t* text = data();
  const int n = length();
  out.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n;) out.push_back(static_cast<wchar_t>(readUtf16(text, n, i)));
  return out;
}

void KString::swap(KString& other) { std::swap(m_buffer, other.m_buffer); }

// Gives up the block together with any reserved room. Assigning empty text or cutting to length 0
// ends here too.
void KString::clear() { install(retain(emptyBuffer())); }

int KString::length() const { return m_buffer->m_length; }

// Takes over the count the caller already holds on buffer; it does not retain it again.
void KString::install(KStringBuffer* buffer) {
  KStringBuffer* old = m_buffer;
  m_buffer = buffer;
  release(old);
}

void KString::assign(const char16_t* text, int length) {
  const int n = lengthOf(text, length);
  if (n == 0) {
    clear();
    return;
  }
  // A count of 1 means no other string sees the write. It also protects the static empty buffer,
  // whose count is at least 2 whenever a string holds it.
  if (m_buffer->m_refCount == 1 && m_buffer->m_capacity >= n) {
    // The source may lie in this very buffer.
    std::memmove(m_buffer->chars(), text, static_cast<size_t>(n) * sizeof(char16_t));
    setLengthOf(m_buffer, n);
    dropNarrow(m_buffer);
    return;
  }
  KStringBuffer* buffer = allocate(n);
  // The old block lives until install, so text may still point into it during this copy.
  std::memcpy(buffer->chars(), text, static_cast<size_t>(n) * sizeof(char16_t));
  setLengthOf(buffer, n);
  install(buffer);
}

// Replaces count units at pos with length units of text. Callers must pass a resolved length and
// keep 0 <= pos and pos + count <= length(). For "abcdef" with pos 2, count 1 and "XY", the tail
// "def" moves from 3 to 4 and the result is "abXYdef", 6 - 1 + 2 = 7 units.
void KString::splice(int pos, int count, const char16_t* text, int length) {
  const int oldLength = this->length();
  const int newLength = oldLength - count + length;
  if (newLength == 0) {
    clear();
    return;
  }
  if (m_buffer->m_refCount == 1 && m_buffer->m_capacity >= newLength) {
    char16_t* chars = m_buffer->chars();
    // A source inside this buffer would be overwritten by the move of the tail.
    std::u16string saved;
    if (length > 0 && text >= chars && text <= chars + oldLength) {
      saved.assign(text, static_cast<size_t>(length));
      text = saved.data();
    }
    // The old and new places of the tail can overlap, hence memmove. The tail has to move before
    // the new text is written, or a longer text would overwrite its start.
    std::memmove(chars + pos + length, chars + pos + count,
                 static_cast<size_t>(oldLength - pos - count) * sizeof(char16_t));
    if (length > 0) std::memcpy(chars + pos, text, static_cast<size_t>(length) * sizeof(char16_t));
    setLengthOf(m_buffer, newLength);
    dropNarrow(m_buffer);
    return;
  }
  const char16_t* old = m_buffer->chars();
  // The new block has no spare room, so a series of appends copies the whole text each time unless
  // reserve was called first. A text inside the old block stays readable until install.
  KStringBuffer* buffer = allocate(newLength);
  char16_t* chars = buffer->chars();
  std::memcpy(chars, old, static_cast<size_t>(pos) * sizeof(char16_t));
  if (length > 0) std::memcpy(chars + pos, text, static_cast<size_t>(length) * sizeof(char16_t));
  std::memcpy(chars + pos + length, old + pos + count,
              static_cast<size_t>(oldLength - pos - count) * sizeof(char16_t));
  setLengthOf(buffer, newLength);
  install(buffer);
}

void KString::setLength(int n, char16_t fill) {
  if (n <= 0) {
    clear();
    return;
  }
  const int oldLength = length();
  if (n <= oldLength) {
    splice(n, oldLength - n, nullptr, 0);
    return;
  }
  // Only the missing units are built: growing "abc" to 5 with '.' appends "..".
  const std::u16string tail(static_cast<size_t>(n - oldLength), fill);
  splice(oldLength, 0, tail.data(), n - oldLength);
}

void KString::reserve(int n) {
  // Does not shrink the block, and leaves a large enough one shared. A later write to a shared
  // string still moves to a new block sized for its own text, without the reserve.
  if (m_buffer->m_capacity >= n) return;
  const int oldLength = length();
  KStringBuffer* buffer = allocate(n);
  std::memcpy(buffer->chars(), m_buffer->chars(), static_cast<size_t>(oldLength) * sizeof(char16_t));
  setLengthOf(buffer, oldLength);
  install(buffer);
}

KString& KString::truncate(int n) {
  // A negative or too large n changes nothing, whereas setLength clears on a negative n and pads
  // for a large one.
  if (n >= 0 && n < length()) splice(n, length() - n, nullptr, 0);
  return *this;
}

const char16_t* KString::data() const { return m_buffer->chars(); }

char16_t* KString::data() {
  // An empty string takes this branch as well, because of the extra counts on the static buffer,
  // and gets a block of its own. Fetch the pointer again after copying the string or calling
  // toAsciiPatch: writes through an older one would show in the copy, or leave the cached narrow
  // text out of date.
  if (m_buffer->m_refCount > 1) {
    const int n = length();
    KStringBuffer* buffer = allocate(n);
    std::memcpy(buffer->chars(), m_buffer->chars(), static_cast<size_t>(n) * sizeof(char16_t));
    setLengthOf(buffer, n);
    install(buffer);
  } else {
    // The caller may write through the pointer.
    dropNarrow(m_buffer);
  }
  return m_buffer->chars();
}

void KString::setChar(int i, char16_t c) {
  // Checked before data(), so an index out of range does not cause a private copy.
  if (i < 0 || i >= length()) return;
  data()[i] = c;
}

const char* KString::toAsciiPatch() const {
  // Answering here keeps a cache from being attached to the static empty buffer.
  if (length() == 0) return "";
  if (!m_buffer->m_narrow) {
    auto* narrow = static_cast<char*>(std::malloc(static_cast<size_t>(length()) + 1));
    if (!narrow) throw std::bad_alloc();
    KStringServer::toAscii(m_buffer->chars(), narrow);
    // Kept for later calls, even though the method is const. The buffer owns the pointer, which
    // the caller must not free or use after this string is changed or destroyed.
    m_buffer->m_narrow = narrow;
  }
  return m_buffer->m_narrow;
}

int KString::cmp(const char16_t* s) const {
  // Null compares like an empty string.
  if (!s) return isEmpty() ? 0 : 1;
  const char16_t* text = data();
  for (int i = 0;; ++i) {
    // Both texts are read up to the first difference or the common terminator, so s must be
    // zero-terminated, and a zero inside this string ends the comparison early.
    const int result = KStringServer::cmp(text[i], s[i]);
    if (result != 0) return result;
    if (text[i] == 0) return 0;
  }
}

int KString::cmpNoCase(const char16_t* s) const {
  if (!s) return isEmpty() ? 0 : 1;
  const char16_t* text = data();
  for (int i = 0;; ++i) {
    const int result = KStringServer::cmpNoCase(text[i], s[i]);
    if (result != 0) return result;
    if (text[i] == 0) return 0;
  }
}

int KString::findNext(const char16_t* p, int len, int start) const {
  const int n = lengthOf(p, len);
  if (n == 0) return -1;
  const char16_t* text = data();
  // A negative start counts as 0. The last place tried is length() - n: for "abc" in "abcabc" from
  // 1 that is 3, where it matches. A pattern longer than the string leaves the loop without a
  // pass.
  for (int i = std::max(start, 0); i <= length() - n; ++i) {
    if (sameUnits(text + i, p, n)) return i;
  }
  return -1;
}

int KString::findNext(const KString& p, int start) const {
  return findNext(p.data(), p.length(), start);
}

int KString::findPrev(const char16_t* p, int len, int start) const {
  const int n = lengthOf(p, len);
  if (n == 0) return -1;
  const char16_t* text = data();
  // A start too far right is pulled back to the last place where the pattern fits, so callers can
  // pass length(). A negative start finds nothing.
  for (int i = std::min(start, length() - n); i >= 0; --i) {
    if (sameUnits(text + i, p, n)) return i;
  }
  return -1;
}

int KString::findPrev(const KString& p, int start) const {
  return findPrev(p.data(), p.length(), start);
}

int KString::findAll(const char16_t* p, int len) const {
  const int n = lengthOf(p, len);
  if (n == 0) return 0;
  int count = 0;
  // The search resumes behind each match, so matches do not overlap: "aa" occurs twice in "aaaa",
  // at 0 and 2.
  for (int i = findNext(p, n, 0); i != -1; i = findNext(p, n, i + n)) ++count;
  return count;
}

int KString::findAll(const KString& p) const { return findAll(p.data(), p.length()); }

int KString::findAll(const char16_t* p, int len, QsArray<int>& positions) const {
  // Emptied first, so earlier contents do not survive a search without a match.
  positions.clear();
  const int n = lengthOf(p, len);
  if (n == 0) return 0;
  for (int i = findNext(p, n, 0); i != -1; i = findNext(p, n, i + n)) positions.push_back(i);
  return positions.size();
}

int KString::findAll(const KString& p, QsArray<int>& positions) const {
  return findAll(p.data(), p.length(), positions);
}

int KString::freq(char16_t c) const {
  const char16_t* text = data();
  return static_cast<int>(std::count(text, text + length(), c));
}

bool KString::startWith(const char16_t* p, int len, KString* rest) const {
  // Null never matches, while a non-null empty pattern matches any string.
  if (!p) return false;
  const int n = lengthOf(p, len);
  if (n > length() || !sameUnits(data(), p, n)) return false;
  // rest is written only on a match, so on false it keeps its old value.
  if (rest) *rest = mid(n);
  return true;
}

bool KString::startWith(const KString& p, KString* rest) const {
  return startWith(p.data(), p.length(), rest);
}

bool KString::endWith(const char16_t* p, int len, KString* rest) const {
  if (!p) return false;
  const int n = lengthOf(p, len);
  // The length test must come first: it keeps the offset length() - n from going negative.
  if (n > length() || !sameUnits(data() + length() - n, p, n)) return false;
  if (rest) *rest = left(length() - n);
  return true;
}

bool KString::endWith(const KString& p, KString* rest) const {
  return endWith(p.data(), p.length(), rest);
}

KString KString::subString(int from, int to) const {
  // The range is half open and clamped: 1 to 3 of "hello" is "el", and -2 to 99 is the whole
  // string.
  from = std::clamp(from, 0, length());
  to = std::clamp(to, 0, length());
  if (to <= from) return KString();
  return KString(data() + from, to - from);
}

KString KString::beforeFirst(const char16_t* p, int len) const {
  const int pos = findNext(p, len, 0);
  // Without a match the whole string comes back, sharing its block, whereas afterFirst gives an
  // empty one.
  return pos == -1 ? *this : left(pos);
}

KString KString::beforeFirst(const KString& p) const { return beforeFirst(p.data(), p.length()); }

KString KString::beforeLast(const char16_t* p, int len) const {
  // Starting at length() finds the last match: for "/" in "a/b/c" that is 3, so the cut falls
  // before the second slash.
  const int pos = findPrev(p, len, length());
  return pos == -1 ? *this : left(pos);
}

KString KString::beforeLast(const KString& p) const { return beforeLast(p.data(), p.length()); }

KString KString::afterFirst(const char16_t* p, int len) const {
  const int pos = findNext(p, len, 0);
  // len may still be -1 here, so the pattern is measured again to step over it.
  return pos == -1 ? KString() : mid(pos + lengthOf(p, len));
}

KString KString::afterFirst(const KString& p) const { return afterFirst(p.data(), p.length()); }

KString KString::afterLast(const char16_t* p, int len) const {
  const int pos = findPrev(p, len, length());
  return pos == -1 ? KString() : mid(pos + lengthOf(p, len));
}

KString KString::afterLast(const KString& p) const { return afterLast(p.data(), p.length()); }

int KString::replaceFirst(const char16_t* p, int plen, const char16_t* r, int rlen) {
  // Resolved up front because splice needs the real number of units to remove, not -1.
  plen = lengthOf(p, plen);
  const int pos = findNext(p, plen, 0);
  // A null or empty replacement has length 0, so the match is simply deleted.
  if (pos != -1) splice(pos, plen, r, lengthOf(r, rlen));
  return pos;
}

int KString::replaceLast(const char16_t* p, int plen, const char16_t* r, int rlen) {
  plen = lengthOf(p, plen);
  const int pos = findPrev(p, plen, length());
  if (pos != -1) splice(pos, plen, r, lengthOf(r, rlen));
  return pos;
}

int KString::replaceAll(const char16_t* p, int plen, const char16_t* r, int rlen) {
  return replaceAllImpl(p, lengthOf(p, plen), r, lengthOf(r, rlen));
}

int KString::replaceAllImpl(const char16_t* p, int plen, const char16_t* r, int rlen) {
  if (plen == 0) return 0;
  const int count = findAll(p, plen);
  if (count == 0) return 0;
  // Built apart: the pattern or the replacement may lie in this string's own characters.
  std::u16string result;
  // The count gives the final size in advance: replacing "." with "::" in "a.b.c" needs 5 + 2 * 1
  // = 7 units.
  result.reserve(static_cast<size_t>(length() + count * (rlen - plen)));
  // Read through m_buffer because data() in this non-const method would pick the overload that
  // copies a shared block.
  const char16_t* text = m_buffer->chars();
  int from = 0;
  for (int i = findNext(p, plen, 0); i != -1; i = findNext(p, plen, i + plen)) {
    // from marks the end of the previous match, so this adds the untouched text between two
    // matches; the stretch after the last one follows the loop.
    result.append(text + from, text + i);
    result.append(r, r + rlen);
    from = i + plen;
  }
  result.append(text + from, text + length());
  assign(result.data(), static_cast<int>(result.size()));
  return count;
}

// In these overloads a KString brings its own length, so zeros inside it are kept, while a bare
// pointer goes in with -1 and ends at its first zero.
int KString::replaceFirst(const KString& p, const KString& r) {
  return replaceFirst(p.data(), p.length(), r.data(), r.length());
}
int KString::replaceFirst(const KString& p, const char16_t* r) {
  return replaceFirst(p.data(), p.length(), r, -1);
}
int KString::replaceFirst(const KString& p, const char16_t* r, int rlen) {
  return replaceFirst(p.data(), p.length(), r, rlen);
}
int KString::replaceFirst(const char16_t* p, const KString& r) {
  return replaceFirst(p, -1, r.data(), r.length());
}
int KString::replaceFirst(const char16_t* p, int plen, const KString& r) {
  return replaceFirst(p, plen, r.data(), r.length());
}
int KString::replaceFirst(const char16_t* p, const char16_t* r) {
  return replaceFirst(p, -1, r, -1);
}

int KString::replaceLast(const KString& p, const KString& r) {
  return replaceLast(p.data(), p.length(), r.data(), r.length());
}
int KString::replaceLast(const KString& p, const char16_t* r) {
  return replaceLast(p.data(), p.length(), r, -1);
}
int KString::replaceLast(const KString& p, const char16_t* r, int rlen) {
  return replaceLast(p.data(), p.length(), r, rlen);
}
int KString::replaceLast(const char16_t* p, const KString& r) {
  return replaceLast(p, -1, r.data(), r.length());
}
int KString::replaceLast(const char16_t* p, int plen, const KString& r) {
  return replaceLast(p, plen, r.data(), r.length());
}
int KString::replaceLast(const char16_t* p, const char16_t* r) {
  return replaceLast(p, -1, r, -1);
}

int KString::replaceAll(const KString& p, const KString& r) {
  return replaceAll(p.data(), p.length(), r.data(), r.length());
}
int KString::replaceAll(const KString& p, const char16_t* r) {
  return replaceAll(p.data(), p.length(), r, -1);
}
int KString::replaceAll(const KString& p, const char16_t* r, int rlen) {
  return replaceAll(p.data(), p.length(), r, rlen);
}
int KString::replaceAll(const char16_t* p, const KString& r) {
  return replaceAll(p, -1, r.data(), r.length());
}
int KString::replaceAll(const char16_t* p, int plen, const KString& r) {
  return replaceAll(p, plen, r.data(), r.length());
}
int KString::replaceAll(const char16_t* p, const char16_t* r) { return replaceAll(p, -1, r, -1); }

KString& KString::append(const char16_t* text, int length) {
  const int n = lengthOf(text, length);
  // Null or empty text leaves the string and its block untouched.
  if (n > 0) splice(this->length(), 0, text, n);
  return *this;
}

// Appending a string to itself works, because splice either saves a source in its own block or
// reads it before that block is released.
KString& KString::append(const KString& text) { return append(text.data(), text.length()); }

KString& KString::prepend(const char16_t* text, int length) {
  const int n = lengthOf(text, length);
  if (n > 0) splice(0, 0, text, n);
  return *this;
}

KString& KString::prepend(const KString& text) { return prepend(text.data(), text.length()); }

KString KString::add(const char16_t* a, int alen, const char16_t* b, int blen) {
  alen = lengthOf(a, alen);
  blen = lengthOf(b, blen);
  if (alen + blen == 0) return KString();
  KString result;
  // allocate returns the block with one count, which install hands to result without retaining
  // again.
  KStringBuffer* buffer = allocate(alen + blen);
  // memcpy must not be given a null pointer even for zero bytes, and a is null when that side is
  // missing.
  if (alen > 0) std::memcpy(buffer->chars(), a, static_cast<size_t>(alen) * sizeof(char16_t));
  if (blen > 0) std::memcpy(buffer->chars() + alen, b, static_cast<size_t>(blen) * sizeof(char16_t));
  setLengthOf(buffer, alen + blen);
  result.install(buffer);
  return result;
}

KString KString::add(const KString& a, const KString& b) {
  return add(a.data(), a.length(), b.data(), b.length());
}
KString KString::add(const KString& a, const char16_t* b) {
  return add(a.data(), a.length(), b, -1);
}
KString KString::add(const KString& a, const char16_t* b, int blen) {
  return add(a.data(), a.length(), b, blen);
}
KString KString::add(const char16_t* a, const KString& b) {
  return add(a, -1, b.data(), b.length());
}
KString KString::add(const char16_t* a, int alen, const KString& b) {
  return add(a, alen, b.data(), b.length());
}
KString KString::add(const char16_t* a, const char16_t* b) { return add(a, -1, b, -1); }

// C++ requires a class operand in an overloaded operator, so joining two bare pointers is left to
// add.
KString operator+(const KString& a, const KString& b) { return KString::add(a, b); }
KString operator+(const KString& a, const char16_t* b) { return KString::add(a, b); }
KString operator+(const char16_t* a, const KString& b) { return KString::add(a, b); }

bool KString::isNumber() const {
  if (isEmpty()) return false;
  const char16_t* text = data();
  // One leading sign is skipped, then the text is tested digit by digit up to the terminator. The
  // size of the number is not checked, so true does not mean that it fits an int.
  if (KStringServer::isSign(*text)) ++text;
  for (; *text; ++text) {
    if (!KStringServer::isDigit(*text)) return false;
  }
  return true;
}

bool KString::isAscii() const { return false; }
bool KString::isWord() const { return false; }
bool KString::isInt(int&) const { return false; }
bool KString::isFloat(double&) const { return false; }
void KString::erase(int, int) {}
void KString::toUpper() {}
void KString::toLower() {}

void KString::setInt(int value) {
  char text[16];
  // to_chars writes no terminator, so it is added by hand. The longest 32-bit value, -2147483648,
  // takes 11 characters and leaves room for it.
  const auto end = std::to_chars(text, text + sizeof(text), value).ptr;
  *end = 0;
  fromAscii(text);
}

void KString::setFloat(double value) {
  char text[32];
  // Gives the shortest text that reads back as the same double, independent of the locale: 0.1
  // becomes "0.1" and 1.0 becomes "1". One place is held back for the terminator.
  const auto end = std::to_chars(text, text + sizeof(text) - 1, value).ptr;
  *end = 0;
  fromAscii(text);
}
