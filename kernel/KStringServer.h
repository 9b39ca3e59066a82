#pragma once

// Character and C-string functions on which KString is built, for 16-bit text (UTF-16 code
// units) and for 8-bit text. Characters compare as unsigned values; a null C string has length 0.
class KStringServer {
public:
  static bool isEOS(char16_t c) { return c == 0; }
  static bool isEOS(char c) { return c == 0; }
  static bool isSign(char16_t c) { return c == u'-' || c == u'+'; }
  static bool isSign(char c) { return c == '-' || c == '+'; }
  static bool isDigit(char16_t c);
  static bool isDigit(char c);
  static bool isAscii(char16_t c) { return c < 128; }
  static bool isAscii(char c) { return static_cast<signed char>(c) >= 0; }

  static char16_t toLower(char16_t c);
  static char16_t toUpper(char16_t c);
  static char toLower(char c);
  static char toUpper(char c);
  // Whole-string case changes leave the text as it is.
  static void toLower(char16_t* text);
  static void toUpper(char16_t* text);
  static void toLower(char* text);
  static void toUpper(char* text);

  // -1, 0 or 1.
  static int cmp(char16_t a, char16_t b) { return a < b ? -1 : (a > b ? 1 : 0); }
  static int cmp(char a, char b);
  static int cmpNoCase(char16_t a, char16_t b) { return cmp(toLower(a), toLower(b)); }
  static int cmpNoCase(char a, char b) { return cmp(toLower(a), toLower(b)); }

  static int length(const char16_t* text);
  static int length(const char* text);

  // A null string sorts before any other; -1, 0 or 1 by the first differing character.
  static int compare(const char16_t* a, const char16_t* b);
  static int compare(const char* a, const char* b);
  // The same on at most n characters.
  static int compare(const char16_t* a, const char16_t* b, int n);
  static int compare(const char* a, const char* b, int n);

  // Copies up to and including the terminator; a character above 255 becomes '_', any other
  // keeps its low byte. dst holds length(src) + 1 bytes.
  static void toAscii(const char16_t* src, char* dst);
  // Copies up to and including the terminator, each byte widened as an unsigned value.
  static void fromAscii(const char* src, char16_t* dst);
};
