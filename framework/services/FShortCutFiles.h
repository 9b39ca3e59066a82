#pragma once

#include <wx/string.h>

#include <vector>

// One "shortCut" element of a shortcut file; a missing attribute is empty.
struct ShortCutLine {
  wxString commandId;
  wxString modifiers;
  wxString key;
};

// The file operations of the shortcut server. Reading is all or nothing: false leaves lines
// empty. Writing replaces the file in one step after copying the old one to backup.
bool readShortCutFile(const wxString& path, std::vector<ShortCutLine>& lines);
bool writeShortCutFile(const wxString& path, const wxString& text, const wxString& backup);
void moveShortCutFile(const wxString& from, const wxString& to);
void removeShortCutFile(const wxString& path);
