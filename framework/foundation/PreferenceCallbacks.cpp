// The value call-backs that the application installs on its own preferences.
#include "framework/foundation/CommandManager.h"
#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"
#include "framework/widgets/FFrame.h"

void changeSplitModeCB(Param* param, void* data) {
  if (!param || data) return;
  // The value goes between double quotes of a command that the evaluator splits at line feeds:
  // without line breaks and double quotes it stays one word of one command.
  wxString mode = param->getStringValue();
  for (const wchar_t c : {L'\r', L'\n', L'"'}) mode.Replace(wxString(c), wxString());
  CommandManager::eval("view-manager 'split-mode \"" + mode + "\"", true);
}

void changeTooltipsCB(Param*, void*) {}

void changeFullscreenCB(Param* param, void*) {
  if (param) FFrame::setMainFrameFullScreen(param->getBoolValue());
}

// The camera of the views joins here once the views exist.
void changeCameraModeCB(Param*, void*) {}

void changeMainBackColourCB(Param*, void*) {}

// Nothing without a current floor, which only the views bring.
void change3DFloor(Param*, void*) {}

void changeThemeCB(Param*, void*) {}
