#pragma once

#include <wx/string.h>

#include <vector>

// Makes text one double-quoted string word of a script command, escaped by escapeScriptString,
// so that whatever it holds (blanks, parentheses, quote characters, line feeds) it can neither
// end the word nor start another expression or command, and the word splitter gives the text
// back unchanged.
wxString quoteScriptString(const wxString& text);

// A script command calling function with the symbol operation and the texts as string words:
// "(function 'operation "a" "b")".
wxString scriptCommand(const wxString& function, const wxString& operation, const std::vector<wxString>& texts);
