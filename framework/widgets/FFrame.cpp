/*
 * Runs a top-level window: its toolkit peer, its nested border layouts and, for a frame with an
 * id, the preferences that remember position, size and visibility. The public setters go through
 * FWindow and then write the preference, while the update...FromPreference methods call FWindow
 * directly, so that reading a preference does not write it back. State set before build is stored,
 * and build gives the new peer the stored position and size.
 */
#include "framework/widgets/FFrame.h"

#include "framework/foundation/FInputEvent.h"
#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"
#include "framework/services/FScreenDeviceServer.h"
#include "framework/services/FShortCutServer.h"
#include "framework/services/FWorkspaceServer.h"
#include "framework/widgets/FBorderLayout.h"
#include "framework/widgets/FFrameWx.h"
#include "framework/widgets/FMenu.h"
#include "framework/widgets/FStatusBar.h"

#include <wx/gdicmn.h>

#include <cmath>

namespace {

// The frame's preference of key, made and registered in "hidden-group" when nobody has yet.
Param* framePreference(const wxString& key, Param::Type type) {
  if (Param* existing = Preferences::find(key)) return existing;
  auto* p = new Param(key, type, "params-no-help", 0);
  if (type == Param::e_v3f)
    p->v3fSetConfig(Vector3f(0, 0, 0), 2, "X", "Y", "Z", false, Vector3f(0, 0, 0), Vector3f(1, 1, 1),
                    Vector3f(0.1f, 0.1f, 0.1f));
  else
    p->boolSetConfig(false, 2);
  // When the registration is refused the parameter is still owned here, so it is deleted and the
  // key looked up again. That can give null, which the users of the preferences test for.
  if (!Preferences::add(p, "hidden-group", true)) {
    delete p;
    return Preferences::find(key);
  }
  return p;
}

// x and y of a stored vector as ints; false when either is not finite or not an int.
bool storedInts(const Param* p, int& x, int& y) {
  const Vector3f v = p->getV3fValue();
  // Converting a float outside the int range is undefined, hence the test before the casts. The
  // upper bound is exclusive because 2147483647 has no exact float, while 2147483648 does.
  const auto fits = [](float f) { return std::isfinite(f) && f >= -2147483648.0f && f < 2147483648.0f; };
  if (!fits(v.x()) || !fits(v.y())) return false;
  x = static_cast<int>(v.x());
  y = static_cast<int>(v.y());
  return true;
}

// Coordinates pass through floats, which hold whole numbers exactly up to 16777216. With asDefault
// the value also becomes what the parameter counts as its default.
void storeVector(Param* p, int x, int y, bool asDefault) {
  if (!p) return;
  const Vector3f v(static_cast<float>(x), static_cast<float>(y), 0);
  p->setV3fValue(v, nullptr);
  if (asDefault) p->getDefaultValue().setV3fValue(v);
}

}  // namespace

// The root holds the menu bar layout in the north and the content layout in the centre. The frame
// takes its own reference to both, so its pointers stay valid if the root is replaced; the
// destructor gives them back. An id of "tools" leads to the keys "tools-position", "tools-size"
// and "tools-visible"; an empty id makes no preferences.
FFrame::FFrame(FWindow* parent, const wxString& id) : FWindow(parent) {
  setId(id);
  auto* root = new FBorderLayout(0, 0);
  m_menuBarLayout = new FBorderLayout(0, 0);
  m_menuBarLayout->ref();
  m_contentLayout = new FBorderLayout(0, 0);
  m_contentLayout->ref();
  root->addContainer(m_menuBarLayout, FBorderLayout::BORDER_NORTH, ALIGN_CENTER, FILL_BOTH);
  root->addContainer(m_contentLayout, FBorderLayout::BORDER_CENTER, ALIGN_CENTER, FILL_BOTH);
  setLayout2(root);
  if (id.empty()) return;
  m_positionPreference = framePreference(id + "-position", Param::e_v3f);
  m_sizePreference = framePreference(id + "-size", Param::e_v3f);
  m_visiblePreference = framePreference(id + "-visible", Param::e_bool);
}

FFrame::~FFrame() {
  // The peer goes while the frame is whole.
  destroyPeer();
  if (m_menuBar) m_menuBar->unref();
  m_menuBar = nullptr;
  setStatusBar(nullptr);
  m_menuBarLayout->unref();
  m_contentLayout->unref();
}

