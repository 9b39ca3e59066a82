#pragma once

#include "core/MultiRefObject.h"
#include "core/QsArray.h"
#include "framework/foundation/ParamListener.h"

#include <wx/string.h>

#include <cstdint>
#include <memory>
#include <string>

class FTheme;
class Param;
class wxXmlDocument;
class wxXmlNode;

// The GUI description: the application's document ("gui/application.xml" in the resource
// folder), the user's ("usergui.xml" in the user folder) and the current theme's. It answers
// which element carries an id (attribute "id", any depth below the root, first in depth-first
// document order), in the document the preference "layout-mode" selects: "layout-advanced" and
// "layout-user" the user's, "layout-beginner" the application's. Any other value, no such
// preference, or a selected document that is not loaded: the application's. A loaded selected
// document answers even when it lacks the id. Documents are read whole and checked (depth
// bounded, no document type, so no entity) before the toolkit builds their tree; the base
// manager never writes.
class FGUIDescriptionManager : public ParamListener, public virtual MultiRefObject {
public:
  FGUIDescriptionManager();

  void paramChangeCB(Param* param) override;

  // The application document, then the user's. True.
  virtual bool load();
  // Writes nothing: false. A manager that stores the user's arrangement overrides it.
  virtual bool saveUserFile() { return false; }
  // Deletes the user document and its save copy (".xml" replaced by "_save.xml"). True.
  virtual bool removeUserFile();
  // The resource folder's "gui", fixed at first use.
  virtual const wxString& getDirectory();
  virtual void setDirectory(const wxString& directory) { m_directory = directory; }
  // The resource folder's "gui/themes", fixed at first use.
  virtual const wxString& getThemeDirectory();
  virtual void setThemeDirectory(const wxString& directory) { m_themeDirectory = directory; }
  virtual const wxString& getApplicationFilename() { return m_applicationFilename; }
  virtual void setApplicationFilename(const wxString& name) { m_applicationFilename = name; }
  virtual const wxString& getUserFilename() { return m_userFilename; }
  virtual void setUserFilename(const wxString& name) { m_userFilename = name; }
  virtual int32_t getIOState() { return m_ioState; }
  virtual void setIOState(int32_t state) { m_ioState = state; }
  // Takes a reference; the first theme added becomes current without loading its document.
  virtual void addTheme(FTheme* theme);
  virtual FTheme* getTheme(const wxString& name);
  virtual FTheme* getTheme(int index);
  virtual int getNumberOfThemes() { return m_themes.size(); }
  virtual FTheme* getCurrentTheme() { return m_currentTheme; }
  virtual void setCurrentTheme(const wxString& name);
  // Stores the theme (null allowed) and loads its document.
  virtual void setCurrentTheme(FTheme* theme);
  virtual wxXmlNode* getNode(const wxString& id);
  virtual wxXmlNode* getUserNode(const wxString& id);
  virtual wxXmlNode* getApplicationNode(const wxString& id);

  // Element nesting accepted in a document.
  static constexpr int kMaxDepth = 256;
  // A document from bytes, checked; one without root when they are not one.
  static std::unique_ptr<wxXmlDocument> parseDocument(const std::string& bytes);

protected:
  ~FGUIDescriptionManager() override;
  // First match below element (never element itself) in depth-first document order.
  virtual wxXmlNode* getNode(wxXmlNode* element, const wxString& id);
  virtual bool loadCurrentThemeFile();
  virtual bool loadApplicationFile();
  virtual bool loadUserFile();

  // The theme preference a derived manager listens to; the base manager sets none.
  Param* m_themeParam = nullptr;
  // When set, every look-up by id reloads the user document first; the base manager never sets it.
  bool m_reload = false;

private:
  bool loadDocument(const wxString& path, std::unique_ptr<wxXmlDocument>& document);
  wxXmlNode* search(const std::unique_ptr<wxXmlDocument>& document, const wxString& id);

  wxString m_directory;
  wxString m_themeDirectory;
  wxString m_applicationFilename = "application.xml";
  wxString m_userFilename = "usergui.xml";
  int32_t m_ioState = 0;
  FTheme* m_currentTheme = nullptr;
  QsArray<FTheme*> m_themes;
  std::unique_ptr<wxXmlDocument> m_applicationDocument;
  std::unique_ptr<wxXmlDocument> m_userDocument;
  std::unique_ptr<wxXmlDocument> m_themeDocument;
};
