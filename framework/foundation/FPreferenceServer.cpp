/*
 * Turns XML bytes into registered preferences, and changed preferences back into XML. On the way
 * in, load sets m_ioState and calls loadFile, which hands the bytes to loadText; there each usable
 * entry finds or registers its Param, and apply stores the value. On the way out, saveUserFile
 * takes the bytes from getUserFileText, which has valueText format the values. The shared
 * m_ioState decides whether loadText sets defaults, values or nothing, and whether saveUserFile
 * writes, so it must be set before either is called.
 */
#include "framework/foundation/FPreferenceServer.h"

#include "core/Vector3f.h"
#include "framework/foundation/CheckedXml.h"
#include "framework/foundation/FFile.h"
#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"
#include "framework/foundation/ScriptConversions.h"
#include "framework/services/DiskServer.h"
#include "framework/services/FResourceServer.h"
#include "kernel/KMessageServer.h"

#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>

wxString FPreferenceServer::m_directory;
wxString FPreferenceServer::m_applicationFilename = "application.xml";
wxString FPreferenceServer::m_userFilename = "preferences.xml";
int FPreferenceServer::m_ioState = FPreferenceServer::e_idle;

namespace {

void reportFailure(const wxString& path) {
  const wxString text = "Failed to load " + path;
  // The path goes in as an argument, not as the format, so a % in a file name is printed as it
  // stands.
  KMessageServer::displayLog(L"%ls", text.wc_str());
}

// ---- Values ---------------------------------------------------------------------------------

const char* const kTypeNames[] = {"int", "float", "bool", "string", "vector"};

bool typeFromName(const wxString& name, Param::Type& type) {
  for (int i = 0; i < 5; ++i)
    if (name == kTypeNames[i]) {
      // The index is the enum value, and getUserFileText reads the same table by p->getType(), so
      // the table must keep the order of Param::Type; "vector" gives Type(4).
      type = Param::Type(i);
      return true;
    }
  return false;
}

// A number of the whole word (C locale, no blanks; an optional "+"), or false.
template <class T>
bool readWhole(const std::string& word, T& out) {
  const char* first = word.data();
  const char* last = first + word.size();
  // from_chars takes no leading plus itself. A lone "+" leaves an empty range and fails below.
  if (first != last && *first == '+') ++first;
  T value{};
  const auto result = std::from_chars(first, last, value);
  // The word has to be used up: "3.5" read as an int stops at the dot and fails, and 99999999999
  // fails as out of range for 32 bits. out is untouched on failure, so the 0 set by apply stays.
  if (first == last || result.ec != std::errc() || result.ptr != last) return false;
  out = value;
  return true;
}

// Numbers that are not finite, or that become infinite as a float, are unreadable: they would
// reach cameras and tools.
bool readFloat(const std::string& word, float& out) {
  double value = 0;
  // Reading a double first lets 1e-60 narrow to 0 instead of failing as out of float range, while
  // 1e39 turns infinite as a float and is refused.
  if (!readWhole(word, value) || !std::isfinite(float(value))) return false;
  out = float(value);
  return true;
}

std::string trimmed(const wxString& text) {
  wxString copy = text;
  return copy.Trim(true).Trim(false).ToStdString(wxConvUTF8);
}

// Up to three numbers separated by white space; the first unreadable one and all after it are
// 0, as are missing ones.
Vector3f readVector(const wxString& text) {
  float values[3] = {0, 0, 0};
  const std::string bytes = text.ToStdString(wxConvUTF8);
  size_t at = 0;
  for (float& value : values) {
    at = bytes.find_first_not_of(" \t\r\n", at);
    if (at == std::string::npos) break;
    // The last word may have no blank after it; npos is then cut to the length of the text.
    const size_t end = std::min(bytes.find_first_of(" \t\r\n", at), bytes.size());
    if (!readFloat(bytes.substr(at, end - at), value)) {
      // "1 x 3" gives (1, 0, 0): the 3 is not read once the x has failed.
      value = 0;
      break;
    }
    at = end;
  }
  return Vector3f(values[0], values[1], values[2]);
}

// Sets the value (and, reading the application file, first the default of the entry's type).
void apply(Param& p, Param::Type type, const wxString& text, bool asDefault) {
  Value& standard = p.getDefaultValue();
  switch (type) {
    case Param::e_int: {
      // Stays 0 when the text is unreadable, and that 0 is then stored in place of the earlier
      // value.
      int32_t value = 0;
      readWhole(trimmed(text), value);
      if (asDefault) standard.setIntValue(value);
      p.setIntValue(value, nullptr);
      break;
    }
    case Param::e_float: {
      float value = 0;
      readFloat(trimmed(text), value);
      if (asDefault) standard.setFloatValue(value);
      p.setFloatValue(value, nullptr);
      break;
    }
    case Param::e_bool: {
      // Compared as it stands, with no trimming or case folding: "True" and " true" both give
      // false.
      const bool value = text == "true";
      if (asDefault) standard.setBoolValue(value);
      p.setBoolValue(value, nullptr);
      break;
    }
    case Param::e_string:
      if (asDefault) standard.setStringValue(text);
      p.setStringValue(text, nullptr);
      break;
    case Param::e_v3f: {
      const Vector3f value = readVector(text);
      if (asDefault) standard.setV3fValue(value);
      p.setV3fValue(value, nullptr);
      break;
    }
  }
}

// Keeps the characters an XML attribute can hold: anything else would make the saved file one
// that no reader takes.
wxString xmlText(const wxString& text) {
  wxString out;
  out.reserve(text.length());
  for (wxUniChar c : text) {
    const wxUniChar::value_type code = c.GetValue();
    const bool allowed = code == 0x9 || code == 0xA || code == 0xD ||
                         (code >= 0x20 && code <= 0xD7FF) || (code >= 0xE000 && code <= 0xFFFD) ||
                         (code >= 0x10000 && code <= 0x10FFFF);
    // Surrogates, U+FFFE and control codes such as 0x01 are dropped: "a", 0x01, "b" becomes "ab".
    if (allowed) out += c;
  }
  return out;
}

// The value text of a value of the Param's type.
wxString valueText(const Param& p, const Value& value) {
  // getUserFileText uses this text both for the file and for the comparison with the default, so a
  // change to a format also changes which preferences are saved.
  switch (p.getType()) {
    case Param::e_int: return scriptIntText(value.getIntValue());
    case Param::e_float: return scriptFixedText(value.getFloatValue());
    case Param::e_bool: return value.getBoolValue() ? "true" : "false";
    case Param::e_string: return xmlText(value.getStringValue());
    case Param::e_v3f: {
      const Vector3f& v = value.getV3fValue();
      return scriptGeneralText(v[0], 8) + " " + scriptGeneralText(v[1], 8) + " " +
             scriptGeneralText(v[2], 8);
    }
  }
  return wxString();
}

}  // namespace

