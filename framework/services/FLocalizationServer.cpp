/*
 * Holds the program's one installed localization manager, and converts and splits small texts.
 * Look-ups go to the manager when there is one, and build and destroy both work through
 * setLocalizationManager.
 */
#include "framework/services/FLocalizationServer.h"

#include "framework/services/FLocalizationManager.h"

#include <climits>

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

bool FLocalizationServer::load() { return m_localizationManager && m_localizationManager->load(); }

wxString FStringServer::intToString(int value) { return wxString::Format("%d", value); }

int FStringServer::stringToInt(const wxString& text) {
  long value = 0;
  // long can be wider than int, so the range is checked before the cast: "3000000000" gives -1.
  // The text "-1" gives the same result as a failure.
  if (!text.ToLong(&value, 10) || value < INT_MIN || value > INT_MAX) return -1;
  return int(value);
}

void FStringServer::split(const wxString& source, const wxString& separator, QsArray<wxString>& out) {
  if (separator.empty()) {
    if (!source.empty()) out.push_back(source);
    return;
  }
  wxString rest = source;
  // "a,,b," split at "," gives "a", "" and "b"; after the last separator rest is empty, so the
  // loop ends without another piece.
  while (!rest.empty()) {
    const size_t at = rest.find(separator);
    if (at == wxString::npos) {
      out.push_back(rest);
      return;
    }
    out.push_back(rest.Left(at));
    rest = rest.Mid(at + separator.length());
  }
}
