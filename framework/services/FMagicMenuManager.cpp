/*
 * Owns one menu manager and forwards show requests to it.
 */
#include "framework/services/FMagicMenuManager.h"

std::unique_ptr<FMagicMenuManager> FMagicMenuManager::s_manager;
int FMagicMenuManager::s_shortCut = 1;

void FMagicMenuManager::showMagicMenu(const wxString&) {
  if (s_manager) s_manager->show();
}

void FMagicMenuManager::SetMagicMenuManager(FMagicMenuManager* manager) {
  // Resetting a unique_ptr to the pointer it already holds would delete that object.
  if (manager == s_manager.get()) return;
  s_manager.reset(manager);
}
