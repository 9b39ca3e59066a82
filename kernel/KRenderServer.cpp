/*
 * A drawing request sets its flag inside a lock/unlock pair, so one made outside a lock is served
 * at once and one made under a lock waits for the outermost unlock. While the manager draws,
 * m_inManager turns lock and unlock into no-ops, yet requests made from the drawing still reach
 * the flags. The partial redraw half keeps two chains of three areas, each with a validity flag,
 * which onSwapBuffers shifts by one frame. The low-resolution and render-type methods pass through
 * to the installed manager and have a neutral result without one.
 */
#include "kernel/KRenderServer.h"

KRenderManager* KRenderServer::m_currentManager = nullptr;
int KRenderServer::m_numLocks = 0;
bool KRenderServer::m_inManager = false;
bool KRenderServer::m_requireRender = false;
bool KRenderServer::m_requireAutoHighlight = false;
bool KRenderServer::m_supportVBOIndex = false;
bool KRenderServer::m_supportPartRedrawMode = true;
bool KRenderServer::m_partRedrawMode = false;
bool KRenderServer::m_canRedrawPart = false;
KRect2D KRenderServer::m_partToRedraw;
KRect2D KRenderServer::m_modifiedPart;
KRect2D KRenderServer::m_lastModifiedPart;
KRect2D KRenderServer::m_previousModifiedPart;
bool KRenderServer::m_modifiedPartValid = false;
bool KRenderServer::m_lastModifiedPartValid = false;
bool KRenderServer::m_previousModifiedPartValid = false;
KRect2D KRenderServer::m_feedbackPart;
KRect2D KRenderServer::m_lastFeedbackPart;
KRect2D KRenderServer::m_previousFeedbackPart;
bool KRenderServer::m_feedbackPartValid = false;
bool KRenderServer::m_lastFeedbackPartValid = false;
bool KRenderServer::m_previousFeedbackPartValid = false;
QsArray<bool> KRenderServer::m_partRedrawModeStack;
KListenerArray<KRenderListener> KRenderServer::m_listeners;

// --- manager -------------------------------------------------------------------------------

void KRenderServer::setCurrentManager(KRenderManager* manager) {
  // Reinstalling the same manager leaves its reference count as it is.
  if (manager == m_currentManager) return;
  // Reference the new manager first: it may be held only through the old one.
  if (manager) manager->ref();
  // The old manager may be destroyed here, if this server held its last reference.
  if (m_currentManager) m_currentManager->unref();
  m_currentManager = manager;
}

// --- rendering requests --------------------------------------------------------------------

void KRenderServer::lock() {
  // Neither lock nor unlock counts during the manager's drawing, so a pair has to lie wholly
  // inside or wholly outside it to keep the count balanced.
  if (!m_inManager) ++m_numLocks;
}

// Each call must match an earlier lock. With two nested locks and a request in each, the count
// goes 2, 1, 0 and the two requests end in one drawing.
void KRenderServer::unlock() {
  if (m_inManager) return;
  if (--m_numLocks != 0) return;
  // Highlighting comes first, so a render it asks for is picked up by the test below in this same
  // unlock.
  if (m_requireAutoHighlight) {
    autoHighlight();
    // Cleared after the call, so a highlight requested by the highlighting itself is dropped. One
    // requested while rendering stays pending until the next outermost unlock.
    m_requireAutoHighlight = false;
  }
  if (m_requireRender) {
    // The flag is cleared before drawing so that a render requested by the drawing itself is
    // not lost: it runs once, right after. One asked for during that second render waits for
    // the next outermost unlock, so a manager that always asks again cannot loop here.
    m_requireRender = false;
    render();
    if (m_requireRender) {
      m_requireRender = false;
      render();
    }
  }
}

void KRenderServer::requireRender() {
  // Outside a lock the count goes 0, 1, 0 and unlock draws now; under one lock it goes 1, 2, 1 and
  // only the flag remains.
  lock();
  m_requireRender = true;
  unlock();
}

void KRenderServer::requireAutoHighlight() {
  lock();
  m_requireAutoHighlight = true;
  unlock();
}

// A direct call draws immediately, whatever the lock count, and leaves m_requireRender alone.
// Without a manager a request served by unlock is lost, because its flag is already cleared.
void KRenderServer::render() {
  if (!m_currentManager) return;
  m_inManager = true;
  m_currentManager->render();
  m_inManager = false;
}