const wxString& FPreferenceServer::getDirectory() {
  // Worked out on first use and then kept. Setting an empty directory makes the next call work it
  // out again.
  if (m_directory.empty())
    m_directory = FResourceServer::getDirectory() + FFile::PATH_SEPARATOR + "preferences";
  return m_directory;
}

bool FPreferenceServer::load() {
  // The application file has to come first: it sets values as well as defaults, and read second it
  // would overwrite the user's values. The state ends as e_idle whatever it was before, so an
  // e_savingOff set earlier does not outlast this call.
  m_ioState = e_readingApplication;
  loadFile(getDirectory() + FFile::PATH_SEPARATOR + m_applicationFilename);
  m_ioState = e_readingUser;
  loadFile(getUserFilePath());
  m_ioState = e_idle;
  return true;
}

wxString FPreferenceServer::getUserFilePath() {
  return FResourceServer::getUserDirectory() + FFile::PATH_SEPARATOR + m_userFilename;
}

wxString FPreferenceServer::getBackupPath(const wxString& path) {
  const int slash = path.Find('/', true);
  const wxString folder = slash == wxNOT_FOUND ? wxString() : path.Left(slash + 1);
  wxString name = slash == wxNOT_FOUND ? path : path.Mid(slash + 1);
  // Replace returns the number of replacements, so 0 means the name had no ".xml". "a/b.xml"
  // becomes "a/b_save.xml", and "a/b" becomes "a/b_save".
  if (name.Replace(".xml", "_save.xml") == 0) name += "_save";
  return folder + name;
}

