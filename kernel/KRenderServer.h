#pragma once

#include "core/QsArray.h"
#include "kernel/KListenerArray.h"
#include "kernel/KRect2D.h"
#include "kernel/KRenderListener.h"
#include "kernel/KRenderManager.h"

// The single entry point through which the system asks for the views to be drawn again. It holds
// the installed render manager, defers render requests while locked (running them at the
// outermost unlock), keeps the bookkeeping of partial redraws (the screen areas that the scene
// and the feedback changed in the current frame and the two before), forwards the low-resolution
// settings to the manager and holds the render listeners. Static members only.
class KRenderServer {
public:
  KRenderServer() = delete;

  // Manager.
  static void setCurrentManager(KRenderManager* manager);
  static KRenderManager* getCurrentManager() { return m_currentManager; }

  // Rendering requests.
  static void lock();
  static void unlock();
  static void requireRender();
  static void requireAutoHighlight();
  static void render();
  static void autoHighlight();
  static void setRenderRequired(bool required) { m_requireRender = required; }
  static bool isRenderRequired() { return m_requireRender; }
  static void setAutoHighlightRequired(bool required) { m_requireAutoHighlight = required; }
  static bool isAutoHighlightRequired() { return m_requireAutoHighlight; }
  static void onTransformModif();

  // Low resolution and render types, forwarded to the manager (0 without one).
  static void pushRenderLowResMode(int mode);
  static void popRenderLowResMode();
  static void setRenderLowResMode(int mode);
  static int getRenderLowResMode();
  static KRenderType getRequiredRenderType();
  static KRenderType getLastRenderType();
  static KRenderType getCurrentRenderType();
  static void setCurrentRenderType(KRenderType type);

  // Partial redraw.
  static bool supportPartRedrawMode() { return m_supportPartRedrawMode; }
  static void setPartRedrawModeSupport(bool support);
  static bool isPartRedrawModeEnabled() { return m_supportPartRedrawMode && m_partRedrawMode; }
  static void enablePartRedrawMode();
  static void disablePartRedrawMode();
  static void pushPartRedrawMode(bool enable);
  static void pushPartRedrawMode();
  static void popPartRedrawMode();
  static void onSwapBuffers();
  static bool setPartToRedraw(const KRect2D& rect);
  static bool canRedrawPart() { return m_canRedrawPart; }
  static const KRect2D& getPartToRedraw() { return m_partToRedraw; }

  static void extendModifiedPart(const KRect2D& rect);
  static void invalidModifiedPart() { m_modifiedPartValid = false; }
  static bool isModifiedPartValid() { return m_modifiedPartValid; }
  static const KRect2D& getModifiedPart() { return m_modifiedPart; }
  static bool isLastModifiedPartValid() { return m_lastModifiedPartValid; }
  static const KRect2D& getLastModifiedPart() { return m_lastModifiedPart; }
  static bool isPreviousModifiedPartValid() { return m_previousModifiedPartValid; }
  static const KRect2D& getPreviousModifiedPart() { return m_previousModifiedPart; }

  static void extendFeedbackPart(const KRect2D& rect);
  static void invalidFeedbackPart() { m_feedbackPartValid = false; }
  static bool isFeedbackPartValid() { return m_feedbackPartValid; }
  static const KRect2D& getFeedbackPart() { return m_feedbackPart; }
  static bool isLastFeedbackPartValid() { return m_lastFeedbackPartValid; }
  static const KRect2D& getLastFeedbackPart() { return m_lastFeedbackPart; }
  static bool isPreviousFeedbackPartValid() { return m_previousFeedbackPartValid; }
  static const KRect2D& getPreviousFeedbackPart() { return m_previousFeedbackPart; }

  static bool supportVBOIndex() { return m_supportVBOIndex; }
  static void setVBOIndexSupport(bool support) { m_supportVBOIndex = support; }

  // Listeners; the manager fires them around its drawing.
  static void addListener(KRenderListener* listener);
  static void removeListener(KRenderListener* listener);
  static void fireBeforeRender(KRenderEvent& event);
  static void fireAfterRender(KRenderEvent& event);
  static void fireBeforeAutoHighlight(KRenderEvent& event);
  static void fireAfterAutoHighlight(KRenderEvent& event);

private:
  friend class KRenderManager;

  static KRenderManager* m_currentManager;
  static int m_numLocks;
  static bool m_inManager;
  static bool m_requireRender;
  static bool m_requireAutoHighlight;
  static bool m_supportVBOIndex;
  // The partial-redraw state below is read by other libraries through the inline accessors
  // above, so these members keep their names and types.
  static bool m_supportPartRedrawMode;
  static bool m_partRedrawMode;
  static bool m_canRedrawPart;
  static KRect2D m_partToRedraw;
  static KRect2D m_modifiedPart;
  static KRect2D m_lastModifiedPart;
  static KRect2D m_previousModifiedPart;
  static bool m_modifiedPartValid;
  static bool m_lastModifiedPartValid;
  static bool m_previousModifiedPartValid;
  static KRect2D m_feedbackPart;
  static KRect2D m_lastFeedbackPart;
  static KRect2D m_previousFeedbackPart;
  static bool m_feedbackPartValid;
  static bool m_lastFeedbackPartValid;
  static bool m_previousFeedbackPartValid;
  static QsArray<bool> m_partRedrawModeStack;
  static KListenerArray<KRenderListener> m_listeners;
};