void KRenderServer::autoHighlight() {
  if (!m_currentManager) return;
  m_inManager = true;
  m_currentManager->autoHighlight();
  m_inManager = false;
}

// Only passes the news on; no render is requested here.
void KRenderServer::onTransformModif() {
  if (m_currentManager) m_currentManager->onTransformModif();
}

// --- low resolution and render types -------------------------------------------------------

void KRenderServer::pushRenderLowResMode(int mode) {
  // The stack lives in the manager, so a push and its pop balance only if the same manager is
  // installed for both.
  if (m_currentManager) m_currentManager->pushRenderLowResMode(mode);
}

void KRenderServer::popRenderLowResMode() {
  if (m_currentManager) m_currentManager->popRenderLowResMode();
}

void KRenderServer::setRenderLowResMode(int mode) {
  if (m_currentManager) m_currentManager->setRenderLowResMode(mode);
}

int KRenderServer::getRenderLowResMode() {
  return m_currentManager ? m_currentManager->getRenderLowResMode() : 0;
}

KRenderType KRenderServer::getRequiredRenderType() {
  return m_currentManager ? m_currentManager->getRequiredRenderType() : e_fullRender;
}

KRenderType KRenderServer::getLastRenderType() {
  return m_currentManager ? m_currentManager->getLastRenderType() : e_fullRender;
}

KRenderType KRenderServer::getCurrentRenderType() {
  return m_currentManager ? m_currentManager->getCurrentRenderType() : e_fullRender;
}

void KRenderServer::setCurrentRenderType(KRenderType type) {
  if (m_currentManager) m_currentManager->setCurrentRenderType(type);
}

// --- partial redraw ------------------------------------------------------------------------

namespace {

void clearAll(KRect2D& a, KRect2D& b, KRect2D& c) {
  a.clear();
  b.clear();
  c.clear();
}

}  // namespace

void KRenderServer::enablePartRedrawMode() {
  // Enabling a mode that is already on keeps the areas collected so far.
  if (!m_supportPartRedrawMode || m_partRedrawMode) return;
  m_partRedrawMode = true;
  m_canRedrawPart = false;
  // The scene's changes are collected from now on; the feedback part stays unknown until the
  // next buffer swap.
  m_modifiedPartValid = true;
  // Nothing was recorded for the two frames before, so their areas are unknown. All three scene
  // areas are valid after two swaps, and all three feedback areas after three.
  m_lastModifiedPartValid = m_previousModifiedPartValid = false;
  m_feedbackPartValid = m_lastFeedbackPartValid = m_previousFeedbackPartValid = false;
  clearAll(m_modifiedPart, m_lastModifiedPart, m_previousModifiedPart);
  clearAll(m_feedbackPart, m_lastFeedbackPart, m_previousFeedbackPart);
}

void KRenderServer::disablePartRedrawMode() {
  if (!m_partRedrawMode) return;
  m_canRedrawPart = false;
  m_partRedrawMode = false;
  m_modifiedPartValid = m_lastModifiedPartValid = m_previousModifiedPartValid = false;
  m_feedbackPartValid = m_lastFeedbackPartValid = m_previousFeedbackPartValid = false;
  clearAll(m_modifiedPart, m_lastModifiedPart, m_previousModifiedPart);
  clearAll(m_feedbackPart, m_lastFeedbackPart, m_previousFeedbackPart);
}

void KRenderServer::setPartRedrawModeSupport(bool support) {
  if (support == m_supportPartRedrawMode) return;
  m_supportPartRedrawMode = support;
  if (!m_partRedrawMode) return;
  if (support) {
    // Restart with fresh parts.
    m_partRedrawMode = false;
    // With the flag still raised, enablePartRedrawMode would return at once and keep the old
    // areas.
    enablePartRedrawMode();
  } else {
    // The mode stays requested and resumes when support comes back.
    disablePartRedrawMode();
    m_partRedrawMode = true;
  }
}

void KRenderServer::pushPartRedrawMode(bool enable) {
  m_partRedrawModeStack.push_back(m_partRedrawMode);
  if (enable)
    enablePartRedrawMode();
  else
    disablePartRedrawMode();
}

