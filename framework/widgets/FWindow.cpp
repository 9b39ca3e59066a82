/*
 * Couples a framework window, which holds its own state, with an optional toolkit window called
 * the peer. Setters store the value first and pass it to the peer if there is one, so a window can
 * be set up before build() creates the peer and outlive its loss. Parent and child windows form a
 * tree that also supplies inherited colours and fonts. Incoming events go from the process methods
 * to the fire methods, which pick the listener call by event number; the simulated variants route
 * mouse events to child windows by position and send them enter and exit events.
 */
#include "framework/widgets/FWindow.h"

#include "framework/foundation/FEvent.h"
#include "framework/foundation/FInputEvent.h"
#include "framework/services/FToolTipServer.h"
#include "framework/services/FWorkspaceServer.h"
#include "framework/widgets/FFrame.h"
#include "framework/widgets/FGraphics.h"
#include "framework/widgets/FLayout.h"
#include "framework/widgets/FWindowWx.h"
#include "framework/widgets/WidgetImages.h"
#include "framework/widgets/FWxUtilities.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/window.h>

#include <algorithm>

namespace {

// The main frame's window part.
FWindow* mainFrameWindow() { return FWorkspaceServer::getMainFrame(); }

// A colour counts as set as soon as one component or the alpha differs from NULL_COLOR. Setting
// NULL_COLOR itself therefore returns a window to its parent's colour.
bool isColorSet(const Color& c) {
  const Color& n = Color::NULL_COLOR;
  return c.color.x() != n.color.x() || c.color.y() != n.color.y() || c.color.z() != n.color.z() ||
         c.alpha != n.alpha;
}

// Builds a framework event for one call and drops it afterwards.
template <class Event, class Call>
void sendHeld(Event* event, Call call) {
  MultiRefObject::AutoRefUnref hold(event, RefGuardBase::e_delete);
  call(*event);
}

}  // namespace

// There is no peer yet, so both calls change framework state only. The toolkit window comes later,
// with build().
FWindow::FWindow(FWindow* parent) {
  setVisible(false);
  setParent(parent);
}

FWindow::~FWindow() {
  // The tooltip server hears of the closing (8 is the closed event) while children, parent and
  // peer are still in place. This window's own listeners are not called from here.
  sendHeld(new FWindowEvent(this, 8), [](FWindowEvent& e) { FToolTipServer::onWindowClosedSimulated(e); });
  // Works on a copy because setParent(nullptr) makes each child erase itself from m_children,
  // which would invalidate a loop over the member.
  const std::vector<FWindow*> children = m_children;
  for (FWindow* child : children) {
    child->setParent(nullptr);
    // A child is detached, not deleted. If it has a peer, that peer may have just moved to the
    // main frame, where it would show up unless hidden.
    child->setVisible(false);
  }
  FContainer::setLayout2(nullptr);
  m_rolloverChild = nullptr;
  if (m_parent) {
    // The parent holds plain pointers to this window in its child list and as its rollover child;
    // both must go, or later mouse routing would use a destroyed window.
    m_parent->forgetRolloverChild(this);
    m_parent->removeChildWindow(this);
  }
  m_keyListeners.clear();
  m_mouseListeners.clear();
  m_mouseMotionListeners.clear();
  m_mouseWheelListeners.clear();
  m_windowListeners.clear();
  m_windowFocusListeners.clear();
  destroyPeer();
}

wxWindow* FWindow::getWxWindow() const { return static_cast<wxWindow*>(getWxObject()); }

void FWindow::build() {
  // A second call does nothing while a peer exists, and a window without a parent gets no peer
  // here.
  if (!m_parent || getWxObject()) return;
  // A toolkit child window needs its parent's window: under a parent not built yet, none.
  wxWindow* parentPeer = m_parent->getWxWindow();
  // A child that was built too early stays without a peer until build() is called on it again,
  // after its parent's.
  if (!parentPeer) return;
  setWxObject(new FWindowWx(this, parentPeer));
}

