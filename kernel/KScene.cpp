/*
 * Moves the listener registration together with the scene pointer; installing the same scene again
 * does not register it twice.
 */
#include "kernel/KScene.h"

#include "kernel/KDrawControlModeServer.h"

KScene* KScene::m_currentScene = nullptr;

void KScene::setCurrentScene(KScene* s) {
  if (s == m_currentScene) return;
  if (m_currentScene) KDrawControlModeServer::removeListener(m_currentScene);
  m_currentScene = s;
  if (s) KDrawControlModeServer::addListener(s);
}
