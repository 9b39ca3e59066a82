/*
 * Lays out one to four views as panes of a split window, directly or inside two nested split
 * windows that are made once and reused. A change of mode runs through update, which hides and
 * takes out what was placed, finds views in the view server or makes them, adds them for the mode,
 * then lays out and shows them. The mode comes from the preference's word, at construction without
 * a layout and later through paramChangeCB.
 */
#include "framework/views/FWorkspaceViewWindow.h"

#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"
#include "framework/services/FViewServer.h"
#include "framework/views/CameraView.h"
#include "framework/views/FView.h"
#include "framework/views/FViewWindow.h"
#include "framework/widgets/FSplitWindowItem.h"

#include <algorithm>
#include <utility>

FWorkspaceViewWindow* FWorkspaceViewWindow::s_instance = nullptr;

namespace {

// A word's position is its SplitMode number, so the order must follow the enum.
constexpr const char* kWords[] = {"split-one",         "split-two-horizontal", "split-two-vertical",
                                  "split-three-bottom", "split-three-left",     "split-three-right",
                                  "split-three-top",    "split-four"};

// The numbers are this window's modes, not FWorkspaceView's: "split-top" is 6 here and 5 there.
constexpr std::pair<const char*, int> kOlderWords[] = {
    {"split-bottom", 3}, {"split-top", 6}, {"split-left", 4}, {"split-right", 5}, {"split-vertical", 2}};

// Indexed by the camera's getViewpoint; the limit of 8 in getViewPointDescription is the length of
// this table.
constexpr const char* kViewPointWords[] = {"front", "rear",   "right",       "left",
                                           "top",   "bottom", "perspective", "uv"};

constexpr int kDividerSize = 2;

// The split windows' orientation numbers: 0 places the panes side by side, 1 stacks them.
constexpr Orientation kSideBySide = Orientation(0);
constexpr Orientation kStacked = Orientation(1);

}  // namespace

// The comparison is exact, case included. "split-left" gives 4 with older and -1 without it.
int FWorkspaceViewWindow::splitModeFromWord(const wxString& word, bool older) {
  for (int i = 0; i < 8; ++i)
    if (word == kWords[i]) return i;
  if (older)
    for (const auto& [text, mode] : kOlderWords)
      if (word == text) return mode;
  return -1;
}

FWorkspaceViewWindow::FWorkspaceViewWindow(FWindow* parent)
    : FSplitWindow(parent, kStacked), ParamListener("FWorkspaceViewWindow") {
  s_instance = this;
  setId("workspace-view-window");
  setDividerSize(kDividerSize);
  m_splitModePreference = Preferences::find("split-mode");
  if (m_splitModePreference) {
    startListening(m_splitModePreference);
    const int mode = splitModeFromWord(m_splitModePreference->getStringValue(), false);
    if (mode >= 0) m_splitMode = SplitMode(mode);
  }
}

FWorkspaceViewWindow::~FWorkspaceViewWindow() {
  // A window made later may have taken over s_instance, and must then stay registered.
  if (s_instance == this) s_instance = nullptr;
  for (FSplitWindow** inner : {&m_first, &m_second})
    if (FSplitWindow* window = std::exchange(*inner, nullptr)) window->unref();
}

// The preference may be gone from the registry (and deleted): it then no longer lists this
// window among its listeners, nor this window it.
Param* FWorkspaceViewWindow::splitModePreference() const {
  // Only addresses are compared, so the stored pointer is not followed even when its preference
  // has been deleted.
  for (int i = 0; i < getNumberOfListenedParams(); ++i)
    if (getListenedParam(i) == m_splitModePreference) return m_splitModePreference;
  return nullptr;
}

void FWorkspaceViewWindow::build() {
  FSplitWindow::build();
  if (!m_first) m_first = buildSplitWindow(this);
  if (!m_second) m_second = buildSplitWindow(this);
  update();
  // Comes after update, which may be what makes view 0; in SPLIT_ONE update itself does not fill
  // in the current and selected views.
  initCurrentAndSelectedViews();
}

FSplitWindow* FWorkspaceViewWindow::buildSplitWindow(FWindow* parent) {
  auto* window = new FSplitWindow(parent, kStacked);
  window->setDividerSize(kDividerSize);
  window->build();
  // This reference keeps the inner window alive while update has it out of the layout.
  window->ref();
  window->setPainted(false);
  return window;
}

void FWorkspaceViewWindow::setSplitMode(SplitMode mode) {
  if (mode == m_splitMode) return;
  m_splitMode = mode;
  update();
}

void FWorkspaceViewWindow::updateSplitModeFromPreference() {
  const Param* preference = splitModePreference();
  if (!preference) return;
  const int mode = splitModeFromWord(preference->getStringValue(), true);
  if (mode >= 0) setSplitMode(SplitMode(mode));
}

