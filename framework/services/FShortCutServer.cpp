/*
 * Reads shortcut files into a counted list of key and modifier pairs, binds them to commands, runs
 * the command of a key event and writes the user's changes back as XML. load reads the application
 * file, the current theme and then the user file; loadText applies each entry, and m_ioState tells
 * mergeBinding how to treat the command's shortcut and default. Saving writes only what differs
 * from the defaults, so it relies on the earlier reading. The functions that turn keys and
 * modifiers into text and back must agree, or saved files read back differently.
 */
#include "framework/services/FShortCutServer.h"

#include "framework/foundation/CheckedXml.h"
#include "framework/foundation/FCommand.h"
#include "framework/foundation/FFile.h"
#include "framework/foundation/FInputEvent.h"
#include "framework/foundation/FPreferenceServer.h"
#include "framework/foundation/FShortCut.h"
#include "framework/foundation/FTheme.h"
#include "framework/services/DiskServer.h"
#include "framework/services/FCommandManager.h"
#include "framework/services/FResourceServer.h"

#include <wx/xml/xml.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

// Each entry holds one reference, as in m_themes; m_currentTheme holds a further one of its own.
QsArray<FShortCut*> FShortCutServer::m_shortCuts;
QsArray<FTheme*> FShortCutServer::m_themes;
FTheme* FShortCutServer::m_currentTheme = nullptr;
wxString FShortCutServer::m_directory;
wxString FShortCutServer::m_themeDirectory;
wxString FShortCutServer::m_applicationFilename = "application_shortCuts.xml";
wxString FShortCutServer::m_themesFilename = "themes_shortCuts.xml";
wxString FShortCutServer::m_userFilename = "shortCuts.xml";
// In a state that mergeBinding does not name, a key entry only sets the shortcut's command and
// leaves the command's own shortcut as it was.
int FShortCutServer::m_ioState = FShortCutServer::e_idle;

namespace {

// The lists live as long as the library: when it is unloaded, the shortcuts and themes still
// listed lose the lists' references. Defined after the lists, so it ends before them.
struct ShortCutServerUnload {
  ~ShortCutServerUnload() { FShortCutServer::releaseAll(); }
} s_shortCutServerUnload;

}  // namespace

namespace {

struct KeyName {
  const char* name;
  int code;
};

// The names of the framework's special key codes; the names beginning with "#" are the
// numeric keypad's. The keypad digits and the function keys are added by allKeyNames.
constexpr KeyName kKeyNames[] = {
    {"BackSpace", 8},     {"Tab", 9},          {"Return", 13},       {"Escape", 27},
    {"Space", 32},        {"Delete", 127},     {"Start", 300},       {"Cancel", 303},
    {"Clear", 305},       {"Shift", 306},      {"Alt", 307},         {"Ctrl", 308},
    {"Pause", 310},       {"CapsLock", 311},   {"Prior", 312},       {"Next", 313},
    {"End", 314},         {"Home", 315},       {"Left", 316},        {"Up", 317},
    {"Right", 318},       {"Down", 319},       {"PrintScreen", 321}, {"Insert", 324},
    {"Help", 325},        {"Decimal", 340},    {"NumLock", 366},     {"ScrollLock", 367},
    {"PageUp", 368},      {"PageDown", 369},   {"#Space", 370},      {"#Tab", 371},
    {"#Enter", 372},      {"#Home", 377},      {"#Left", 378},       {"#Up", 379},
    {"#Right", 380},      {"#Down", 381},      {"#Prior", 382},      {"#PageUp", 383},
    {"#Next", 384},       {"#PageDown", 385},  {"#End", 386},        {"#Begin", 387},
    {"#Insert", 388},     {"#Delete", 389},    {"#=", 390},          {"#*", 391},
    {"#+", 392},          {"#-", 394},         {"#.", 395},          {"#/", 396}};

// Every special key's name: the table, the keypad digits, the function keys and the keypad's
// function keys.
const std::vector<std::pair<wxString, int>>& allKeyNames() {
  // Built once, at the first call, because the numbered names are formatted at run time.
  static const std::vector<std::pair<wxString, int>> names = [] {
    std::vector<std::pair<wxString, int>> out;
    for (const KeyName& key : kKeyNames) out.emplace_back(key.name, key.code);
    // 326 gives "#0" and 335 gives "#9".
    for (int code = 326; code <= 335; ++code)
      out.emplace_back(wxString::Format("#%d", code - 326), code);
    // 342 gives "F1" and 365 gives "F24".
    for (int code = 342; code <= 365; ++code)
      out.emplace_back(wxString::Format("F%d", code - 341), code);
    // 373 gives "#F1" and 376 gives "#F4".
    for (int code = 373; code <= 376; ++code)
      out.emplace_back(wxString::Format("#F%d", code - 372), code);
    return out;
  }();
  return names;
}

// The name of a special key code, or empty.
wxString keyNameOf(int code) {
  for (const auto& [name, named] : allKeyNames())
    if (named == code) return name;
  return wxString();
}

// Whether XML 1.0 can carry the character in an attribute value that reads back as written.
// Control characters are refused too: a line feed or tab in an attribute reads back as a blank.
bool isCarriedByXml(int code) {
  return (code >= 0x20 && code <= 0xD7FF) || (code >= 0xE000 && code <= 0xFFFD) ||
         (code >= 0x10000 && code <= 0x10FFFF);
}

// Goes through the input once, so an ampersand it puts in is not escaped again. The apostrophe
// stays, as the attributes are written between double quotes.
wxString escapedAttribute(const wxString& text) {
  wxString out;
  for (wxUniChar c : text) {
    switch (c.GetValue()) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c; break;
    }
  }
  return out;
}