void FWindow::onPeerDestroyed(wxWindow* peer) {
  // The comparison protects a newer peer: a notice about an earlier one, arriving after a rebuild,
  // must not clear the current link.
  if (getWxObject() == peer) setWxObject(nullptr);
}

void FWindow::destroyPeer() {
  wxWindow* peer = getWxWindow();
  if (!peer) return;
  // Clearing the link first means that whatever calls back during the teardown finds no peer, and
  // a late onPeerDestroyed for this one has nothing left to clear.
  setWxObject(nullptr);
  // The peer need not be an FWindowPeer. One that is gets told to let go of this object before it
  // is deleted.
  if (auto* windowPeer = dynamic_cast<FWindowPeer*>(peer)) windowPeer->detachFrameworkWindow();
  // The toolkit asserts when a window that holds the capture goes away.
  if (peer->HasCapture()) peer->ReleaseMouse();
  if (wxWindow* parentPeer = peer->GetParent()) parentPeer->RemoveChild(peer);
  delete peer;
}

void FWindow::forgetRolloverChild(FWindow* child) {
  if (m_rolloverChild == child) m_rolloverChild = nullptr;
}

// Geometry and layout.

void FWindow::layout() {
  // Does nothing while the layout is still valid, so callers that need a new arrangement must call
  // invalidateLayout() first.
  if (isLayoutValid()) return;
  if (FLayout* l = getLayout2()) l->layout();
  setLayoutValid(true);
}

bool FWindow::computePreferredSize(int& w, int& h) {
  // The image is fetched on first need rather than when the id is set. As long as the source
  // returns null, each call asks again.
  if (!m_backgroundImage && !m_backgroundImageId.empty()) m_backgroundImage = WidgetImageSource::get().getImage(m_backgroundImageId);
  if (!m_backgroundImage) return FContainer::computePreferredSize(w, h);
  // With a background image the image decides the size, not the children: 100x20 with margins of 5
  // left and right and 2 above and below gives 110x24.
  w = m_backgroundImage->GetWidth() + m_leftMargin + m_rightMargin;
  h = m_backgroundImage->GetHeight() + m_topMargin + m_bottomMargin;
  storePreferredSize(w, h);
  return true;
}

void FWindow::setLayout2(FLayout* layout) {
  FContainer::setLayout2(layout);
  if (layout) {
    int w = 0;
    int h = 0;
    // A new layout starts with the present client size, but its children are not arranged until
    // layout() runs.
    getClientSize(w, h);
    layout->setSize(w, h);
  }
}

void FWindow::setVisible(bool visible) {
  FContainer::setVisible(visible);
  if (wxWindow* peer = getWxWindow()) peer->Show(visible);
  FToolTipServer::mustBeRaised();
}

bool FWindow::isVisible() {
  // The toolkit's shown state wins over the stored one and is copied back first, which is why this
  // getter is not const.
  if (wxWindow* peer = getWxWindow()) storeVisible(peer->IsShown());
  return FContainer::isVisible();
}

void FWindow::setPosition(int x, int y) {
  if (x == getXPosition() && y == getYPosition()) return;
  FContainer::setPosition(x, y);
  // Without the flag the toolkit would take a coordinate of -1 as "unchanged". With delegation
  // off, the position is just stored.
  if (wxWindow* peer = getWxWindow(); peer && isDelegationEnabled()) peer->Move(x, y, wxSIZE_ALLOW_MINUS_ONE);
}

void FWindow::setSize(int w, int h) {
  // An unchanged size is skipped only while the layout is valid, so calling with the same size
  // after invalidateLayout() still arranges the children again.
  if (isLayoutValid() && w == getWidth() && h == getHeight()) return;
  // The order matters: the layout is marked invalid so that layout() below does its work, and the
  // peer is resized before the layout asks for the client size, which is read from the peer.
  storeSize(w, h);
  invalidateLayout();
  // The toolkit reads -1 as "keep the current size": nothing below 0 reaches the peer.
  if (wxWindow* peer = getWxWindow(); peer && isDelegationEnabled())
    peer->SetSize(std::max(w, 0), std::max(h, 0));
  if (FLayout* l = getLayout2()) {
    int cw = 0;
    int ch = 0;
    getClientSize(cw, ch);
    l->setSize(cw, ch);
  }
  layout();
  sendContainerEvent(2);
}

