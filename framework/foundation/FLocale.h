#pragma once

#include <wx/string.h>

// A language the framework's texts come in: its two-letter language code (lower case), country
// code (upper case) and the localisation keys of their display names. The fixed table below is
// the set of supported languages; its codes are the framework's own ("ch", "ge", "jp", "sp"),
// the names of the localisation files, not ISO codes.
class FLocale {
public:
  static const FLocale UNKNOWN;
  static const FLocale CHINESE;
  static const FLocale ENGLISH;
  static const FLocale FRENCH;
  static const FLocale GERMAN;
  static const FLocale ITALIAN;
  static const FLocale JAPANESE;
  static const FLocale SPANISH;

  explicit FLocale(const wxString& language);
  FLocale(const wxString& language, const wxString& displayLanguageId);
  FLocale(const wxString& language, const wxString& country, const wxString& displayLanguageId,
          const wxString& displayCountryId);
  virtual ~FLocale() = default;

  const wxString& getLanguage() const { return m_language; }
  const wxString& getCountry() const { return m_country; }
  const wxString& getDisplayLanguageId() const { return m_displayLanguageId; }
  const wxString& getDisplayCountryId() const { return m_displayCountryId; }
  // The other locale's ids.
  const wxString& getDisplayLanguageId(const FLocale& other) const;
  const wxString& getDisplayCountryId(const FLocale& other) const;

  // The table's locale of the system's language (the toolkit's answer), UNKNOWN for a language
  // the table lacks.
  static const FLocale& getDefault();
  // The table's locale of a toolkit language code (wxLanguage). The match is by meaning, through
  // the language's ISO code, so that every regional form of a language finds it.
  static const FLocale& getLocaleForSystemLanguage(int language);
  // The table's locale whose display language id is id (exact comparison), else UNKNOWN.
  static const FLocale& getLocaleByDisplayLanguageId(const wxString& id);

private:
  wxString m_language;
  wxString m_country;
  wxString m_displayCountryId;
  wxString m_displayLanguageId;
};

// Language and country, compared exactly; the display ids are not compared.
bool operator==(const FLocale& a, const FLocale& b);
bool operator!=(const FLocale& a, const FLocale& b);
