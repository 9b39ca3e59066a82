#pragma once

#include <wx/string.h>

class KMessageManager;

// A help for the program's own tests, not a feature: when the environment variable
// QUADREL_TEST_SCRIPT names a script file (one command a line), messages go to standard error
// and every dialog takes its default answer at once. Once view 0 is on screen (mapped by the
// window system, a frame drawn into it and into every other view that can draw, and carried
// out) its place and those of the other views that can draw are written to standard error
// ("Quadrel test: view 0 lies at x y, w x h", then view 1, ...) and
// the script is evaluated (at once when there is no view manager), then "Quadrel test: script
// ran". Two more script functions: "test-save-view-png" (a file name, then a view index, 0 when
// left out) writes that view as the screen shows it to a PNG file, and "test-document-count"
// writes the number of open documents to standard error, "test-scene-summary" each object of the
// current scene (kind, counts, world box). When QUADREL_TEST_COMMANDS names a
// file, each time that file appears after the script it is evaluated and removed, then
// "Quadrel test: commands ran": before it the program handles the input the window system has
// for it (a test's simulated input, the pointer's last move included), and after it what was
// drawn is on screen.
namespace QuadrelTestAid {

// The script named by QUADREL_TEST_SCRIPT; empty when the aid is off.
wxString scriptFromEnvironment();
bool isEnabled();
// The message manager that writes to standard error (new, unreferenced).
KMessageManager* createMessageManager();
// The splash screen holds the mouse and the keyboard for its delay, and the script and a test's
// input are for the program behind it: once shown, it says its size ("Quadrel test: splash
// screen w x h closed") and goes. Said here, at once, the size does not depend on how long the
// program takes to start, which could outlast the delay.
void closeSplashScreen();
// Registers the script function and starts waiting for view 0's first frame.
void start(const wxString& script);
// Stops waiting; the script has not run when it had not yet.
void stop();
// Whether the script has been evaluated.
bool hasRun();

}  // namespace QuadrelTestAid
