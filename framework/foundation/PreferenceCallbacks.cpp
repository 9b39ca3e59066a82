// The value call-backs that the application installs on its own preferences.
#include "framework/foundation/CommandManager.h"
#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"
#include "framework/views/CameraView.h"
#include "framework/widgets/FFrame.h"

#include <cmath>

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

// Smooth camera moves of every view: "smooth-camera" switches them, "smooth-camera-maxtime"
// sets their duration in seconds.
void changeCameraModeCB(Param* param, void*) {
  if (!param) return;
  const wxString name = param->getName();
  if (name.IsSameAs("smooth-camera", false)) {
    if (param->getBoolValue())
      CameraView::enableSmoothMoving();
    else
      CameraView::disableSmoothMoving();
  } else if (name.IsSameAs("smooth-camera-maxtime", false)) {
    const float seconds = param->getFloatValue();
    if (std::isfinite(seconds) && seconds >= 0.0f) CameraView::setSmoothMaxTime(seconds);
  }
}

void changeMainBackColourCB(Param*, void*) {}

// Nothing without a current floor, which only the views bring.
void change3DFloor(Param*, void*) {}

void changeThemeCB(Param*, void*) {}
