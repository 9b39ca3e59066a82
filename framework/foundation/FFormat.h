#pragma once

#include "core/MultiRefObject.h"

#include <wx/string.h>

// The input format of a text field: what a typed character may be, when a whole text is valid,
// and the normal form a text is brought to. Shared.
class FFormat : public virtual MultiRefObject {
public:
  // Brings the text to its normal form; true when it changed it.
  virtual bool format(wxString& text) = 0;
  virtual bool isValid(const wxString& text) = 0;
  virtual bool isValid(int& character) = 0;

protected:
  ~FFormat() override = default;
};

// Decimal numbers: digits, one leading "-" and at most one ".". The percentage flag is kept for
// the field that shows the number.
class FFloatFormat : public FFormat {
public:
  FFloatFormat() = default;

  // "." becomes "0." and "-." becomes "-0." at the start; nothing else changes.
  bool format(wxString& text) override;
  // Not empty; "-", "." and "-." are valid, "1.2.3" and "1-2" are not.
  bool isValid(const wxString& text) override;
  bool isValid(int& character) override;
  virtual bool isPercentage() const { return m_percentage; }
  virtual void setPercentage(bool percentage) { m_percentage = percentage; }

private:
  bool m_percentage = false;
};

// Whole numbers within optional bounds: digits after one optional leading "-". The value is
// read as a decimal integer; a text without digits ("-") counts as 0, and a number beyond the
// 32-bit range as the largest or smallest 32-bit value, before the bounds are tested. A bound
// once set stays set.
class FIntegerFormat : public FFormat {
public:
  FIntegerFormat() = default;

  // Changes nothing.
  bool format(wxString&) override { return false; }
  bool isValid(const wxString& text) override;
  bool isValid(int& character) override;
  int getMaximum() const { return m_maximum; }
  void setMaximum(int value);
  int getMinimum() const { return m_minimum; }
  void setMinimum(int value);

private:
  int m_maximum = 0;
  int m_minimum = 0;
  bool m_hasMaximum = false;
  bool m_hasMinimum = false;
};
