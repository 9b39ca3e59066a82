/*
 * Classifies, changes case of, measures, compares and converts zero-terminated text in 16-bit and
 * 8-bit units. Digit and case questions go to the C library and so follow its current locale. The
 * compare overloads settle null arguments first and then share one loop, which walks both strings
 * unit by unit. The conversions write through the caller's buffer and check neither pointer.
 */
#include "kernel/KStringServer.h"

#include <cctype>
#include <cwctype>
#include <limits>
#include <type_traits>

bool KStringServer::isDigit(char16_t c) { return std::iswdigit(static_cast<wint_t>(c)) != 0; }

bool KStringServer::isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

char16_t KStringServer::toLower(char16_t c) {
  const wint_t lowered = std::towlower(static_cast<wint_t>(c));
  // A result beyond 16 bits would be cut to an unrelated character, so the original is returned
  // instead.
  return lowered <= 0xFFFF ? static_cast<char16_t>(lowered) : c;
}

char16_t KStringServer::toUpper(char16_t c) {
  const wint_t raised = std::towupper(static_cast<wint_t>(c));
  return raised <= 0xFFFF ? static_cast<char16_t>(raised) : c;
}

char KStringServer::toLower(char c) {
  // The C function accepts only EOF or values in the unsigned char range; a negative char passed
  // directly would be undefined.
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

char KStringServer::toUpper(char c) {
  return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

void KStringServer::toLower(char16_t*) {}
void KStringServer::toUpper(char16_t*) {}
void KStringServer::toLower(char*) {}
void KStringServer::toUpper(char*) {}

int KStringServer::cmp(char a, char b) {
  // Going through unsigned char makes byte 0xE9 sort after 'z', even where char is signed.
  return cmp(static_cast<char16_t>(static_cast<unsigned char>(a)),
             static_cast<char16_t>(static_cast<unsigned char>(b)));
}

int KStringServer::length(const char16_t* text) {
  if (!text) return 0;
  int n = 0;
  while (text[n]) ++n;
  return n;
}

int KStringServer::length(const char* text) {
  if (!text) return 0;
  int n = 0;
  while (text[n]) ++n;
  return n;
}

namespace {

// Null rules shared by every compare: both null 0, only a null -1, only b null 1.
template <class Char>
bool compareNulls(const Char* a, const Char* b, int& result) {
  if (a && b) return false;
  result = a ? 1 : (b ? -1 : 0);
  return true;
}

// Here n is only an upper limit, and zero or less yields 0. For "ab" and "abc", the terminator
// meets 'c' at index 2 and gives -1.
template <class Char>
int compareUnits(const Char* a, const Char* b, long n) {
  using Unit = std::make_unsigned_t<Char>;
  for (long i = 0; i < n; ++i) {
    const Unit ca = static_cast<Unit>(a[i]);
    const Unit cb = static_cast<Unit>(b[i]);
    if (ca != cb) return ca < cb ? -1 : 1;
    // Both units are equal here, so a zero ends both strings; reading on would pass their
    // terminators.
    if (ca == 0) return 0;
  }
  return 0;
}

}  // namespace

int KStringServer::compare(const char16_t* a, const char16_t* b) {
  int result;
  if (compareNulls(a, b, result)) return result;
  return compareUnits(a, b, std::numeric_limits<long>::max());
}

int KStringServer::compare(const char* a, const char* b) {
  int result;
  if (compareNulls(a, b, result)) return result;
  return compareUnits(a, b, std::numeric_limits<long>::max());
}

int KStringServer::compare(const char16_t* a, const char16_t* b, int n) {
  int result;
  if (compareNulls(a, b, result)) return result;
  return compareUnits(a, b, n);
}

int KStringServer::compare(const char* a, const char* b, int n) {
  int result;
  if (compareNulls(a, b, result)) return result;
  return compareUnits(a, b, n);
}

void KStringServer::toAscii(const char16_t* src, char* dst) {
  // The test follows the write so that the terminator is copied too. For example, 0x20AC becomes
  // '_' and 0x00E9 becomes byte 0xE9.
  for (;; ++src, ++dst) {
    *dst = *src > 255 ? '_' : static_cast<char>(*src & 0xFF);
    if (*src == 0) return;
  }
}

void KStringServer::fromAscii(const char* src, char16_t* dst) {
  for (;; ++src, ++dst) {
    *dst = static_cast<unsigned char>(*src);
    if (*src == 0) return;
  }
}
