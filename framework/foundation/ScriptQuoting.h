#pragma once

#include <wx/string.h>

#include <vector>

// Makes text one double-quoted string word of a script command, so that whatever it holds
// (blanks, parentheses, quote characters, line feeds) it can neither end the word nor start
// another expression or command: a backslash goes before every backslash and double quote, and
// line feed, carriage return and tab are written as \n, \r and \t; no other control character
// stays in the word (each becomes \u followed by four hexadecimal digits). A text without
// backslashes, double quotes and control characters reads back unchanged from the word.
wxString quoteScriptString(const wxString& text);

// A script command calling function with the symbol operation and the texts as string words:
// "(function 'operation "a" "b")".
wxString scriptCommand(const wxString& function, const wxString& operation, const std::vector<wxString>& texts);
