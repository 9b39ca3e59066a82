// The texts written over a 3-D view after its scene: the document's name and the frame rate in a
// corner (next to the floor's trihedral when it is shown), the name of the object under the
// cursor and the running tool's parameters beside the cursor.

#include "plugins/RenderPlug/VxRenderOGL15.h"

#include "core/Color.h"
#include "core/Vector2s.h"
#include "framework/foundation/Framework.h"
#include "framework/foundation/Param.h"
#include "framework/services/FLocalizationServer.h"
#include "framework/services/FWorkspaceServer.h"
#include "framework/services/MouseManager.h"
#include "framework/views/CameraView.h"
#include "framework/views/FToolManager.h"
#include "framework/views/FView.h"
#include "framework/views/FWorkspaceDocument.h"
#include "framework/views/Floor.h"
#include "framework/views/Scheduler.h"
#include "framework/views/Tool.h"
#include "kernel/KString.h"
#include "applayer/corvane/VxNode.h"
#include "applayer/corvane/VxPath.h"
#include "applayer/corvane/VxPickMode.h"
#include "applayer/corvane/VxSceneGraph.h"
#include "applayer/corvane/VxSelection.h"

#include <wx/filename.h>

#include <algorithm>
#include <cstdlib>

namespace {

// Layout of the corner texts: characters are taken 6 pixels wide, lines 15 pixels apart.
constexpr int kCharWidth = 6;
constexpr int kCornerLineSpacing = 15;
// Tool parameters and the highlighted name are written this far right of and below their cursor
// position.
constexpr int kCursorOffset = 32;
// The pick-mode primitive of whole objects.
constexpr int kPickObjects = 8;

void printText(VxRenderOGL15& renderer, int x, int y, float scale, Color colour,
               const wxString& text) {
  if (text.empty()) return;
  const KString k(text.wc_str());
  renderer.print(static_cast<float>(x), static_cast<float>(y), 0.0f, scale, colour, k);
}

}  // namespace

VxRenderOGL15::CornerTextPlace VxRenderOGL15::placeCornerText(const CornerTextInput& in) {
  CornerTextPlace place;
  // The rate counts as three digits, so that the text does not move as it changes.
  int width = in.fpsLength;
  if (in.fps < 10) width += 2;
  else if (in.fps < 100) width += 1;
  place.widthInCharacters = std::max(width, in.nameLength);
  int gap = 5;
  if (in.trihedralShown) {
    gap = static_cast<int>(in.trihedralPixelSize + static_cast<float>(std::abs(in.trihedralX)) + 10.0f);
    place.y = in.trihedralY >= 0 ? in.trihedralY : in.viewHeight + in.trihedralY + 5;
  } else {
    place.y = in.viewHeight - 20;
  }
  place.x = in.besideTrihedral && in.trihedralX > 0
                ? gap
                : in.viewWidth - kCharWidth * place.widthInCharacters - gap;
  return place;
}

void VxRenderOGL15::drawViewInfoText() {
  FView* view = getView();
  drawFeedback(view);
  if (!view) return;
  const bool current = view == FWorkspaceServer::getCurrentView();

  CornerTextInput in;
  view->getSize(in.viewWidth, in.viewHeight);
  wxString name;
  if (current && isOn(getDocumentNameParam()))
    if (FWorkspaceDocument* document = FWorkspaceServer::getCurrentWorkspaceDocument()) {
      name = wxFileName(document->getFileName()).GetName();
      if (document->isDocumentModified()) name += " *";
    }
  wxString rate;
  CameraView* camera = getCamera();
  if (current && isOn(getFrameRateParam()) && camera && !camera->getLockRotate()) {
    in.fps = static_cast<int>(getFPS(true));
    rate = wxString::Format("fps %d", in.fps);
  }
  in.nameLength = static_cast<int>(name.length());
  in.fpsLength = static_cast<int>(rate.length());
  in.trihedralShown = isOn(getTrihedralShownParam());
  in.besideTrihedral = isOn(getTextBesideTrihedralParam());
  if (Floor* floor = getFloor()) {
    in.trihedralX = floor->getTriedraWinPosFromCorner().x();
    in.trihedralY = floor->getTriedraWinPosFromCorner().y();
    in.trihedralPixelSize = floor->getTriedraPixelSize();
  }
  const CornerTextPlace place = placeCornerText(in);
  printText(*this, place.x, place.y, 1.0f, Color(1, 1, 1, 1), name);
  const Color rateColour = current ? Color(1, 1, 1, 1) : Color(0.7f, 0.7f, 0.7f, 1);
  printText(*this, place.x, place.y + kCornerLineSpacing, 1.0f, rateColour, rate);
}

void VxRenderOGL15::drawToolParamsAtCursor() {
  if (!getView() || getView() != FWorkspaceServer::getCurrentView()) return;
  if (!isOn(getToolParamsAtCursorParam())) return;
  FToolManager* tools = FWorkspaceServer::getCurrentToolManager();
  if (!tools || tools->getCurrentMasterTool() == static_cast<Tool*>(tools->getBaseTool())) return;
  Tool* tool = FWorkspaceServer::getCurrentTool(true);
  Scheduler* scheduler = tool ? tool->getScheduler() : nullptr;
  if (!scheduler) return;
  const int step = tool->getCurrentStep();
  const int count = scheduler->getNumberOfParams(step);
  if (count < 1) return;
  FView* view3D = Framework::getCurrentView3D();
  const Vector2s mouse = MouseManager::getMousePosition(view3D ? view3D->getWxWindow() : nullptr);
  for (int i = 0; i < count; ++i) {
    const Param* param = scheduler->getParam(step, i);
    if (!param || param->getState() == 0) continue;
    const wxString text = FLocalizationServer::getText(param->getDisplayName()) + " : " +
                          param->value2string(param->getValue());
    printText(*this, mouse.x() + kCursorOffset, toolParamLineY(mouse.y(), i) + kCursorOffset,
              1.0f, Color(0.4f, 0.7f, 1.0f, 1), text);
  }
}

std::string VxRenderOGL15::highlightedName(int numberOfTools, const VxSceneGraph* graph) {
  // A running tool shows its own feedback; the name is for picking objects with the base tool.
  if (numberOfTools != 1 || !graph || graph->getPickMode().getPrimitive() != kPickObjects) return {};
  const VxSelection* hilight = graph->getLastHilight();
  VxSelectionItem* item = hilight ? hilight->getSelectionItem(0) : nullptr;
  if (!item) return {};
  VxPath path;
  if (const VxSubSelection* sub = item->getSubSelection(0)) sub->getPath(path);
  if (path.isEmpty()) item->getPath(path);
  // A highlight kept from before its object left the scene names nothing.
  const VxNode* tail = path.isValid() ? path.getTailNode() : nullptr;
  return tail ? tail->getName() : std::string();
}

void VxRenderOGL15::drawHighlightName() {
  if (!isOn(getHighlightNameParam())) return;
  FToolManager* tools = FWorkspaceServer::getCurrentToolManager();
  if (!tools) return;
  const std::string name =
      highlightedName(tools->getNumberOfTools(), VxSceneGraph::getCurrentSceneGraph());
  FView* view = getView();
  wxWindow* window = view ? view->getWxWindow() : nullptr;
  if (name.empty() || !window) return;
  Vector2s mouse = MouseManager::getMouseScreenPosition();
  MouseManager::screenToWindow(window, mouse);
  printText(*this, mouse.x() + kCursorOffset, mouse.y() + kCursorOffset, 0.8f,
            Color(0.9f, 0.8f, 0.4f, 1), wxString::FromUTF8(name.c_str()));
}