// The text after the user file's opening line: one line per command whose shortcut differs
// from its default, in the command manager's id order.
wxString changedShortCutLines() {
  wxString lines;
  FCommandManager* manager = FCommandServer::getCommandManager();
  if (!manager) return lines;
  QsArray<FObject*> objects;
  manager->getAllObjects(objects);
  for (FObject* object : objects) {
    auto* command = dynamic_cast<FCommand*>(object);
    if (!command || !command->isShortCutModified()) continue;
    lines += "<shortCut commandId=\"" + escapedAttribute(command->getId()) + "\"";
    if (FShortCut* shortCut = command->getShortCut()) {
      const wxString modifiers = FShortCutServer::modifiersToString(shortCut->getModifiers());
      if (!modifiers.empty()) lines += " modifiers=\"" + escapedAttribute(modifiers) + "\"";
      lines += " key=\"" +
               escapedAttribute(FShortCutServer::keyCodeToString(shortCut->getKeyCode())) +
               "\"/>\n";
    } else {
      // loadText does not read this attribute; it takes the entry as a removal because key and
      // modifiers are missing.
      lines += " defaultValueRemoved=\"yes\" />\n";
    }
  }
  return lines;
}

wxString userFilePath() {
  return FResourceServer::getUserDirectory() + FFile::PATH_SEPARATOR +
         FShortCutServer::getUserFilename();
}

// Applies one entry to a command. The application file sets default and current alike; a theme
// sets the default and, where the user changed nothing, the current one; the user file sets only
// the current one, so the default stays for comparison.
void mergeBinding(FShortCut* shortCut, FCommand* command, int ioState) {
  switch (ioState) {
    case FShortCutServer::e_readingApplication:
      command->setDefaultShortCut(shortCut);
      command->setShortCut(shortCut);
      break;
    case FShortCutServer::e_readingTheme: {
      FShortCut* current = command->getShortCut();
      FShortCut* byDefault = command->getDefaultShortCut();
      // The theme moves only a shortcut the user did not change.
      if (!current || !byDefault || *current == *byDefault) command->setShortCut(shortCut);
      // Replaced after the comparison, which needs the old default. With default and current both
      // on key 83, a theme's 84 becomes both; with current on 85, only the default becomes 84.
      command->setDefaultShortCut(shortCut);
      break;
    }
    case FShortCutServer::e_readingUser: {
      // Keep the shortcut alive while it changes hands.
      MultiRefObject::AutoRefUnref keep(shortCut, RefGuardBase::e_delete);
      // The former owner loses the shortcut before this command takes it, so two commands do not
      // share one.
      if (FCommand* owner = shortCut->getCommand()) owner->setShortCut(nullptr);
      if (FShortCut* old = command->getShortCut(); old && old != shortCut) {
        // The old shortcut leaves both command and list, so its keys no longer lead here.
        old->setCommand(nullptr);
        FShortCutServer::removeShortCut(old);
      }
      command->setShortCut(shortCut);
      break;
    }
    default:
      break;
  }
}

}  // namespace

// The order matters: the theme is compared with the application file's defaults, and the user file
// goes over both. A missing file does not stop the rest, and the answer is true in any case.
bool FShortCutServer::load() {
  m_ioState = e_readingApplication;
  loadFile(getDirectory() + FFile::PATH_SEPARATOR + m_applicationFilename);
  loadThemesFile();
  setCurrentTheme(getTheme(0));
  // Set only now, because setCurrentTheme ends in e_idle when it has read a theme.
  m_ioState = e_readingUser;
  loadFile(userFilePath());
  m_ioState = e_idle;
  return true;
}

