#pragma once

#include <wx/string.h>

// Opening a web page from the command language ("framework 'launch-url", links of HTML
// windows). Only http and https addresses are opened: anything else (files, programs, other
// schemes) would let a link or a script line start what it names.

// Hands the address to the system's browser; the folder is passed on. True when it opened.
using UrlLauncher = bool (*)(const wxString& url, const wxString& folder);
// Installs the launcher (null: the system's browser) and answers the one it replaces; tests
// install their own so that nothing opens.
UrlLauncher setUrlLauncher(UrlLauncher launcher);
// False, and nothing launched, for an address that is not http or https or that holds a
// control character.
bool launchHTML(const wxString& url, const wxString& folder);