void FWindow::setClientSize(int w, int h) {
  if (w == getWidth() && h == getHeight()) return;
  // The stored size is the client size here, and the layout receives the same numbers directly.
  // Unlike setSize(), this neither invalidates nor runs layout().
  storeSize(w, h);
  if (wxWindow* peer = getWxWindow(); peer && isDelegationEnabled())
    peer->SetClientSize(std::max(w, 0), std::max(h, 0));
  if (FLayout* l = getLayout2()) l->setSize(w, h);
  sendContainerEvent(2);
}

void FWindow::getClientSize(int& w, int& h) const {
  if (wxWindow* peer = getWxWindow()) {
    peer->GetClientSize(&w, &h);
    return;
  }
  // Without a peer there is no frame to subtract, so the full stored size stands in for the client
  // size.
  w = getWidth();
  h = getHeight();
}

void FWindow::windowToScreen(int& x, int& y) const {
  // Without a peer the point is left as it was, and screenToWindow() behaves the same way.
  if (wxWindow* peer = getWxWindow()) peer->ClientToScreen(&x, &y);
}

void FWindow::screenToWindow(int& x, int& y) const {
  if (wxWindow* peer = getWxWindow()) peer->ScreenToClient(&x, &y);
}

void FWindow::windowToRootWindow(int& x, int& y) const {
  // Adds positions up the tree and stops at the window that has no parent, whose own position is
  // not added. For a window at (5,5) in a panel at (10,20) of the root, the point (1,1) becomes
  // (16,26).
  for (const FWindow* w = this; w->m_parent; w = w->m_parent) {
    x += w->getXPosition();
    y += w->getYPosition();
  }
}

// Takes screen coordinates. The right and bottom edges are outside: with its origin at x = 200 and
// a width of 100, the window covers 200 to 299.
bool FWindow::contains(int x, int y) const {
  int ox = 0;
  int oy = 0;
  windowToScreen(ox, oy);
  return x >= ox && y >= oy && x < ox + getWidth() && y < oy + getHeight();
}

bool FWindow::isTopLevel() const {
  wxWindow* peer = getWxWindow();
  return peer && peer->IsTopLevel();
}

// Hierarchy.

void FWindow::setParent(FWindow* parent) {
  // The old parent lets go of its rollover pointer and its list entry before the new parent takes
  // over, so a window is never listed under both.
  if (m_parent) {
    m_parent->forgetRolloverChild(this);
    m_parent->removeChildWindow(this);
  }
  m_parent = parent;
  if (m_parent) m_parent->addChildWindow(this);
  wxWindow* peer = getWxWindow();
  if (!peer) return;
  // A window that loses its parent while it has a peer is hosted by the main frame's peer,
  // although m_parent stays null.
  FWindow* host = parent ? parent : mainFrameWindow();
  wxWindow* hostPeer = host ? host->getWxWindow() : nullptr;
  if (hostPeer) {
    if (peer->GetParent() != hostPeer) peer->Reparent(hostPeer);
  } else {
    // A plain toolkit child window cannot stand alone: without a window to hold it, the peer
    // goes and the window keeps its state until it is built again.
    destroyPeer();
  }
}

bool FWindow::addChildWindow(FWindow* child) {
  // Null and duplicates are refused. Since a child is listed at most once, the single erase in
  // removeChildWindow() removes it completely.
  if (!child || findChildWindow(child) >= 0) return false;
  m_children.push_back(child);
  return true;
}

FWindow* FWindow::getChildWindow(int index) const {
  return index >= 0 && index < getNumberOfChildWindows() ? m_children[static_cast<size_t>(index)] : nullptr;
}

int FWindow::findChildWindow(FWindow* child) const {
  if (!child) return -1;
  auto it = std::find(m_children.begin(), m_children.end(), child);
  return it == m_children.end() ? -1 : static_cast<int>(it - m_children.begin());
}

