/*
 * Forwards calls to one installed, reference-counted FGUIDescriptionManager, so callers need
 * neither a pointer to it nor a check that it exists. Installation goes through
 * setGUIDescriptionManager, which build uses as well. Settings passed in before a manager is
 * installed are dropped, not kept for later, so build has to come before the setters and load.
 */
#include "framework/services/FGUIDescriptionServer.h"

#include "framework/services/FGUIDescriptionManager.h"

FGUIDescriptionManager* FGUIDescriptionServer::m_guiDescriptionManager = nullptr;

void FGUIDescriptionServer::build(FGUIDescriptionManager* manager) {
  setGUIDescriptionManager(manager ? manager : new FGUIDescriptionManager);
}

void FGUIDescriptionServer::setGUIDescriptionManager(FGUIDescriptionManager* manager) {
  // Installing the manager that is already installed works because its count goes up before it
  // comes down; releasing first could delete the object about to be stored.
  if (manager) manager->ref();
  FGUIDescriptionManager* previous = m_guiDescriptionManager;
  m_guiDescriptionManager = manager;
  // The release comes after the assignment, so code that runs when the old manager is destroyed
  // already finds the new one installed.
  if (previous) previous->unref();
}

bool FGUIDescriptionServer::load() { return m_guiDescriptionManager && m_guiDescriptionManager->load(); }

bool FGUIDescriptionServer::saveUserFile() {
  // False can mean no manager, or an installed one whose saveUserFile writes nothing, as the base
  // manager's does.
  return m_guiDescriptionManager && m_guiDescriptionManager->saveUserFile();
}

bool FGUIDescriptionServer::removeUserFile() {
  return m_guiDescriptionManager && m_guiDescriptionManager->removeUserFile();
}

wxString FGUIDescriptionServer::getDirectory() {
  // Returned by value, since the fallback is a temporary that a returned reference would outlive.
  return m_guiDescriptionManager ? m_guiDescriptionManager->getDirectory() : wxString();
}

void FGUIDescriptionServer::setDirectory(const wxString& directory) {
  if (m_guiDescriptionManager) m_guiDescriptionManager->setDirectory(directory);
}

wxString FGUIDescriptionServer::getApplicationFilename() {
  return m_guiDescriptionManager ? m_guiDescriptionManager->getApplicationFilename() : wxString();
}

void FGUIDescriptionServer::setApplicationFilename(const wxString& name) {
  if (m_guiDescriptionManager) m_guiDescriptionManager->setApplicationFilename(name);
}

wxString FGUIDescriptionServer::getUserFilename() {
  return m_guiDescriptionManager ? m_guiDescriptionManager->getUserFilename() : wxString();
}

void FGUIDescriptionServer::setUserFilename(const wxString& name) {
  if (m_guiDescriptionManager) m_guiDescriptionManager->setUserFilename(name);
}

int32_t FGUIDescriptionServer::getIOState() {
  return m_guiDescriptionManager ? m_guiDescriptionManager->getIOState() : 0;
}

void FGUIDescriptionServer::setIOState(int32_t state) {
  if (m_guiDescriptionManager) m_guiDescriptionManager->setIOState(state);
}

void FGUIDescriptionServer::setCurrentTheme(const wxString& name) {
  if (m_guiDescriptionManager) m_guiDescriptionManager->setCurrentTheme(name);
}

wxXmlNode* FGUIDescriptionServer::getNode(const wxString& id) {
  return m_guiDescriptionManager ? m_guiDescriptionManager->getNode(id) : nullptr;
}

wxXmlNode* FGUIDescriptionServer::getUserNode(const wxString& id) {
  return m_guiDescriptionManager ? m_guiDescriptionManager->getUserNode(id) : nullptr;
}

wxXmlNode* FGUIDescriptionServer::getApplicationNode(const wxString& id) {
  return m_guiDescriptionManager ? m_guiDescriptionManager->getApplicationNode(id) : nullptr;
}