wxWindow* FFrame::peerParent() const { return getParent() ? getParent()->getWxWindow() : nullptr; }

long FFrame::peerStyle() const {
  return isDecorated() ? wxDEFAULT_FRAME_STYLE
                       : wxBORDER_NONE | wxFRAME_SHAPED | wxFRAME_FLOAT_ON_PARENT | wxFRAME_TOOL_WINDOW | wxFRAME_NO_TASKBAR;
}

wxWindow* FFrame::makePeer() { return new FFrameWx(this, peerParent(), peerStyle()); }

// A second call does nothing. Unless both stored sides are positive the peer is only moved and
// keeps the size the toolkit gave it.
void FFrame::build() {
  if (getWxObject()) return;
  wxWindow* peer = makePeer();
  setWxObject(peer);
  if (getWidth() > 0 && getHeight() > 0)
    peer->SetSize(getXPosition(), getYPosition(), getWidth(), getHeight());
  else
    peer->Move(getXPosition(), getYPosition());
}

// Unlike the container's fit, this applies the preferred size to the client area, so borders and
// title come on top of it. Stale preferred sizes are dropped before measuring.
void FFrame::fit() {
  invalidatePreferredSize();
  int w = 0;
  int h = 0;
  computePreferredSize(w, h);
  setClientSize(w, h);
  invalidateLayout();
  layout();
}

void FFrame::setVisible(bool visible) {
  FWindow::setVisible(visible);
  updatePreferenceFromVisible();
}

void FFrame::setPosition(int x, int y) {
  // Has to be read before the new position is stored. A frame at 0, 0 counts as not yet placed:
  // moving it to 300, 200 stores that as value and default, and a later move to 400, 200 changes
  // the value alone.
  m_firstPlacement = getXPosition() == 0 && getYPosition() == 0;
  FWindow::setPosition(x, y);
  updatePreferenceFromPosition();
  m_firstPlacement = false;
}

void FFrame::setSize(int w, int h) {
  // The same rule for sizes: a change from 0 x 0 also sets the preference's default.
  m_firstPlacement = getWidth() == 0 && getHeight() == 0;
  FWindow::setSize(w, h);
  updatePreferenceFromSize();
  m_firstPlacement = false;
}

void FFrame::getSize(int& w, int& h) const {
  if (wxWindow* peer = getWxWindow()) peer->GetSize(&w, &h);
}

// Key listeners hear the event before the short cut server gets it.
void FFrame::processKeyEvent(FKeyEvent& e) {
  fireKeyEvent(e);
  FShortCutServer::executeCommand(e);
}

void FFrame::setTitle(const wxString& title) {
  m_title = title;
  if (auto* peer = dynamic_cast<wxTopLevelWindow*>(getWxWindow())) peer->SetTitle(title);
}

// As with the layout, the new bar is referenced before the old one is released, so setting the
// same bar again is harmless to its count.
void FFrame::setMenuBar(FMenuBar* bar) {
  if (bar) bar->ref();
  FMenuBar* old = m_menuBar;
  m_menuBar = bar;
  if (old) old->unref();
  if (bar && m_menuBarLayout) m_menuBarLayout->addContainer(bar, FBorderLayout::BORDER_SOUTH, ALIGN_CENTER, FILL_BOTH);
}

// Holds a reference and does not place the bar in a layout; the destructor passes null to release
// it.
void FFrame::setStatusBar(FStatusBar* bar) {
  if (bar) bar->ref();
  FStatusBar* old = m_statusBar;
  m_statusBar = bar;
  if (old) old->unref();
}

void FFrame::setExtendedState(ExtendedState state) {
  // Returning to NORMAL needs the state being left, since iconizing and maximizing are undone by
  // different toolkit calls. Without a peer the state is only stored.
  const ExtendedState previous = m_extendedState;
  m_extendedState = state;
  auto* peer = dynamic_cast<wxTopLevelWindow*>(getWxWindow());
  if (!peer) return;
  if (state == ICONIFIED)
    peer->Iconize(true);
  else if (state == MAXIMIZED)
    peer->Maximize(true);
  else if (state == NORMAL && previous == ICONIFIED)
    peer->Iconize(false);
  else if (state == NORMAL && previous == MAXIMIZED)
    peer->Maximize(false);
}