bool FWindow::removeChildWindow(FWindow* child) {
  const int index = findChildWindow(child);
  if (index < 0) return false;
  m_children.erase(m_children.begin() + index);
  return true;
}

// State.

bool FWindow::isShowing() {
  // Climbs to the root: a visible window inside a hidden parent is not showing.
  if (!isVisible()) return false;
  return m_parent ? m_parent->isShowing() : true;
}

void FWindow::setEnabled(bool enabled) {
  m_enabled = enabled;
  if (wxWindow* peer = getWxWindow()) peer->Enable(enabled);
  repaint();
}

bool FWindow::areAllParentsEnabled() const {
  // Starts at the parent, so this window's own flag plays no part in the answer.
  for (const FWindow* w = m_parent; w; w = w->m_parent)
    if (!w->isEnabled()) return false;
  return true;
}

bool FWindow::isFocused() const {
  wxWindow* peer = getWxWindow();
  // Only the peer itself counts. Focus in a toolkit window nested inside it gives false.
  return peer && wxWindow::FindFocus() == peer;
}

bool FWindow::requestFocus() {
  if (m_focusable)
    if (wxWindow* peer = getWxWindow()) peer->SetFocus();
  // The result tells whether the window accepts focus, not whether it got it: a focusable window
  // without a peer also returns true.
  return m_focusable;
}

void FWindow::captureMouse() {
  wxWindow* peer = getWxWindow();
  // The toolkit asserts on a second capture by the same window and on a release without one, so
  // this method and releaseMouse() both check first and can be called repeatedly.
  if (peer && !peer->HasCapture()) peer->CaptureMouse();
}

void FWindow::releaseMouse() {
  wxWindow* peer = getWxWindow();
  if (peer && peer->HasCapture()) peer->ReleaseMouse();
}

bool FWindow::isMouseCaptured() const {
  wxWindow* peer = getWxWindow();
  return peer && peer->HasCapture();
}

void FWindow::setToolTipText(const wxString& text) {
  m_toolTipText = text;
  if (wxWindow* peer = getWxWindow()) peer->SetToolTip(text);
}

void FWindow::setTooTipEnabled(bool enabled) {
  m_toolTipEnabled = enabled;
  // The framework's own tooltip replaces the native one while it is enabled.
  if (wxWindow* peer = getWxWindow()) peer->SetToolTip(enabled ? wxString() : m_toolTipText);
}

// Appearance.

void FWindow::setBackgroundColor(const Color& color) {
  m_backgroundColor = color;
  if (wxWindow* peer = getWxWindow()) peer->SetBackgroundColour(FWxUtilities::convertColor(color));
}

Color FWindow::getBackgroundColor() const {
  // The window's own colour comes first, then the nearest ancestor that has one; if the root has
  // none either, the result is NULL_COLOR. Foreground and border colours are looked up in the same
  // way.
  if (isColorSet(m_backgroundColor)) return m_backgroundColor;
  return m_parent ? m_parent->getBackgroundColor() : Color::NULL_COLOR;
}

bool FWindow::isBackgroundSet() const { return isColorSet(m_backgroundColor); }

void FWindow::setForegroundColor(const Color& color) {
  m_foregroundColor = color;
  if (wxWindow* peer = getWxWindow()) peer->SetForegroundColour(FWxUtilities::convertColor(color));
}

Color FWindow::getForegroundColor() const {
  if (isColorSet(m_foregroundColor)) return m_foregroundColor;
  return m_parent ? m_parent->getForegroundColor() : Color::NULL_COLOR;
}

bool FWindow::isForegroundSet() const { return isColorSet(m_foregroundColor); }

Color FWindow::getBorderColor() const {
  if (isColorSet(m_borderColor)) return m_borderColor;
  return m_parent ? m_parent->getBorderColor() : Color::NULL_COLOR;
}

bool FWindow::isBorderColorSet() const { return isColorSet(m_borderColor); }

void FWindow::setFont(const FFont& font) {
  m_font = font;
  if (wxWindow* peer = getWxWindow()) peer->SetFont(FWxUtilities::convertFont(font));
}