void FWorkspaceViewWindow::paramChangeCB(Param* param) {
  // The null test is needed because splitModePreference also answers null once the preference is
  // gone, and two nulls would match.
  if (param && param == splitModePreference()) updateSplitModeFromPreference();
}

void FWorkspaceViewWindow::initCurrentAndSelectedViews() {
  if (!FViewServer::getCurrentView()) FViewServer::setCurrentView(FViewServer::getView(0));
  if (!FViewServer::getSelectedView()) FViewServer::setSelectedView(FViewServer::getView(0));
}

void FWorkspaceViewWindow::checkViewsVisibility() {
  for (int i = 0; i < FViewServer::getNumberOfViews(); ++i)
    if (FView* view = FViewServer::getView(i); view && view->isShowing()) view->setVisible(true);
}

FView* FWorkspaceViewWindow::buildView(KCamera::ViewPoint viewPoint, int uv) {
  FView* view = FViewServer::createView(this, uv);
  if (!view) return nullptr;
  view->configureView(viewPoint);
  FViewServer::addView(view);
  return view;
}

void FWorkspaceViewWindow::update() {
  // Hide and take out what the last layout placed; the views stay with the view server.
  for (int i = getNumberOfWindows() - 1; i >= 0; --i) {
    FWindow* window = getWindow(i);
    if (!window || window == m_first || window == m_second) continue;
    window->setVisible(false);
    if (auto* viewWindow = dynamic_cast<FViewWindow*>(window))
      if (FView* view = viewWindow->getView()) view->setVisible(false);
  }
  // The panes had to be hidden first, as getWindow no longer reaches them after this.
  removeAllWindows();
  for (FSplitWindow* inner : {m_first, m_second}) {
    if (!inner) continue;
    for (int i = 0; i < inner->getNumberOfWindows(); ++i) {
      FWindow* window = inner->getWindow(i);
      if (!window) continue;
      window->setVisible(false);
      if (auto* viewWindow = dynamic_cast<FViewWindow*>(window))
        if (FView* view = viewWindow->getView()) view->setVisible(false);
    }
    inner->removeAllWindows();
    inner->invalidatePreferredSize();
    inner->invalidateLayout();
    inner->setVisible(false);
  }

  // Views added in this pass, in order: chosenAfter checks it for repeats, and the closing loop
  // shows just these.
  std::vector<FView*> placed;
  // Outside SPLIT_ONE a split window takes two panes of 50. In SPLIT_THREE_BOTTOM view 0 gets half
  // of the window and each lower pane half of the other half, a quarter.
  const float share = m_splitMode == SPLIT_ONE ? 100.0f : 50.0f;
  // The view point and uv count only when view k is missing; an existing view is returned as it
  // is.
  auto orMake = [this](int k, KCamera::ViewPoint viewPoint, int uv) -> FView* {
    FView* view = FViewServer::getView(k);
    return view ? view : buildView(viewPoint, uv);
  };
  // The selected view takes this pane unless it is already placed. In SPLIT_TWO_HORIZONTAL, with
  // view 2 selected the panes are views 0 and 2; with view 0 selected they are 0 and 1.
  auto chosenAfter = [&](int k, KCamera::ViewPoint viewPoint, int uv) -> FView* {
    FView* selected = FViewServer::getSelectedView();
    if (selected && std::find(placed.begin(), placed.end(), selected) == placed.end())
      return selected;
    return orMake(k, viewPoint, uv);
  };
  // A view that could not be made, or that has no view window, just leaves its pane out.
  auto place = [&](FSplitWindow* into, FView* view) {
    if (!into || !view || !view->getViewWindow()) return;
    into->addWindow(view->getViewWindow(), share, -1);
    placed.push_back(view);
    if (placed.size() == 1 && m_splitMode != SPLIT_ONE) initCurrentAndSelectedViews();
  };
  // The pointer is taken by reference, so a window made here, when update runs before build, lands
  // in the member and is reused.
  auto inner = [&](FSplitWindow*& window, Orientation orientation) -> FSplitWindow* {
    if (!window) window = buildSplitWindow(this);
    window->setOrientation(orientation);
    window->setVisible(true);
    return window;
  };
  auto addInner = [this](FSplitWindow* window) { addWindow(window, 50.0f, -1); };

  using VP = KCamera::ViewPoint;
  switch (m_splitMode) {
    case SPLIT_ONE: {
      FView* selected = FViewServer::getSelectedView();
      place(this, selected ? selected : orMake(0, VP::e_perspectiveView, 0));
      break;
    }
    case SPLIT_TWO_HORIZONTAL:
      setOrientation(kStacked);
      place(this, orMake(0, VP::e_perspectiveView, 0));
      place(this, chosenAfter(1, VP::e_top, 0));
      break;
    case SPLIT_TWO_VERTICAL: {
      setOrientation(kSideBySide);
      place(this, orMake(0, VP::e_perspectiveView, 0));
      // The second pane goes to the selected view, else to view 1, else to a new one. A view found
      // this way may have any view point, so it is turned into a UV view before it is placed.
      FView* second = FViewServer::getSelectedView();
      if (!second || std::find(placed.begin(), placed.end(), second) != placed.end())
        second = FViewServer::getView(1);
      if (!second) second = buildView(VP::e_uv, 1);
      if (second) {
        FViewServer::updateView(second, 1);
        second->configureView(VP::e_uv);
        second->setUV(true);
      }
      place(this, second);
      break;
    }
    case SPLIT_THREE_BOTTOM:
    case SPLIT_THREE_RIGHT: {
      // Outer and inner split run crosswise: bottom stacks view 0 over a side-by-side pair, right
      // puts view 0 beside a stacked pair.
      setOrientation(m_splitMode == SPLIT_THREE_BOTTOM ? kStacked : kSideBySide);
      place(this, orMake(0, VP::e_perspectiveView, 0));
      FSplitWindow* second =
          inner(m_second, m_splitMode == SPLIT_THREE_BOTTOM ? kSideBySide : kStacked);
      place(second, orMake(1, VP::e_top, 0));
      place(second, chosenAfter(2, VP::e_front, 0));
      addInner(second);
      break;
    }
    case SPLIT_THREE_LEFT: {
      setOrientation(kSideBySide);
      FSplitWindow* first = inner(m_first, kStacked);
      place(first, orMake(0, VP::e_top, 0));
      place(first, chosenAfter(1, VP::e_front, 0));
      addInner(first);
      place(this, orMake(2, VP::e_perspectiveView, 0));
      break;
    }
    case SPLIT_THREE_TOP: {
      setOrientation(kStacked);
      FSplitWindow* first = inner(m_first, kSideBySide);
      place(first, orMake(0, VP::e_top, 0));
      // Goes by index alone, so the selected view has no say in this mode.
      place(first, orMake(1, VP::e_front, 0));
      addInner(first);
      place(this, orMake(2, VP::e_perspectiveView, 0));
      break;
    }
    case SPLIT_FOUR: {
      // Two stacked columns side by side, views 0 and 1, then 2 and 3; each pane is half of a
      // half, a quarter.
      setOrientation(kSideBySide);
      FSplitWindow* first = inner(m_first, kStacked);
      place(first, orMake(0, VP::e_perspectiveView, 0));
      place(first, orMake(1, VP::e_top, 0));
      addInner(first);
      FSplitWindow* second = inner(m_second, kStacked);
      place(second, orMake(2, VP::e_front, 0));
      place(second, orMake(3, VP::e_right, 0));
      addInner(second);
      break;
    }
  }

  // The layout is done before the placed views and their windows are made visible again.
  invalidateLayout();
  layout();
  for (FView* view : placed) {
    view->setVisible(true);
    if (FViewWindow* window = view->getViewWindow()) window->setVisible(true);
  }
  FViewServer::setSelectedView(FViewServer::getSelectedView());
}