// Reading refreshes the stored state from the peer, and setExtendedState later takes that as the
// state being left. A peer that reports both counts as maximized.
FFrame::ExtendedState FFrame::getExtendedState() {
  if (auto* peer = dynamic_cast<wxTopLevelWindow*>(getWxWindow()))
    m_extendedState = peer->IsMaximized() ? MAXIMIZED : (peer->IsIconized() ? ICONIFIED : NORMAL);
  return m_extendedState;
}

void FFrame::setFullScreen(bool fullScreen) {
  m_fullScreen = fullScreen;
  if (auto* peer = dynamic_cast<wxTopLevelWindow*>(getWxWindow())) peer->ShowFullScreen(fullScreen, wxFULLSCREEN_ALL);
}

void FFrame::centreOnScreen() {
  int dw = 0;
  int dh = 0;
  wxDisplaySize(&dw, &dh);
  int w = getWidth();
  int h = getHeight();
  getSize(w, h);
  // On a 1920 x 1080 display a frame of 800 x 600 goes to 560, 240.
  setPosition((dw - w) / 2, (dh - h) / 2);
}

void FFrame::centreOnParent() {
  FWindow* parent = getParent();
  if (!parent) {
    centreOnScreen();
    return;
  }
  int px = 0;
  int py = 0;
  // A frame's getSize leaves the outputs as they are without a peer: they start from the
  // stored size.
  int pw = parent->getWidth();
  int ph = parent->getHeight();
  parent->getPosition(px, py);
  parent->getSize(pw, ph);
  int w = getWidth();
  int h = getHeight();
  getSize(w, h);
  // For a parent of 1000 x 800 at 100, 50 and a frame of 400 x 300 this gives 300 + 100 = 400 and
  // 250 + 50 = 300.
  setPosition((pw - w) / 2 + px, (ph - h) / 2 + py);
}

// Moves a frame that passes the right edge of the combined screens back to that edge. One that
// passes the bottom and has a parent flips above the anchor: at y 1000 with height 200 and an
// anchor 30 high it goes to 1000 - 230 = 770, so its lower edge meets the top of an anchor it
// opened directly below.
void FFrame::checkPosition(FWindow* anchor) {
  int x = 0;
  int y = 0;
  getPosition(x, y);
  int w = getWidth();
  int h = getHeight();
  getSize(w, h);
  int sx = 0;
  int sy = 0;
  int sw = 0;
  int sh = 0;
  FScreenDeviceServer::hackGetTotalScreensSize(sx, sy, sw, sh);
  if (x + w > sx + sw) x = sx + sw - w;
  if (y + h > sy + sh && getParent()) y -= (anchor ? anchor->getHeight() : 0) + h;
  setPosition(x, y);
}

void FFrame::updatePositionFromPreference() {
  int x = 0;
  int y = 0;
  // Going through FFrame::setPosition would, for a frame still at 0, 0, turn the remembered
  // position into the default.
  if (m_positionPreference && storedInts(m_positionPreference, x, y)) FWindow::setPosition(x, y);
}

void FFrame::updateSizeFromPreference() {
  int w = 0;
  int h = 0;
  // Negative sides are refused here, whereas a negative position is valid, as on a screen left of
  // the main one.
  if (m_sizePreference && storedInts(m_sizePreference, w, h) && w >= 0 && h >= 0) FWindow::setSize(w, h);
}

void FFrame::updateVisibleFromPreference() {
  if (m_visiblePreference) FWindow::setVisible(m_visiblePreference->getBoolValue());
}

void FFrame::updatePreferenceFromPosition() {
  storeVector(m_positionPreference, getXPosition(), getYPosition(), m_firstPlacement);
}

void FFrame::updatePreferenceFromSize() {
  storeVector(m_sizePreference, getWidth(), getHeight(), m_firstPlacement);
}

void FFrame::updatePreferenceFromVisible() {
  if (m_visiblePreference) m_visiblePreference->setBoolValue(isVisible(), nullptr);
}

// False means that there is no main frame, not that the toolkit refused.
bool FFrame::iconizeMainFrame() {
  FFrame* frame = FWorkspaceServer::getMainFrame();
  if (!frame) return false;
  frame->setExtendedState(ICONIFIED);
  return true;
}

bool FFrame::setMainFrameFullScreen(bool fullScreen) {
  FFrame* frame = FWorkspaceServer::getMainFrame();
  if (!frame) return false;
  frame->setFullScreen(fullScreen);
  return true;
}
