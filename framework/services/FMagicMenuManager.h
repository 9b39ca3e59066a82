#pragma once

#include <wx/string.h>

#include <memory>

// The hook for the magic menu, a popup menu the application builds and shows: the framework
// keeps the installed manager (owned; replaced ones are deleted, the last one at exit) and the
// magic-menu shortcut value, which it never reads itself. The base manager does nothing.
class FMagicMenuManager {
public:
  FMagicMenuManager() = default;
  FMagicMenuManager(const FMagicMenuManager&) = delete;
  FMagicMenuManager& operator=(const FMagicMenuManager&) = delete;
  virtual ~FMagicMenuManager() = default;

  virtual void build() {}
  virtual void show() {}

  static FMagicMenuManager* getMagicMenuManager() { return s_manager.get(); }
  // Shows the menu through the installed manager, if any; the name is not passed on.
  static void showMagicMenu(const wxString& name);
  static void setShortCut(int shortCut) { s_shortCut = shortCut; }
  static int getShortCut() { return s_shortCut; }

protected:
  // Deletes the installed manager unless it is manager itself, then installs manager (null
  // uninstalls).
  static void SetMagicMenuManager(FMagicMenuManager* manager);

private:
  static std::unique_ptr<FMagicMenuManager> s_manager;
  static int s_shortCut;
};