FFont FWindow::getFont() const {
  if (isFontSet()) return m_font;
  // A root without a font of its own returns its unset m_font, so the caller can receive a font
  // that was never chosen.
  return m_parent ? m_parent->getFont() : m_font;
}

void FWindow::getStringSize(const wxString& text, int& w, int& h) const {
  w = 0;
  h = 0;
  wxWindow* peer = getWxWindow();
  if (!peer || text.empty()) return;
  // Measures with the framework font, inherited if need be, and not with whatever font the peer
  // holds. Without a peer, or for an empty text, the size stays 0x0.
  const wxFont font = FWxUtilities::convertFont(getFont());
  peer->GetTextExtent(text, &w, &h, nullptr, nullptr, &font);
}

void FWindow::setBackgroundImageId(const wxString& id) {
  m_backgroundImageId = id;
  // Dropping the old image makes the next paint() or computePreferredSize() load the one for the
  // new id. The bitmap record is looked up right away.
  m_backgroundImage = nullptr;
  m_backgroundBitmap = id.empty() ? nullptr : WidgetImageSource::get().getBitmapInfo(id);
}

void FWindow::paint(FGraphics& g) {
  if (!g.getDC() || !m_painted) return;
  if (!m_backgroundImage && !m_backgroundImageId.empty()) m_backgroundImage = WidgetImageSource::get().getImage(m_backgroundImageId);
  if (m_backgroundImage) {
    // An image without its record paints nothing at all, not even the background colour.
    if (!m_backgroundBitmap) return;
    const int iw = m_backgroundImage->GetWidth();
    const int ih = m_backgroundImage->GetHeight();
    // Being too small in one direction is enough for tiling: a 64x64 image in a 200x50 window is
    // tiled because 64 is less than 200. Otherwise it is drawn once, at the left and top margins.
    if (iw < getWidth() || ih < getHeight())
      g.drawTileImage(WidgetImageSource::get().getRecordImage(m_backgroundBitmap), IMAGE_PLAIN, 0, 0, -1, -1);
    else
      PaintImageOverBackground(g.getDC(), m_backgroundBitmap, iw, ih, m_backgroundColor, m_leftMargin, m_topMargin);
    return;
  }
  const bool rect = (m_borderFlags & BORDER_RECT) != 0;
  // Clearing is held one pixel inside the edge to spare the line that paintBorder() draws there.
  // The clip is then widened to the whole window again.
  if (rect) g.setClip(1, 1, getWidth() - 2, getHeight() - 2);
  g.setColor(getBackgroundColor());
  g.clear();
  if (rect) g.setClip(0, 0, getWidth(), getHeight());
}

void FWindow::PaintImageOverBackground(wxDC* dc, BitmapInfo* record, int w, int h, const Color& background,
                                       int x, int y) {
  const wxImage* image = record ? WidgetImageSource::get().getRecordImage(record) : nullptr;
  if (!dc || !image || !image->IsOk()) return;
  // An opaque image can go straight to the target. One with alpha or a mask is first blended with
  // the background colour off screen, and the finished w by h block then replaces what was on the
  // target.
  if (!image->HasAlpha() && !image->HasMask()) {
    dc->DrawBitmap(wxBitmap(*image), x, y, false);
    return;
  }
  if (w <= 0 || h <= 0) return;
  wxBitmap composed(w, h, 32);
  {
    // The inner scope ends the memory DC before the bitmap is drawn, because a bitmap should not
    // be used elsewhere while it is selected into a DC.
    wxMemoryDC memory(composed);
    memory.SetBackground(wxBrush(FWxUtilities::convertColor(background)));
    memory.Clear();
    memory.DrawBitmap(wxBitmap(*image), 0, 0, true);
  }
  dc->DrawBitmap(composed, x, y, false);
}

