#pragma once

#include <wx/string.h>

// How the system tells the user something. The print functions format a wide printf text (the
// C library's conventions: %ls for wide strings) into one shared buffer of kMessageBufferSize
// characters (longer text is cut), copy it out and hand the finished text to the kernel's message
// server, which passes it to the installed message manager; the text shows exactly as formatted
// (a % in it stays). A null format returns -1 and shows nothing. Without a message manager
// nothing is shown. User-visible texts are localization keys looked up before they are passed.
//
// The shared buffer makes them user-interface-thread functions; a message issued from inside a
// modal dialog of another does not change the text on show, which was copied out before.
constexpr int kMessageBufferSize = 8192;

int printError(const wchar_t* format, ...);
int printInfo(const wchar_t* format, ...);
int printWarning(const wchar_t* format, ...);
// 2 for the user's consent (the manager answered above 2 or below 0), 1 when it answered 2,
// 0 when it answered 0 or 1 or no manager is installed.
int printQuestion(const wchar_t* format, ...);
// A status-line text, no dialog.
int printMessage(const wchar_t* format, ...);
// An internal fault (plain English text), shown as an error dialog.
int printBug(const wchar_t* format, ...);
// Neither formats nor shows; always 1.
int printLog(const wchar_t* format, ...);

// A modal information box of the toolkit with the formatted text and the localized caption
// "message"; flag bit 2 asks for an OK button. A null format shows nothing. Always 5100 (the
// toolkit's OK identifier), however the box was closed.
int messageBox(int flags, const wchar_t* format, ...);
// The toolkit style messageBox gives its dialog for these flags.
long messageBoxStyle(int flags);

// Wraps text into lines of at most width characters, breaking at spaces and after hyphens and
// splitting with a hyphen a word longer than a line. Tabs become spaces, carriage returns go, the
// two characters \n become a line break and other backslashes are dropped. With leadingBreak (or
// a text that starts with a line break) the result starts with one line feed, unless a break
// was needed. lineCount, when given, receives the number of lines. A text over 2048 characters,
// an empty text, or a width below 1 comes back unchanged, lineCount untouched.
wxString makeMultilineText(const wxString& text, int width, bool leadingBreak, int* lineCount);
