#include "framework/services/FShortCutFiles.h"

// The XML reading and the replacing write come with the preference files' safe loading.
bool readShortCutFile(const wxString&, std::vector<ShortCutLine>& lines) {
  lines.clear();
  return false;
}
bool writeShortCutFile(const wxString&, const wxString&, const wxString&) { return false; }
void moveShortCutFile(const wxString&, const wxString&) {}
void removeShortCutFile(const wxString&) {}