void FWindow::paintBorder(FGraphics& g) {
  // BORDER_NONE overrides all other flags, and BORDER_RECT overrides the single sides, which can
  // otherwise be combined freely.
  if (m_borderFlags & BORDER_NONE) return;
  g.setColor(getBorderColor());
  const int w = getWidth();
  const int h = getHeight();
  if (m_borderFlags & BORDER_RECT) {
    g.drawRectangle(0, 0, w, h);
    return;
  }
  if (m_borderFlags & BORDER_TOP) g.drawLine(0, 0, w, 0);
  if (m_borderFlags & BORDER_RIGHT) g.drawLine(w - 1, 0, w - 1, h);
  if (m_borderFlags & BORDER_BOTTOM) g.drawLine(0, h - 1, w, h - 1);
  if (m_borderFlags & BORDER_LEFT) g.drawLine(0, 0, 0, h);
}

void FWindow::paintImmediately() {
  // Update() paints only what is already marked as needing it. To see a change at once, call
  // repaint() first, which marks the window, and then this.
  if (wxWindow* peer = getWxWindow()) peer->Update();
}

void FWindow::repaint() {
  if (wxWindow* peer = getWxWindow()) peer->Refresh(true);
}

// Dispatch.

void FWindow::processKeyEvent(FKeyEvent& e) { fireKeyEvent(e); }

void FWindow::processMouseEvent(FMouseEvent& e) {
  // Tooltip handling, and for a press (6) the request for focus, come before the listeners are
  // called. Other kinds go straight to the listeners.
  switch (e.getMouseEvent()) {
    case 4: FToolTipServer::onMouseEnteredSimulated(e); break;
    case 5: FToolTipServer::onMouseExitedSimulated(e); break;
    case 6:
      if (isFocusable()) requestFocus();
      FToolTipServer::onMousePressedSimulated(e);
      break;
    default: break;
  }
  fireMouseEvent(e);
}

void FWindow::processMouseMotionEvent(FMouseEvent& e) { fireMouseMotionEvent(e); }
void FWindow::processMouseWheelEvent(FMouseWheelEvent& e) { fireMouseWheelEvent(e); }
void FWindow::processWindowEvent(FWindowEvent& e) { fireWindowEvent(e); }
void FWindow::processWindowFocusEvent(FWindowEvent& e) { fireWindowFocusEvent(e); }

namespace {

// Event positions are 16-bit, so both coordinates must lie between -32768 and 32767 to survive the
// cast.
Vector2s toVector(int x, int y) { return Vector2s(static_cast<int16_t>(x), static_cast<int16_t>(y)); }

}  // namespace

void FWindow::processMouseEventSimulated(FMouseEvent& e) {
  int x = e.getMousePosition().x();
  int y = e.getMousePosition().y();
  // Screen coordinates are the common ground between this window and its children. With this
  // window at (100,100) and a child at (130,110), an event at (40,15) becomes (140,115) on screen
  // and (10,5) in the child.
  windowToScreen(x, y);
  FWindow* child = getRolloverChildWindow(x, y);
  updateCurrentRolloverChildWindow(child, x, y);
  const int kind = e.getMouseEvent();
  // Enter (4) and exit (5) stop here, since the update above has already sent the children
  // concerned their own.
  if (kind == 4 || kind == 5 || !m_rolloverChild) return;
  FWindow* target = m_rolloverChild;
  // The child gets a copy with its own source and position, so the caller's event stays unchanged
  // for further use.
  auto* copy = new FMouseEvent(e);
  MultiRefObject::AutoRefUnref hold(copy, RefGuardBase::e_delete);
  copy->setSource(target);
  int cx = x;
  int cy = y;
  target->screenToWindow(cx, cy);
  copy->setMousePosition(toVector(cx, cy));
  target->processMouseEvent(*copy);
}

void FWindow::processMouseMotionEventSimulated(FMouseEvent& e) {
  int x = e.getMousePosition().x();
  int y = e.getMousePosition().y();
  windowToScreen(x, y);
  FWindow* source = getRolloverChildWindow(x, y);
  // A motion that crosses into or out of a child yields just the exit and enter events. The motion
  // itself is passed on only when the pointer was already in that child.
  if (!source || source != m_rolloverChild) {
    updateCurrentRolloverChildWindow(source, x, y);
    return;
  }
  auto* copy = new FMouseEvent(e);
  MultiRefObject::AutoRefUnref hold(copy, RefGuardBase::e_delete);
  copy->setSource(source);
  int cx = x;
  int cy = y;
  source->screenToWindow(cx, cy);
  copy->setMousePosition(toVector(cx, cy));
  source->processMouseMotionEvent(*copy);
}

