#pragma once

#include <wx/string.h>

class KMessageManager;

// A help for the program's own start-up test, not a feature: when the environment variable
// QUADREL_TEST_SCRIPT names a script file (one command a line), messages go to standard error
// and every dialog takes its default answer at once; once view 0 is on screen it draws a frame
// and the script is evaluated (at once when there is no view manager), with two more script
// functions: "test-save-view-png" (a file name, then a view index, 0 when left out), that writes a
// frame of that view to a PNG file as read back from its graphic driver, and
// "test-document-count", that writes the number of open documents to standard error.
namespace QuadrelTestAid {

// The script named by QUADREL_TEST_SCRIPT; empty when the aid is off.
wxString scriptFromEnvironment();
bool isEnabled();
// The message manager that writes to standard error (new, unreferenced).
KMessageManager* createMessageManager();
// Registers the script function and starts waiting for view 0's first frame.
void start(const wxString& script);
// Stops waiting; the script has not run when it had not yet.
void stop();
// Whether the script has been evaluated.
bool hasRun();

}  // namespace QuadrelTestAid
