#pragma once

#include <string>

// The library's narrow string. One shared object, m_null, stands for "no string": functions
// that return a string by reference return it, and callers test identity with isNull().
class QsString : public std::string {
public:
  QsString() = default;
  QsString(const std::string& other) : std::string(other) {}
  QsString(const std::string& other, int pos, int n) : std::string(other, toSize(pos), toSize(n)) {}
  QsString(const char* text, int n) : std::string(text, toSize(n)) {}
  QsString(const char* text) : std::string(text) {}
  QsString(int n, char c) : std::string(toSize(n), c) {}
  QsString(const char* first, const char* last) : std::string(first, last) {}
  ~QsString() = default;

  // True only for the object m_null refers to (identity, not text).
  bool isNull() const { return this == &m_null; }

  static const QsString& m_null;

private:
  // A negative count reads as "to the end", as the unsigned sizes of std::string do.
  static size_type toSize(int n) { return n < 0 ? npos : static_cast<size_type>(n); }
};