wxString FWorkspaceViewWindow::getXMLDescription() {
  // The workspace's own words: orientation 0 reads "vertical" (a vertical divider between panes
  // side by side), 1 "horizontal".
  return "<split-window id=\"" + getId() + "\" orientation=\"" +
         (getOrientation() == kSideBySide ? "vertical" : "horizontal") + "\">\n" +
         "</split-window>\n";
}

wxString FWorkspaceViewWindow::getViewXMLDescription(FView* view, const FSplitWindow* splitWindow) {
  if (!view || !splitWindow) return wxString();
  wxString percentage;
  // FromCDouble writes a dot whatever the locale, here with six decimals: a share of 50 reads
  // 50.000000.
  if (const FSplitWindowItem* item = splitWindow->getSplitWindowItem(view->getViewWindow()))
    percentage = wxString::FromCDouble(item->getWindowPercentage(), 6);
  return "<view view-point=\"" + getViewPointDescription(view) + "\" percentage=\"" + percentage +
         "\"/>\n";
}

wxString FWorkspaceViewWindow::getViewPointDescription(FView* view) {
  const CameraView* camera = view ? view->getCameraView() : nullptr;
  if (!camera) return wxString();
  const int viewPoint = camera->getViewpoint();
  return viewPoint >= 0 && viewPoint < 8 ? wxString(kViewPointWords[viewPoint]) : wxString();
}
