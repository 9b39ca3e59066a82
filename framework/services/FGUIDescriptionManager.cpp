/*
 * Loads the XML descriptions of the user interface from an application file, a user file and the
 * current theme's file, and finds elements by id. Each file is parsed into a document of its own,
 * and the layout-mode preference decides whether a general lookup goes to the user's or the
 * application's. The nodes handed out belong to those documents, so loading a file again ends the
 * life of the nodes taken from it before.
 */
#include "framework/services/FGUIDescriptionManager.h"

#include "framework/foundation/CheckedXml.h"
#include "framework/foundation/FFile.h"
#include "framework/foundation/FTheme.h"
#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"
#include "framework/services/FResourceServer.h"
#include "framework/services/ResourceEntryFile.h"
#include "kernel/KMessageServer.h"

#include <wx/xml/xml.h>

#include <vector>

FGUIDescriptionManager::FGUIDescriptionManager() : ParamListener(wxString()) {}

FGUIDescriptionManager::~FGUIDescriptionManager() {
  for (FTheme* theme : m_themes) theme->unref();
}

void FGUIDescriptionManager::paramChangeCB(Param* param) {
  if (param && param == m_themeParam) setCurrentTheme(param->getStringValue());
}

bool FGUIDescriptionManager::load() {
  loadApplicationFile();
  loadUserFile();
  return true;
}

// Also deletes the sibling whose name ends in _save.xml: for layout.xml that is layout_save.xml.
// The result does not tell whether either file was there.
bool FGUIDescriptionManager::removeUserFile() {
  wxString path = FResourceServer::getUserDirectory() + FFile::PATH_SEPARATOR + m_userFilename;
  FFile::remove(path);
  path.Replace(".xml", "_save.xml");
  FFile::remove(path);
  return true;
}

// Worked out on first use and kept, so a later change of the resource folder is not picked up.
const wxString& FGUIDescriptionManager::getDirectory() {
  if (m_directory.empty()) m_directory = FResourceServer::getDirectory() + FFile::PATH_SEPARATOR + "gui";
  return m_directory;
}

const wxString& FGUIDescriptionManager::getThemeDirectory() {
  if (m_themeDirectory.empty())
    m_themeDirectory = FResourceServer::getDirectory() + FFile::PATH_SEPARATOR + "gui" +
                       FFile::PATH_SEPARATOR + "themes";
  return m_themeDirectory;
}

void FGUIDescriptionManager::addTheme(FTheme* theme) {
  if (!theme) return;
  theme->ref();
  m_themes.push_back(theme);
  // The first theme becomes current without its file being read; setCurrentTheme does the reading.
  if (!m_currentTheme) m_currentTheme = theme;
}

FTheme* FGUIDescriptionManager::getTheme(const wxString& name) {
  for (FTheme* theme : m_themes)
    if (theme->getId() == name) return theme;
  return nullptr;
}

FTheme* FGUIDescriptionManager::getTheme(int index) {
  return index >= 0 && index < m_themes.size() ? m_themes[index] : nullptr;
}

void FGUIDescriptionManager::setCurrentTheme(const wxString& name) { setCurrentTheme(getTheme(name)); }

void FGUIDescriptionManager::setCurrentTheme(FTheme* theme) {
  m_currentTheme = theme;
  loadCurrentThemeFile();
}

std::unique_ptr<wxXmlDocument> FGUIDescriptionManager::parseDocument(const std::string& bytes) {
  auto document = std::make_unique<wxXmlDocument>();
  // A failed parse may leave a partial tree, so a fresh document replaces it: callers get a
  // non-null document and tell failure by its missing root.
  if (!loadCheckedXmlTree(bytes.data(), bytes.size(), kMaxDepth, *document))
    document = std::make_unique<wxXmlDocument>();
  return document;
}

// A missing file leaves the document as it was, while a file that fails to parse replaces it with
// an empty one.
bool FGUIDescriptionManager::loadDocument(const wxString& path, std::unique_ptr<wxXmlDocument>& document) {
  if (!FFile::exists(path)) return false;
  std::string bytes;
  readResourceFile(path, bytes);
  document = parseDocument(bytes);
  if (document->GetRoot()) return true;
  KMessageServer::displayLog(L"%ls", (L"Failed to load " + path).wc_str());
  return false;
}

bool FGUIDescriptionManager::loadApplicationFile() {
  return loadDocument(getDirectory() + FFile::PATH_SEPARATOR + m_applicationFilename, m_applicationDocument);
}

bool FGUIDescriptionManager::loadUserFile() {
  return loadDocument(FResourceServer::getUserDirectory() + FFile::PATH_SEPARATOR + m_userFilename,
                      m_userDocument);
}

bool FGUIDescriptionManager::loadCurrentThemeFile() {
  if (!m_currentTheme) return false;
  return loadDocument(m_currentTheme->getFilename(), m_themeDocument);
}

wxXmlNode* FGUIDescriptionManager::getNode(wxXmlNode* element, const wxString& id) {
  if (!element) return nullptr;
  // Depth-first in document order, with an explicit stack: a deep document costs no recursion.
  std::vector<wxXmlNode*> pending;
  for (wxXmlNode* child = element->GetChildren(); child;) {
    if (child->GetType() == wxXML_ELEMENT_NODE) {
      if (child->GetAttribute("id") == id) return child;
      if (child->GetChildren()) {
        // The sibling to resume at is saved before going down, even when it is null; the loop
        // below pops past such nulls. For a with child b, followed by c: c is saved, b is visited,
        // then c is taken back.
        pending.push_back(child->GetNext());
        child = child->GetChildren();
        continue;
      }
    }
    child = child->GetNext();
    while (!child && !pending.empty()) {
      child = pending.back();
      pending.pop_back();
    }
  }
  return nullptr;
}

wxXmlNode* FGUIDescriptionManager::search(const std::unique_ptr<wxXmlDocument>& document,
                                          const wxString& id) {
  return document && document->GetRoot() ? getNode(document->GetRoot(), id) : nullptr;
}

wxXmlNode* FGUIDescriptionManager::getNode(const wxString& id) {
  // With m_reload set, each lookup rereads an existing user file, which invalidates user nodes
  // returned earlier.
  if (m_reload) loadUserFile();
  const std::unique_ptr<wxXmlDocument>* chosen = nullptr;
  if (const Param* mode = Preferences::find("layout-mode")) {
    const wxString value = mode->getStringValue();
    if (value == "layout-advanced" || value == "layout-user") chosen = &m_userDocument;
    else if (value == "layout-beginner") chosen = &m_applicationDocument;
  }
  // A loaded chosen document answers, even without the id.
  if (chosen && *chosen) return search(*chosen, id);
  // Reached without the preference, with another value, or when the chosen document was never
  // loaded, as with a missing user file.
  return search(m_applicationDocument, id);
}

wxXmlNode* FGUIDescriptionManager::getUserNode(const wxString& id) { return search(m_userDocument, id); }

wxXmlNode* FGUIDescriptionManager::getApplicationNode(const wxString& id) {
  return search(m_applicationDocument, id);
}