// Saves the mode without changing it: switching to the state already in force does nothing, so the
// areas survive.
void KRenderServer::pushPartRedrawMode() { pushPartRedrawMode(m_partRedrawMode); }

void KRenderServer::popPartRedrawMode() {
  const int n = m_partRedrawModeStack.size();
  if (n == 0) return;
  const bool enable = m_partRedrawModeStack[n - 1];
  m_partRedrawModeStack.pop_back();
  // Returning to an enabled mode keeps the areas if it stayed on, and starts with empty ones if it
  // was switched off in between.
  if (enable)
    enablePartRedrawMode();
  else
    disablePartRedrawMode();
}

void KRenderServer::onSwapBuffers() {
  if (!m_partRedrawMode) return;
  // Permission for a partial redraw lasts until the swap; the next frame needs its own
  // setPartToRedraw call.
  m_canRedrawPart = false;

  // The oldest area is overwritten first, since each step reads what the next one replaces. At the
  // end of frame 5, previous becomes frame 4, last becomes frame 5, and the current area starts
  // empty for frame 6.
  m_previousModifiedPart = m_lastModifiedPart;
  m_previousModifiedPartValid = m_lastModifiedPartValid;
  m_lastModifiedPart = m_modifiedPart;
  m_lastModifiedPartValid = m_modifiedPartValid;
  m_modifiedPart.clear();
  // An invalidation covers one frame only: the invalid flag has just moved on to the last area,
  // and collecting starts anew.
  m_modifiedPartValid = true;

  m_previousFeedbackPart = m_lastFeedbackPart;
  m_previousFeedbackPartValid = m_lastFeedbackPartValid;
  m_lastFeedbackPart = m_feedbackPart;
  m_lastFeedbackPartValid = m_feedbackPartValid;
  m_feedbackPart.clear();
  m_feedbackPartValid = true;
}

bool KRenderServer::setPartToRedraw(const KRect2D& rect) {
  if (!m_partRedrawMode) return false;
  // A coarse type can only come from a manager, as the getter gives e_fullRender without one, so
  // m_currentManager is not null inside this branch.
  if (getLastRenderType() == e_lowResRender) {
    // A coarse frame is on screen: the next render must repaint everything.
    m_currentManager->setRequiredRenderType(e_fullRender);
    return false;
  }
  m_canRedrawPart = true;
  m_partToRedraw = rect;
  return true;
}

void KRenderServer::extendModifiedPart(const KRect2D& rect) {
  // An invalid area is not extended, because it already stands for an unknown extent. With the
  // mode disabled the flags are false, so nothing is collected.
  if (m_modifiedPartValid) m_modifiedPart.add(rect);
}

void KRenderServer::extendFeedbackPart(const KRect2D& rect) {
  if (m_feedbackPartValid) m_feedbackPart.add(rect);
}

// --- listeners -----------------------------------------------------------------------------

void KRenderServer::addListener(KRenderListener* listener) { m_listeners.addListener(listener); }

void KRenderServer::removeListener(KRenderListener* listener) {
  m_listeners.removeListener(listener);
}

namespace {

// Calls handler on every listener in order until the event is consumed.
void fire(KListenerArray<KRenderListener>& list, KRenderEvent& event,
          void (KRenderListener::*handler)(KRenderEvent&)) {
  list.startReadArray();
  // The count is read once, so the loop does not follow a list that grows meanwhile. A consumed
  // event leaves by break, not return, so endReadArray still closes the bracket.
  const int n = list.getNumListeners();
  for (int i = 0; i < n; ++i) {
    if (event.isConsumed()) break;
    if (KRenderListener* l = list.getListener(i)) (l->*handler)(event);
  }
  list.endReadArray();
}

}  // namespace

void KRenderServer::fireBeforeRender(KRenderEvent& event) {
  fire(m_listeners, event, &KRenderListener::onBeforeRender);
}

void KRenderServer::fireAfterRender(KRenderEvent& event) {
  fire(m_listeners, event, &KRenderListener::onAfterRender);
}

void KRenderServer::fireBeforeAutoHighlight(KRenderEvent& event) {
  fire(m_listeners, event, &KRenderListener::onBeforeAutoHighlight);
}

void KRenderServer::fireAfterAutoHighlight(KRenderEvent& event) {
  fire(m_listeners, event, &KRenderListener::onAfterAutoHighlight);
}
