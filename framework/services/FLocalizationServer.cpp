#include "framework/services/FLocalizationServer.h"

#include "framework/services/FLocalizationManager.h"

FLocalizationManager* FLocalizationServer::m_localizationManager = nullptr;

void FLocalizationServer::build(FLocalizationManager* manager) {
  setLocalizationManager(manager ? manager : new FLocalizationManager);
}

void FLocalizationServer::setLocalizationManager(FLocalizationManager* manager) {
  if (manager) manager->ref();
  FLocalizationManager* previous = m_localizationManager;
  m_localizationManager = manager;
  if (previous) previous->unref();
}

void FLocalizationServer::destroy() { setLocalizationManager(nullptr); }

const wxString& FLocalizationServer::getText(const wxString& id) {
  return m_localizationManager ? m_localizationManager->getText(id) : id;
}
