/*
 * Passes each signal to the installed manager, in the caller's own call and before returning. The
 * base handlers do nothing, so a host overrides just the ones it wants.
 */
#include "geometry/Data/Geometry/VxSolidaneSignalManager.h"

#include "core/QsString.h"

VxSolidaneSignalManager* VxSolidaneSignalManager::m_solidaneSignalManager = nullptr;

void VxSolidaneSignalManager::onSolidaneBug(const QsString&) {}

void VxSolidaneSignalManager::onSolidaneInfo(const QsString&) {}

void VxSolidaneSignalManager::signalSolidaneBug(const QsString& text) {
  if (m_solidaneSignalManager) m_solidaneSignalManager->onSolidaneBug(text);
}

void VxSolidaneSignalManager::signalSolidaneInfo(const QsString& text) {
  if (m_solidaneSignalManager) m_solidaneSignalManager->onSolidaneInfo(text);
}
