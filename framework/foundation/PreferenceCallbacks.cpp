// The value call-backs that the application installs on its own preferences.
#include "framework/foundation/CommandManager.h"
#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"
#include "framework/foundation/Framework.h"
#include "framework/services/DiskServer.h"
#include "framework/services/FWorkspaceServer.h"
#include "framework/views/CameraView.h"
#include "framework/views/FView.h"
#include "framework/views/Floor.h"
#include "framework/views/FWorkspaceDocument.h"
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

// The current document's floor follows its preferences: backdrops, their images and their
// antialiasing, and the grid's size (built again from the preferences and initialised again).
void change3DFloor(Param* param, void*) {
  Floor* floor = FWorkspaceServer::getCurrentFloor();
  if (!param || !floor) return;
  const wxString name = param->getName();
  auto is = [&name](const char* key) { return name.IsSameAs(key, false); };
  if (is("backdrop-xy")) {
    floor->setBackdropXY(param->getBoolValue());
  } else if (is("backdrop-xz")) {
    floor->setBackdropXZ(param->getBoolValue());
  } else if (is("backdrop-yz")) {
    floor->setBackdropYZ(param->getBoolValue());
  } else if (is("backdrop-xy-file")) {
    floor->setBackdropXYFile(param->getStringValue());
  } else if (is("backdrop-xz-file")) {
    floor->setBackdropXZFile(param->getStringValue());
  } else if (is("backdrop-yz-file")) {
    floor->setBackdropYZFile(param->getStringValue());
  } else if (is("grid-backdrop-antialias")) {
    floor->setBackdropAntialias(param->getBoolValue());
  } else if (is("floor-width") || is("floor-x") || is("floor-y") || is("floor-z")) {
    floor->build(-1, -1, -1, -1);
    floor->init(FWorkspaceServer::getCurrentGraphicDriver());
  }
  Framework::redrawViews(true);
}

void Preferences::paramCommandCB(Param* param, const wxString& command) {
  const bool open = command == "browse";
  if (!param || (!open && command != "browse-save")) return;
  wxString path;
  if (DiskServer::fileSelector(open ? DiskServer::FILE_OPEN : DiskServer::FILE_SAVE, path, nullptr,
                               -1, -1, wxString(), wxString(), wxString(), ".jpg",
                               "JPEG (*.jpg)|*.jpg|BMP (*.bmp)|*.bmp|PNG (*.png)|*.png|"
                               "GIF (*.gif)|*.gif|TIFF (*.tif)|*.tif"))
    param->setStringValue(path, this);
  refreshCurrentFloor();
}

void Preferences::refreshCurrentFloor() {
  FView* view = FWorkspaceServer::getCurrentView();
  FWorkspaceDocument* document = FWorkspaceServer::getCurrentWorkspaceDocument();
  if (!view || !document) return;
  if (Floor* floor = document->getFloor()) floor->init(view->getGraphicDriver());
  view->repaint();
}

void changeThemeCB(Param*, void*) {}
