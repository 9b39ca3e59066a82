/*
 * Loads translated texts from flat XML files into one map and answers look-ups from it. The
 * constructor takes the locale from the preference, the locale's language names the text folder,
 * and load sends each file there through loadFile and loadBytes to addText. The folder is
 * remembered once derived, so a call to setCurrentLocale affects which files are read only if it
 * comes before that.
 */
#include "framework/services/FLocalizationManager.h"

#include "framework/foundation/CheckedXml.h"
#include "framework/foundation/FFile.h"
#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"
#include "framework/services/FLocalizationServer.h"
#include "framework/services/FResourceServer.h"
#include "framework/services/ResourceEntryFile.h"
#include "kernel/KMessageServer.h"

#include <wx/xml/xml.h>

namespace {

// Localisation files are flat: a root and its "text" children.
constexpr int kMaxLocalizationDepth = 32;

}  // namespace

FLocalizationManager::FLocalizationManager()
    : ParamListener(wxString()), m_currentLocale(FLocale::ENGLISH) {
  m_texts.reserve(100);
  m_languageParam = Preferences::find("lang");
  if (!m_languageParam) return;
  startListening(m_languageParam);
  // addLocale skips unknown languages, so locale indices can differ from the preference's string
  // indices: if string 1 of three is skipped, locale 1 comes from string 2.
  for (int i = 0; i < m_languageParam->getNumberOfStrings(); ++i)
    addLocale(FLocale::getLocaleByDisplayLanguageId(m_languageParam->getString(i)));
  m_currentLocale = FLocale::getLocaleByDisplayLanguageId(m_languageParam->getStringValue());
}

FLocalizationManager::~FLocalizationManager() = default;

void FLocalizationManager::paramChangeCB(Param* param) {
  if (!param || param != m_languageParam) return;
  KMessageServer::displayInformationDialog(L"%ls", FLocalizationServer::getText("modif-need-reboot").wc_str());
}

bool FLocalizationManager::load() {
  QsArray<wxString> files;
  FFile::lists(FFilenameFilter(getDirectory(), "*.xml"), files);
  // A file that fails is passed over and the rest are still read. Where two files give the same
  // id, the one read last wins.
  for (const wxString& file : files) loadFile(file);
  return true;
}

const wxString& FLocalizationManager::getDirectory() {
  if (m_directory.empty())
    m_directory = FResourceServer::getDirectory() + FFile::PATH_SEPARATOR + "txt" +
                  FFile::PATH_SEPARATOR + m_currentLocale.getLanguage();
  return m_directory;
}

void FLocalizationManager::addText(const wxString& id, const wxString& value) { m_texts[id] = value; }

const wxString& FLocalizationManager::getText(const wxString& id) {
  // operator[] inserts an empty text for an unknown id. The returned reference stays valid when
  // later insertions rehash the map, because unordered_map does not move its elements.
  const wxString& text = m_texts[id];
  return text.empty() ? id : text;
}

void FLocalizationManager::addLocale(const FLocale& locale) {
  if (locale == FLocale::UNKNOWN) return;
  m_locales.push_back(locale);
}

FLocale& FLocalizationManager::getLocale(int index) {
  if (index < 0 || index >= m_locales.size()) return m_currentLocale;
  return m_locales[index];
}

bool FLocalizationManager::loadFile(const wxString& path) {
  std::string bytes;
  return readResourceFile(path, bytes) && loadBytes(bytes);
}

bool FLocalizationManager::loadBytes(const std::string& bytes) {
  wxXmlDocument document;
  if (!loadCheckedXmlTree(bytes.data(), bytes.size(), kMaxLocalizationDepth, document) ||
      !document.GetRoot())
    return false;
  for (wxXmlNode* child = document.GetRoot()->GetChildren(); child; child = child->GetNext()) {
    if (child->GetType() != wxXML_ELEMENT_NODE || child->GetName() != "text") continue;
    // A missing attribute reads as empty, so a "text" element without "localization" stores an
    // empty text, which getText answers with the id.
    addText(child->GetAttribute("id"), child->GetAttribute("localization"));
  }
  return true;
}