FWindow* FWindow::getRolloverChildWindow(int x, int y) {
  // The current child is asked first, so where children overlap it keeps the pointer until the
  // pointer leaves it. After that the first match in list order wins.
  if (m_rolloverChild && m_rolloverChild->contains(x, y)) return m_rolloverChild;
  for (FWindow* child : m_children)
    if (child != m_rolloverChild && child->contains(x, y)) return child;
  return nullptr;
}

void FWindow::updateCurrentRolloverChildWindow(FWindow* child, int x, int y) {
  if (child == m_rolloverChild) return;
  // One event object serves both calls, so source, kind and position are set anew for each. The
  // old child gets its exit before the new one gets its enter.
  auto* event = new FMouseEvent();
  MultiRefObject::AutoRefUnref hold(event, RefGuardBase::e_delete);
  if (FWindow* old = m_rolloverChild) {
    event->setSource(old);
    event->setMouseEvent(5);
    int cx = x;
    int cy = y;
    old->screenToWindow(cx, cy);
    event->setMousePosition(toVector(cx, cy));
    old->processMouseEvent(*event);
  }
  if (child) {
    event->setSource(child);
    event->setMouseEvent(4);
    int cx = x;
    int cy = y;
    child->screenToWindow(cx, cy);
    event->setMousePosition(toVector(cx, cy));
    child->processMouseEvent(*event);
  }
  // Set last: while both handlers run, m_rolloverChild still names the old child. A null child
  // records that the pointer is over none.
  m_rolloverChild = child;
}

void FWindow::fireKeyEvent(FKeyEvent& e) {
  // Event numbers without a case are dropped silently here and in the other fire methods with a
  // switch, so a new kind needs a case as well as a listener call.
  switch (e.getKeyEvent()) {
    case 1: fireKeyPressed(e); break;
    case 2: fireKeyReleased(e); break;
    default: break;
  }
}

void FWindow::fireKeyPressed(FKeyEvent& e) {
  m_keyListeners.dispatch(false, [&](FKeyListener* l) { l->onKeyPressed(e); });
}

void FWindow::fireKeyReleased(FKeyEvent& e) {
  m_keyListeners.dispatch(false, [&](FKeyListener* l) { l->onKeyReleased(e); });
}

void FWindow::fireMouseEvent(FMouseEvent& e) {
  // Kinds 1 and 2 are motion and have their own path in fireMouseMotionEvent(); sent here, they
  // would reach no listener.
  switch (e.getMouseEvent()) {
    case 4: fireMouseEntered(e); break;
    case 5: fireMouseExited(e); break;
    case 6: fireMousePressed(e); break;
    case 7: fireMouseReleased(e); break;
    case 8: fireMouseClicked(e); break;
    default: break;
  }
}

void FWindow::fireMouseClicked(FMouseEvent& e) {
  m_mouseListeners.dispatch(false, [&](FMouseListener* l) { l->onMouseClicked(e); });
}

void FWindow::fireMouseEntered(FMouseEvent& e) {
  m_mouseListeners.dispatch(false, [&](FMouseListener* l) { l->onMouseEntered(e); });
}

void FWindow::fireMouseExited(FMouseEvent& e) {
  m_mouseListeners.dispatch(false, [&](FMouseListener* l) { l->onMouseExited(e); });
}

void FWindow::fireMousePressed(FMouseEvent& e) {
  m_mouseListeners.dispatch(false, [&](FMouseListener* l) { l->onMousePressed(e); });
}

void FWindow::fireMouseReleased(FMouseEvent& e) {
  m_mouseListeners.dispatch(false, [&](FMouseListener* l) { l->onMouseReleased(e); });
}

