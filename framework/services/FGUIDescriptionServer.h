#pragma once

#include <wx/string.h>

#include <cstdint>

class FGUIDescriptionManager;
class wxXmlNode;

// The access point to the GUI description manager (the application's, the user's and the
// themes' interface description files), which it holds one reference on. Every call answers its
// default (false, empty text, 0, null) while no manager is installed. All static.
class FGUIDescriptionServer {
public:
  FGUIDescriptionServer() = delete;

  // Installs manager, or a new default manager when it is null.
  static void build(FGUIDescriptionManager* manager = nullptr);
  // Takes a reference on the new manager before releasing the old one.
  static void setGUIDescriptionManager(FGUIDescriptionManager* manager);
  static FGUIDescriptionManager* getGUIDescriptionManager() { return m_guiDescriptionManager; }
  static void destroy() { setGUIDescriptionManager(nullptr); }

  static bool load();
  static bool saveUserFile();
  static bool removeUserFile();
  static wxString getDirectory();
  static void setDirectory(const wxString& directory);
  static wxString getApplicationFilename();
  static void setApplicationFilename(const wxString& name);
  static wxString getUserFilename();
  static void setUserFilename(const wxString& name);
  static int32_t getIOState();
  static void setIOState(int32_t state);
  static void setCurrentTheme(const wxString& name);
  static wxXmlNode* getNode(const wxString& id);
  static wxXmlNode* getUserNode(const wxString& id);
  static wxXmlNode* getApplicationNode(const wxString& id);

private:
  static FGUIDescriptionManager* m_guiDescriptionManager;
};