bool FShortCutServer::loadFile(const wxString& path) {
  if (!FFile::exists(path)) return false;
  std::ifstream in(path.fn_str(), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return false;
  return loadText(bytes.data(), bytes.size());
}

bool FShortCutServer::loadText(const char* data, size_t size) {
  wxXmlDocument document;
  // No entry is applied until the whole text has passed, so a refused file changes no shortcut.
  if (!loadCheckedXml(data, size, kMaxDepth, document)) return false;
  for (const wxXmlNode* entry = document.GetRoot()->GetChildren(); entry;
       entry = entry->GetNext()) {
    if (entry->GetType() != wxXML_ELEMENT_NODE || entry->GetName() != "shortCut") continue;
    FCommand* command = FCommandServer::getCommand(entry->GetAttribute("commandId"));
    const wxString modifierText = entry->GetAttribute("modifiers");
    const wxString keyText = entry->GetAttribute("key");
    if (modifierText.empty() && keyText.empty()) {
      // A removal takes away only the default the user did not change.
      if (!command || command->getShortCut() != command->getDefaultShortCut()) continue;
      if (FShortCut* shortCut = command->getShortCut()) removeShortCut(shortCut);
      command->setShortCut(nullptr);
      continue;
    }
    // An entry with modifiers "AltCmd" and key "s" gives key code 83 and mask 6.
    const int keyCode = stringToKeyCode(keyText);
    const int modifiers = stringToModifiers(modifierText);
    // Reusing the listed shortcut avoids a second entry for the same keys, which getShortCut would
    // not find: it answers the first match.
    FShortCut* shortCut = getShortCut(keyCode, modifiers);
    if (!shortCut) {
      shortCut = new FShortCut(keyCode, modifiers);
      addShortCut(shortCut);
    }
    // An unknown command id still leaves the shortcut in the list, but binds nothing.
    if (!command) continue;
    mergeBinding(shortCut, command, m_ioState);
    // Only after the merge, which reads the former owner from getCommand.
    shortCut->setCommand(command);
  }
  return true;
}

bool FShortCutServer::loadDirectory(const wxString& folder) {
  QsArray<wxString> files;
  FFile::lists(FFilenameFilter(folder, "*.xml"), files);
  for (const wxString& file : files) loadFile(file);
  return true;
}

// Empty text, not an empty root element, tells saveUserFile that nothing differs. The text has no
// XML declaration, so it must be UTF-8, the encoding XML assumes then.
std::string FShortCutServer::getUserFileText() {
  const wxString lines = changedShortCutLines();
  if (lines.empty()) return std::string();
  const wxString text = "<root>\n" + lines + "</root>";
  return text.utf8_string();
}

bool FShortCutServer::saveUserFile() {
  if (m_ioState == e_savingOff) return false;
  const wxString path = userFilePath();
  const wxString backup = FPreferenceServer::getBackupPath(path);
  const std::string text = getUserFileText();
  // With nothing changed the user file goes aside and none takes its place.
  if (text.empty()) return !FFile::exists(path) || FFile::rename(path, backup);
  return DiskServer::writeFileReplacing(path, text, backup);
}

bool FShortCutServer::removeUserFile() {
  const wxString path = userFilePath();
  FFile::remove(path);
  FFile::remove(FPreferenceServer::getBackupPath(path));
  return true;
}

bool FShortCutServer::executeCommand(FKeyEvent& event) {
  FShortCut* shortCut = getShortCut(event);
  return shortCut && FCommandServer::execute(shortCut->getCommand());
}

// Both values must match exactly: key 83 with mask 5 does not find the shortcut for key 83 with
// mask 4.
FShortCut* FShortCutServer::getShortCut(int keyCode, int modifiers) {
  for (FShortCut* shortCut : m_shortCuts)
    if (shortCut->getKeyCode() == keyCode && shortCut->getModifiers() == modifiers)
      return shortCut;
  return nullptr;
}

FShortCut* FShortCutServer::getShortCut(const FKeyEvent& event) {
  return getShortCut(event.getKeyCode(), event.getModifiers());
}

FShortCut* FShortCutServer::getShortCut(int index) {
  return index >= 0 && index < m_shortCuts.size() ? m_shortCuts[index] : nullptr;
}

// Duplicates are not checked: a shortcut added twice has two entries and two references.
bool FShortCutServer::addShortCut(FShortCut* shortCut) {
  if (!shortCut) return false;
  shortCut->ref();
  m_shortCuts.push_back(shortCut);
  return true;
}

// Takes out one entry and its reference; false for null or an unlisted shortcut. The release comes
// last because it may delete the shortcut.
bool FShortCutServer::removeShortCut(FShortCut* shortCut) {
  for (int i = 0; shortCut && i < m_shortCuts.size(); ++i) {
    if (m_shortCuts[i] != shortCut) continue;
    m_shortCuts.erase(i);
    shortCut->unref();
    return true;
  }
  return false;
}

void FShortCutServer::removeAllShortCuts() {
  QsArray<FShortCut*> shortCuts;
  // The list is empty before the first release, so code run by a shortcut's destruction cannot
  // meet a released entry.
  shortCuts.swap(m_shortCuts);
  for (FShortCut* shortCut : shortCuts) shortCut->unref();
}

void FShortCutServer::releaseAll() {
  removeAllShortCuts();
  // Drops the current theme's extra reference; with null, setCurrentTheme returns before reading a
  // file.
  setCurrentTheme(static_cast<FTheme*>(nullptr));
  QsArray<FTheme*> themes;
  themes.swap(m_themes);
  for (FTheme* theme : themes) theme->unref();
}

// The shortcuts stay listed, but none of them points at the command afterwards, so a key event
// cannot reach it through them.
void FShortCutServer::unbindCommand(FCommand* command) {
  for (FShortCut* shortCut : m_shortCuts)
    if (shortCut->getCommand() == command) shortCut->setCommand(nullptr);
}

const wxString& FShortCutServer::getDirectory() {
  if (m_directory.empty())
    m_directory = FResourceServer::getDirectory() + FFile::PATH_SEPARATOR + "shortCuts";
  return m_directory;
}

const wxString& FShortCutServer::getThemeDirectory() {
  if (m_themeDirectory.empty())
    m_themeDirectory = FResourceServer::getDirectory() + FFile::PATH_SEPARATOR + "shortCuts" +
                       FFile::PATH_SEPARATOR + "themes";
  return m_themeDirectory;
}

void FShortCutServer::addTheme(FTheme* theme) {
  if (!theme) return;
  theme->ref();
  m_themes.push_back(theme);
}

FTheme* FShortCutServer::getTheme(int index) {
  return index >= 0 && index < m_themes.size() ? m_themes[index] : nullptr;
}

FTheme* FShortCutServer::getTheme(const wxString& id) {
  for (FTheme* theme : m_themes)
    if (theme->getId() == id) return theme;
  return nullptr;
}

void FShortCutServer::setCurrentTheme(FTheme* theme) {
  // Referenced before the old one is released, so setting the current theme again does not delete
  // it. Its file is read again even then.
  if (theme) theme->ref();
  if (m_currentTheme) m_currentTheme->unref();
  m_currentTheme = theme;
  if (!theme) return;
  m_ioState = e_readingTheme;
  loadFile(theme->getFilename());
  m_ioState = e_idle;
}

bool FShortCutServer::loadThemesFile() {
  return FFile::exists(getDirectory() + FFile::PATH_SEPARATOR + m_themesFilename);
}

// Finds the names anywhere in the text, so order and separators do not matter, but case does:
// "Ctrl+Shift" gives 4 + 1 = 5, "ctrl" gives 0.
int FShortCutServer::stringToModifiers(const wxString& text) {
  int modifiers = 0;
  if (text.Contains("Alt")) modifiers |= 2;
  if (text.Contains("Cmd") || text.Contains("Ctrl")) modifiers |= 4;
  if (text.Contains("Meta")) modifiers |= 8;
  if (text.Contains("Shift")) modifiers |= 1;
  return modifiers;
}

// Joins the names without separators: 5 gives "CmdShift", which stringToModifiers reads as 5
// again. Bit 4 is written as "Cmd" even if it was read from "Ctrl".
wxString FShortCutServer::modifiersToString(int modifiers) {
  wxString text;
  if (modifiers & 2) text += "Alt";
  if (modifiers & 4) text += "Cmd";
  if (modifiers & 8) text += "Meta";
  if (modifiers & 1) text += "Shift";
  return text;
}

// Names come first and ignore case: "f1" gives 342 and "#5" gives 331. Otherwise only the first
// character counts, so "s" and "sx" both give 83.
int FShortCutServer::stringToKeyCode(const wxString& text) {
  if (text.empty()) return 0;
  for (const auto& [name, code] : allKeyNames())
    if (text.CmpNoCase(name) == 0) return code;
  // Only the letters a to z are upper-cased: upper-casing any other character would turn a
  // written code into another (the character 309 would read back as 308, Control).
  const int first = static_cast<int>(text[0].GetValue());
  return first >= 'a' && first <= 'z' ? first - 'a' + 'A' : first;
}

// The name is tried first because codes such as 8 and 9 have one although XML cannot carry their
// characters here. 331 gives "#5" and 83 gives "S"; 10 has no name and is refused, so it gives
// empty text.
wxString FShortCutServer::keyCodeToString(int keyCode) {
  const wxString name = keyNameOf(keyCode);
  if (!name.empty()) return name;
  if (!isCarriedByXml(keyCode)) return wxString();
  return wxString(wxUniChar(static_cast<unsigned>(keyCode)));
}
