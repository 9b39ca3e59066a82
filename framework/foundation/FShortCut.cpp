/*
 * Builds the display text of a key combination from its numeric codes. The setters and the
 * constructors that take values store the numbers and then call textChanged, which joins
 * getKeyModifiersText and getKeyText into m_text. Localized names are fetched at that moment, so a
 * later change of language does not reach m_text until textChanged runs again.
 */
#include "framework/foundation/FShortCut.h"

#include "framework/services/FLocalizationServer.h"

namespace {

// Codes may share a name, as 312 and 368 do with "key-page-up", but a code should stand once: the
// search in getKeyText takes the first match.
struct NamedKey {
  int code;
  const char* key;
};

// Keys shown by their localized name.
constexpr NamedKey kNamedKeys[] = {
    {8, "key-back-space"},  {9, "key-tab"},        {13, "key-return"},
    {27, "key-esc"},        {32, "key-space"},     {127, "key-del"},
    {303, "key-cancel"},    {305, "key-clear"},    {306, "key-shift"},
    {307, "key-alt"},       {308, "key-ctrl"},     {310, "key-pause"},
    {311, "key-caps-lock"}, {312, "key-page-up"},  {368, "key-page-up"},
    {313, "key-page-down"}, {369, "key-page-down"}, {314, "key-end"},
    {315, "key-home"},      {316, "key-left"},     {317, "key-up"},
    {318, "key-right"},     {319, "key-down"},     {321, "key-print-screen"},
    {324, "key-insert"},    {325, "key-help"},     {340, "key-decimal"},
    {366, "key-num-lock"},  {367, "key-sroll-lock"}};

}  // namespace

FShortCut::FShortCut(int keyCode, int modifiers) : m_keyCode(keyCode), m_modifiers(modifiers) {
  textChanged();
}

FShortCut::FShortCut(const s_ShortCut* record) {
  // Returning before textChanged leaves the text empty along with the default values.
  if (!record) return;
  m_keyCode = record->keyCode;
  m_modifiers = record->modifiers;
  textChanged();
}

void FShortCut::setKeyCode(int keyCode) {
  m_keyCode = keyCode;
  textChanged();
}

void FShortCut::setModifiers(int modifiers) {
  m_modifiers = modifiers;
  textChanged();
}

void FShortCut::textChanged() {
  m_text = getKeyModifiersText(m_modifiers);
  // Modifiers 4 with key code 346 give the ctrl name, then "+", then "F5".
  if (!m_text.empty()) m_text += "+";
  m_text += getKeyText(m_keyCode);
}

bool operator==(const FShortCut& a, const FShortCut& b) {
  return a.getKeyCode() == b.getKeyCode() && a.getModifiers() == b.getModifiers();
}

bool operator!=(const FShortCut& a, const FShortCut& b) { return !(a == b); }

wxString FShortCut::getKeyText(int keyCode) {
  if (keyCode == -1) return wxString();
  // The table is searched first because codes such as 8 or 127 are control characters, which would
  // otherwise reach the character case at the end.
  for (const NamedKey& named : kNamedKeys)
    if (named.code == keyCode) return FLocalizationServer::getText(named.key);
  // 329 gives "#3".
  if (keyCode >= 326 && keyCode <= 335) return wxString::Format("#%d", keyCode - 326);
  // 342 gives "F1" and 365 gives "F24".
  if (keyCode >= 342 && keyCode <= 365) return wxString::Format("F%d", keyCode - 341);
  switch (keyCode) {
    case 391: return "#*";
    case 392: return "#+";
    case 394: return "#-";
    case 395: return "#.";
    case 396: return "#/";
    default: break;
  }
  // Unicode ends at 0x10FFFF, so larger codes have no character to show. Below it, 97 and 65 both
  // show as "A".
  if (keyCode < 0 || keyCode > 0x10FFFF) return wxString();
  return wxString(wxUniChar(static_cast<unsigned>(keyCode))).Upper();
}

wxString FShortCut::getKeyModifiersText(int modifiers) {
  wxString text;
  if (modifiers & 2) text += FLocalizationServer::getText("key-alt") + "+";
  if (modifiers & 4) text += FLocalizationServer::getText("key-ctrl") + "+";
  if (modifiers & 8) text += FLocalizationServer::getText("key-meta") + "+";
  if (modifiers & 1) text += FLocalizationServer::getText("key-shift");
  // Shift adds no "+" after itself, so one is left over when shift is absent: modifiers 6 give
  // alt, "+", ctrl, "+", and the last "+" goes.
  if (text.EndsWith("+")) text.RemoveLast();
  return text;
}
