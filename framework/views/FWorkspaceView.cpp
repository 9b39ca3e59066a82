/*
 * Keeps the list of views a workspace shows, one of them current, and arranges them by split mode.
 * A mode number picks a table row saying how many views are needed, their view points and the
 * layout; setMode has the derived class make the views, then configures and places them. Focus
 * events and mode changes settle the current view through switchToView, which also moves the
 * kernel's current camera. Both lists own one reference per view, and a view leaves its list
 * before that reference is released. Slots of the main list may be null.
 */
#include "framework/views/FWorkspaceView.h"

#include "framework/foundation/FEvent.h"
#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"
#include "framework/services/FWorkspaceServer.h"
#include "framework/views/CameraView.h"
#include "framework/views/FToolManager.h"
#include "framework/views/FView.h"
#include "framework/views/FWorkspaceDocument.h"
#include "framework/views/RedrawHold.h"
#include "gldriver/Renderer.h"
#include "kernel/KCameraServer.h"

#include <vector>

int32_t FWorkspaceView::s_redrawLockCount = 0;
bool FWorkspaceView::s_swapOnly = false;

namespace {

struct ModeViews {
  int count;
  int second;
  std::vector<KCamera::ViewPoint> viewPoints;
  FViewLayout::SplitMode layout;
};

using VP = KCamera::ViewPoint;

// What each mode needs: how many views, the view points of the first ones, the layout.
const ModeViews* modeViews(FWorkspaceView::SplitMode mode) {
  // Rows are found by mode number, so their order must match SplitMode: 3 (SPLIT_LEFT) gives three
  // views, top, perspective and front. Row 6 only fills the gap of SPLIT_UNUSED, refused below;
  // without it SPLIT_VERTICAL would read past the end.
  static const ModeViews table[] = {
      {1, -1, {VP::e_perspectiveView}, FViewLayout::SPLIT_SINGLE},
      {4, -1, {VP::e_perspectiveView, VP::e_top, VP::e_front, VP::e_left}, FViewLayout::SPLIT_FOUR},
      {3, -1, {VP::e_perspectiveView, VP::e_front, VP::e_left}, FViewLayout::SPLIT_BOTTOM},
      {3, -1, {VP::e_top, VP::e_perspectiveView, VP::e_front}, FViewLayout::SPLIT_LEFT},
      {3, -1, {VP::e_perspectiveView, VP::e_top, VP::e_left}, FViewLayout::SPLIT_RIGHT},
      {3, -1, {VP::e_top, VP::e_left, VP::e_perspectiveView}, FViewLayout::SPLIT_TOP},
      {0, 0, {}, FViewLayout::SPLIT_SINGLE},
      {2, 1, {VP::e_perspectiveView, VP::e_uv}, FViewLayout::SPLIT_VERTICAL},
  };
  if (mode < 0 || mode > 7 || mode == FWorkspaceView::SPLIT_UNUSED) return nullptr;
  return &table[mode];
}

}  // namespace

FWorkspaceView::FWorkspaceView() : FViewLayout(FViewLayout::SPLIT_SINGLE) {}

FWorkspaceView::~FWorkspaceView() {
  m_currentView = nullptr;
  for (QsArray<FView*>* list : {&m_views, &m_freeViews}) {
    // The list is emptied before its views are released, so whatever a release sets off finds no
    // view here that is about to go.
    const QsArray<FView*> views = *list;
    list->clear();
    for (FView* view : views)
      if (view) view->unref();
  }
}

// Null is answered with -1 outright, because an empty slot would otherwise match it.
int FWorkspaceView::find(FView* view) const { return view ? m_views.find(view, 0) : -1; }

FView* FWorkspaceView::getView(int index) {
  return index >= 0 && index < m_views.size() ? m_views[index] : nullptr;
}

void FWorkspaceView::appendView(FView* view) {
  if (view) view->ref();
  m_views.push_back(view);
}

// Index 3 in a list of one grows it to four, with slots 1 and 2 null. The new view is referenced
// before the old one is released, so putting a view back into its own slot cannot drop its last
// reference.
void FWorkspaceView::setViewAt(int index, FView* view) {
  if (index < 0) return;
  if (index >= m_views.size()) m_views.resize(size_t(index) + 1, nullptr);
  if (view) view->ref();
  FView* old = m_views[index];
  m_views[index] = view;
  if (old) old->unref();
}

bool FWorkspaceView::build() {
  FView* view = addView(false);
  m_currentView = view;
  if (!view) return false;
  appendView(view);
  // Provisional: setMode applies the mode's own view points afterwards, so under "split-left" view
  // 0 ends up as e_top.
  view->configureView(VP::e_perspectiveView);
  SplitMode mode = SPLIT_SINGLE;
  if (const Param* preference = Preferences::find("split-mode")) {
    const wxString word = preference->getStringValue();
    const std::pair<const char*, SplitMode> words[] = {
        {"split-four", SPLIT_FOUR},     {"split-top", SPLIT_TOP},     {"split-bottom", SPLIT_BOTTOM},
        {"split-left", SPLIT_LEFT},     {"split-right", SPLIT_RIGHT}, {"split-vertical", SPLIT_VERTICAL}};
    for (const auto& [text, value] : words)
      if (word.CmpNoCase(text) == 0) mode = value;
  }
  switchToView(view);
  return setMode(mode);
}