void FWindow::fireMouseMotionEvent(FMouseEvent& e) {
  switch (e.getMouseEvent()) {
    case 1: fireMouseMotionMoved(e); break;
    case 2: fireMouseMotionDragged(e); break;
    default: break;
  }
}

void FWindow::fireMouseMotionDragged(FMouseEvent& e) {
  m_mouseMotionListeners.dispatch(false, [&](FMouseMotionListener* l) { l->onMouseDragged(e); });
}

void FWindow::fireMouseMotionMoved(FMouseEvent& e) {
  m_mouseMotionListeners.dispatch(false, [&](FMouseMotionListener* l) { l->onMouseMoved(e); });
}

void FWindow::fireMouseWheelEvent(FMouseWheelEvent& e) { fireMouseWheelMoved(e); }

void FWindow::fireMouseWheelMoved(FMouseWheelEvent& e) {
  m_mouseWheelListeners.dispatch(false, [&](FMouseWheelListener* l) { l->onMouseWheelMoved(e); });
}

void FWindow::fireWindowEvent(FWindowEvent& e) {
  // Numbers 4 and 5 are absent because they are focus changes, which fireWindowFocusEvent()
  // delivers to a separate listener list.
  switch (e.getId()) {
    case 0: fireWindowActivated(e); break;
    case 1: fireWindowDeactivated(e); break;
    case 2: fireWindowIconified(e); break;
    case 3: fireWindowDeiconified(e); break;
    case 6: fireWindowOpened(e); break;
    case 7: fireWindowClosing(e); break;
    case 8: fireWindowClosed(e); break;
    case 9: fireWindowCollapsed(e); break;
    case 10: fireWindowExpanded(e); break;
    default: break;
  }
}

void FWindow::fireWindowActivated(FWindowEvent& e) {
  m_windowListeners.dispatch(false, [&](FWindowListener* l) { l->onWindowActivated(e); });
}

void FWindow::fireWindowDeactivated(FWindowEvent& e) {
  m_windowListeners.dispatch(false, [&](FWindowListener* l) { l->onWindowDeactivated(e); });
}

void FWindow::fireWindowIconified(FWindowEvent& e) {
  m_windowListeners.dispatch(false, [&](FWindowListener* l) { l->onWindowIconified(e); });
}

void FWindow::fireWindowDeiconified(FWindowEvent& e) {
  m_windowListeners.dispatch(false, [&](FWindowListener* l) { l->onWindowDeiconified(e); });
}

void FWindow::fireWindowOpened(FWindowEvent& e) {
  m_windowListeners.dispatch(false, [&](FWindowListener* l) { l->onWindowOpened(e); });
}

void FWindow::fireWindowClosed(FWindowEvent& e) {
  m_windowListeners.dispatch(false, [&](FWindowListener* l) { l->onWindowClosed(e); });
}

void FWindow::fireWindowClosing(FWindowEvent& e) {
  m_windowListeners.dispatch(false, [&](FWindowListener* l) { l->onWindowClosing(e); });
}

void FWindow::fireWindowCollapsed(FWindowEvent& e) {
  // The first argument is true here and for the expanded event but false in this class's other
  // dispatches, so take care when copying one of these methods.
  m_windowListeners.dispatch(true, [&](FWindowListener* l) { l->onWindowCollapsed(e); });
}

void FWindow::fireWindowExpanded(FWindowEvent& e) {
  m_windowListeners.dispatch(true, [&](FWindowListener* l) { l->onWindowExpanded(e); });
}

void FWindow::fireWindowFocusEvent(FWindowEvent& e) {
  switch (e.getId()) {
    case 4: fireWindowGainedFocus(e); break;
    case 5: fireWindowLostFocus(e); break;
    default: break;
  }
}

void FWindow::fireWindowGainedFocus(FWindowEvent& e) {
  m_windowFocusListeners.dispatch(false, [&](FWindowFocusListener* l) { l->onWindowGainedFocus(e); });
}

void FWindow::fireWindowLostFocus(FWindowEvent& e) {
  m_windowFocusListeners.dispatch(false, [&](FWindowFocusListener* l) { l->onWindowLostFocus(e); });
}
