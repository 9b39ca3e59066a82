/*
 * Holds the fixed table of languages and finds entries in it, by the system's language or by
 * display language id. Lookups return references to the static table objects, and a miss gives
 * UNKNOWN instead of failing. The table's own codes differ from the ISO codes used for matching,
 * so the two must not be mixed.
 */
#include "framework/foundation/FLocale.h"

#include <wx/intl.h>

const FLocale FLocale::UNKNOWN("", "", "", "");
const FLocale FLocale::CHINESE("ch", "CH", "locale-chinese", "locale-china");
const FLocale FLocale::ENGLISH("en", "EN", "locale-english", "locale-england");
const FLocale FLocale::FRENCH("fr", "FR", "locale-french", "locale-france");
const FLocale FLocale::GERMAN("ge", "GE", "locale-german", "locale-germany");
const FLocale FLocale::ITALIAN("it", "IT", "locale-italian", "locale-italy");
const FLocale FLocale::JAPANESE("jp", "JP", "locale-japanese", "locale-japan");
const FLocale FLocale::SPANISH("sp", "SP", "locale-spanish", "locale-spain");

// Country and display ids stay empty, so FLocale("en") does not equal ENGLISH, whose country is
// "EN".
FLocale::FLocale(const wxString& language) : m_language(language) {}

FLocale::FLocale(const wxString& language, const wxString& displayLanguageId)
    : m_language(language), m_displayLanguageId(displayLanguageId) {}

FLocale::FLocale(const wxString& language, const wxString& country,
                 const wxString& displayLanguageId, const wxString& displayCountryId)
    : m_language(language),
      m_country(country),
      m_displayCountryId(displayCountryId),
      m_displayLanguageId(displayLanguageId) {}

// Reads nothing from this object; the returned reference lives only as long as the other locale.
const wxString& FLocale::getDisplayLanguageId(const FLocale& other) const {
  return other.m_displayLanguageId;
}

const wxString& FLocale::getDisplayCountryId(const FLocale& other) const {
  return other.m_displayCountryId;
}

// When the toolkit cannot tell the system's language it reports wxLANGUAGE_UNKNOWN, which ends as
// UNKNOWN here.
const FLocale& FLocale::getDefault() {
  return getLocaleForSystemLanguage(wxLocale::GetSystemLanguage());
}

const FLocale& FLocale::getLocaleForSystemLanguage(int language) {
  // The toolkit's language numbers changed between its versions (regional forms were added in
  // between), so the language is matched by its ISO 639 code: the canonical name's part before
  // the region ("de" of "de_CH", "zh" of "zh_Hant_TW") or a script modifier ("sr@latin").
  if (language == wxLANGUAGE_DEFAULT || language == wxLANGUAGE_UNKNOWN) return UNKNOWN;
  const wxLanguageInfo* info = wxLocale::GetLanguageInfo(language);
  if (!info) return UNKNOWN;
  // BeforeFirst returns the whole string when the character is absent, so a plain "de" passes
  // through both calls unchanged.
  const wxString iso = info->CanonicalName.BeforeFirst('_').BeforeFirst('@');
  struct Entry {
    const char* iso;
    const FLocale* locale;
  };
  // Links ISO codes to the table: "de_CH" is cut to "de" and finds GERMAN, whose own code is "ge".
  // A new language needs an entry here and in kOrder below, or one of the lookups misses it.
  static const Entry kTable[] = {{"zh", &CHINESE}, {"en", &ENGLISH}, {"fr", &FRENCH},
                                 {"de", &GERMAN},  {"it", &ITALIAN}, {"ja", &JAPANESE},
                                 {"es", &SPANISH}};
  for (const Entry& entry : kTable)
    if (iso == entry.iso) return *entry.locale;
  return UNKNOWN;
}

const FLocale& FLocale::getLocaleByDisplayLanguageId(const wxString& id) {
  static const FLocale* const kOrder[] = {&CHINESE, &ENGLISH,  &FRENCH, &GERMAN,
                                          &ITALIAN, &JAPANESE, &SPANISH};
  for (const FLocale* locale : kOrder)
    if (locale->m_displayLanguageId == id) return *locale;
  return UNKNOWN;
}

bool operator==(const FLocale& a, const FLocale& b) {
  return a.getLanguage() == b.getLanguage() && a.getCountry() == b.getCountry();
}

bool operator!=(const FLocale& a, const FLocale& b) { return !(a == b); }