// A mode without a table row, such as 6, is still stored; views and layout then stay as they are
// and only the current view is settled again.
bool FWorkspaceView::setMode(SplitMode mode) {
  RedrawHold redraw;
  m_mode = mode;
  if (const ModeViews* needs = modeViews(mode)) {
    createViews(needs->count, needs->second);
    for (size_t i = 0; i < needs->viewPoints.size(); ++i)
      if (FView* view = getView(int(i))) view->configureView(needs->viewPoints[i]);
    if (mode == SPLIT_VERTICAL)
      if (FView* view = getView(1)) view->setUV(true);
    setSplitMode(needs->layout);
  }
  // switchToView only turns the current mark on, so the other views lose theirs here.
  for (FView* view : m_views)
    if (view && view != m_currentView) view->setCurrent(false);
  if (m_currentView && find(m_currentView) >= 0) {
    // requestFocus can lead to onWindowGainedFocus and from there to another m_currentView; the
    // local copy makes sure the intended view is switched to last.
    FView* current = m_currentView;
    current->checkBorder();
    current->requestFocus();
    switchToView(current);
  } else if (FView* first = getView(0)) {
    if (m_views.size() >= 2) first->checkBorder();
    first->requestFocus();
    switchToView(first);
  }
  return true;
}

void FWorkspaceView::switchToView(FView* view) {
  // Read before it is overwritten, because it decides below which way the orthographic state
  // flows.
  FView* previous = m_currentView;
  m_currentView = view;
  CameraView* camera = view ? view->getCameraView() : nullptr;
  KCameraServer::setCurrentCamera(camera);
  if (!view) return;
  view->setCurrent(true);
  view->repaint();
  Param* orthographic = Preferences::find("orthographic-mode");
  if (!orthographic || !camera) return;
  const bool cameraOrthographic = camera->getViewMode() == KCamera::e_orthographic;
  if (orthographic->getBoolValue() == cameraOrthographic) return;
  if (!previous)
    // The first view: the preference's listeners (the camera among them) follow it.
    orthographic->setBoolValue(orthographic->getBoolValue(), nullptr);
  else
    // The preference shows the state of the view switched to, without telling its camera.
    orthographic->setBoolValue(cameraOrthographic, camera);
}

void FWorkspaceView::display(bool) {
  const Param* method = Preferences::find("update-method");
  if (!method || !m_currentView) return;
  if (m_modeDirty) {
    setMode(m_mode);
    m_modeDirty = false;
  }
  FToolManager* tools = FWorkspaceServer::getCurrentToolManager();
  if (tools) tools->onBeforeDraw();
  m_currentView->paintImmediately();
  if (method->getStringValue().CmpNoCase("all") == 0) {
    for (const QsArray<FView*>* list : {&m_views, &m_freeViews})
      for (FView* view : *list)
        if (view && view != m_currentView && (view->isUsed() || view->isFree()))
          view->paintImmediately();
  }
  if (tools) tools->onAfterDraw();
}

void FWorkspaceView::setWorkspaceDocument(FWorkspaceDocument* document) {
  m_document = document;
  if (!document) return;
  // The list is cut or padded to the number of cameras: four views and two cameras release views 3
  // and 2, one view and four cameras leave slots 1 to 3 null.
  const int count = document->getNumOfCameras();
  while (m_views.size() > count) {
    FView* dropped = m_views.back();
    m_views.pop_back();
    if (dropped == m_currentView) m_currentView = nullptr;
    if (dropped) dropped->unref();
  }
  m_views.resize(size_t(count), nullptr);
  for (int i = 0; i < count; ++i) {
    FView* view = m_views[i];
    if (!view) continue;
    view->setCameraView(document->getCameraView(i));
    if (Renderer* renderer = view->getRenderer()) renderer->setFloor(document->getFloor());
  }
}

int FWorkspaceView::removeView(int index) {
  if (index <= 0 || index >= m_views.size()) return -1;
  if (FView* view = m_views[index]) {
    // The reference is kept until removeViewCB has returned, so the callback gets a live view that
    // is already off the list.
    m_views.erase(index);
    removeViewCB(view);
    view->unref();
  } else {
    m_views.erase(index);
  }
  switchToView(nullptr);
  return -1;
}

void FWorkspaceView::onWindowGainedFocus(FWindowEvent& e) {
  if (auto* view = dynamic_cast<FView*>(e.getWindowSource())) switchToView(view);
}

void FWorkspaceView::onWindowClosed(FWindowEvent& e) {
  auto* view = dynamic_cast<FView*>(e.getWindowSource());
  if (!view) return;
  // The reference released is the one of the list that held the view; a view neither list
  // holds is not released (that would free a view others own).
  QsArray<FView*>* holder = nullptr;
  if (m_views.find(view, 0) >= 0)
    holder = &m_views;
  else if (m_freeViews.find(view, 0) >= 0)
    holder = &m_freeViews;
  view->setFree(false);
  if (!holder) return;
  holder->erase(holder->find(view, 0));
  // Done before the release, so that m_currentView is not left pointing to a freed view.
  if (view == m_currentView) switchToView(nullptr);
  view->unref();
}

void FWorkspaceView::lockRealtimeRendering(bool swapOnly) {
  ++s_redrawLockCount;
  s_swapOnly = swapOnly;
}

void FWorkspaceView::unlockRealtimeRendering() {
  s_swapOnly = false;
  // The floor of zero matters: a surplus unlock would make the count negative, and
  // isRealtimeRenderingLocked reads any nonzero count as locked.
  if (s_redrawLockCount > 0) --s_redrawLockCount;
}