bool FPreferenceServer::loadFile(const wxString& path) {
  if (!FFile::fileExists(path)) return false;
  std::ifstream in(path.fn_str(), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    reportFailure(path);
    return false;
  }
  return loadText(bytes.data(), bytes.size(), path);
}

bool FPreferenceServer::loadText(const char* data, size_t size, const wxString& path) {
  wxXmlDocument document;
  if (!loadCheckedXml(data, size, kMaxDepth, document)) {
    reportFailure(path);
    return false;
  }
  const bool asDefault = m_ioState == e_readingApplication;
  // In e_idle or e_savingOff the entries below still register missing preferences, but no value is
  // applied.
  const bool setting = asDefault || m_ioState == e_readingUser;
  for (const wxXmlNode* entry = document.GetRoot()->GetChildren(); entry;
       entry = entry->GetNext()) {
    // Comments and the white space between elements can be nodes too, so the type is checked
    // before the name.
    if (entry->GetType() != wxXML_ELEMENT_NODE || entry->GetName() != "preference") continue;
    const wxString id = entry->GetAttribute("id");
    Param::Type type;
    if (!typeFromName(entry->GetAttribute("type"), type)) continue;
    Param* p = Preferences::find(id);
    if (!p) {
      // Only a key the S-expression preference file could write back as well.
      if (!isCarriablePreferenceKey(id)) continue;
      p = new Param(id, type, "params-no-help", 0);
      if (!Preferences::add(p, "hidden-group")) {
        // A refused Param is not in the registry, so it is still owned here.
        delete p;
        continue;
      }
    }
    if (setting) apply(*p, type, entry->GetAttribute("value"), asDefault);
  }
  return true;
}

std::string FPreferenceServer::getUserFileText() {
  wxXmlDocument document;
  auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, "root");
  // The document owns the root from here on, and the root its entries, so nothing is deleted by
  // hand.
  document.SetRoot(root);
  wxXmlNode* last = nullptr;
  for (int i = 0; i < Preferences::getNumOfPreferences(); ++i) {
    const Param* p = Preferences::getPreference(i);
    if (!p || !p->getSerializationState() || !p->isModified()) continue;
    // A value the file cannot tell from the default ("%f" of 1e-9 and of 0) would not read back
    // as a change: it is left out, as the default itself is.
    const wxString value = valueText(*p, p->getValue());
    if (value == valueText(*p, p->getDefaultValue())) continue;
    auto* entry = new wxXmlNode(wxXML_ELEMENT_NODE, "preference");
    entry->AddAttribute("id", xmlText(p->getName()));
    entry->AddAttribute("type", kTypeNames[p->getType()]);
    entry->AddAttribute("value", value);
    // Linking behind the last entry keeps registration order without walking the list for each
    // one; while last is null, the entry becomes the first child.
    root->InsertChildAfter(entry, last);
    last = entry;
  }
  wxMemoryOutputStream out;
  {
    // Logging is off while this object lives, and the braces end that right after Save.
    wxLogNull quiet;
    document.Save(out, 1);
  }
  std::string bytes(out.GetSize(), '\0');
  if (!bytes.empty()) out.CopyTo(bytes.data(), bytes.size());
  return bytes;
}

bool FPreferenceServer::saveUserFile() {
  if (m_ioState == e_savingOff) return false;
  const wxString path = getUserFilePath();
  return DiskServer::writeFileReplacing(path, getUserFileText(), getBackupPath(path));
}

bool FPreferenceServer::removeUserFile() {
  const wxString path = getUserFilePath();
  FFile::remove(path);
  FFile::remove(getBackupPath(path));
  return true;
}
