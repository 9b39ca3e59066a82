#pragma once

#include <cstdint>

#include "core/MultiRefObject.h"
#include "core/QsArray.h"
#include "kernel/KCameraModifEvent.h"
#include "kernel/KEventSource.h"

// Kind of a render: full, or the coarser drawing used while the camera or an object moves.
enum KRenderType : int32_t { e_fullRender = 0, e_lowResRender = 1 };

// The abstract drawing back end that the program installs into KRenderServer. It hears every
// change of the current camera and every object transform, and from them and its low-resolution
// mode decides whether the next drawing may be coarse. Subclasses draw in render(), record the
// type they drew in m_lastRenderType, clear both modification flags and call
// updateRequiredRenderType().
class KRenderManager : public KEventSource,
                       public virtual MultiRefObject,
                       public virtual KCameraModifListener {
  K_DECLARE_CLASS(KRenderManager)

  // Bits of the low-resolution mode: when a coarse render is required.
  enum : int32_t {
    e_lowResOnCamera = 1,     // while the camera has been modified
    e_lowResOnTransform = 2,  // while an object transform has been modified
    e_lowResAlways = -1
  };

  KRenderManager();
  // A copy takes the drawing state but is not registered with the camera server.
  KRenderManager(const KRenderManager& other);
  KRenderManager& operator=(const KRenderManager& other);
  ~KRenderManager() override;

  virtual void render();
  virtual void autoHighlight();
  virtual void onTransformModif();
  void onCameraModif(KCameraModifEvent& event) override;

  void setRenderLowResMode(int mode);
  int getRenderLowResMode() const { return m_renderLowResMode; }
  void pushRenderLowResMode(int mode);
  void popRenderLowResMode();

  void setRequiredRenderType(KRenderType type) { m_requiredRenderType = type; }
  KRenderType getRequiredRenderType() const { return m_requiredRenderType; }
  KRenderType getLastRenderType() const { return m_lastRenderType; }
  void setCurrentRenderType(KRenderType type) { m_currentRenderType = type; }
  KRenderType getCurrentRenderType() const { return m_currentRenderType; }

protected:
  void updateRequiredRenderType();

  QsArray<int> m_renderLowResModeStack;
  int m_renderLowResMode = e_lowResOnCamera | e_lowResOnTransform;
  KRenderType m_requiredRenderType = e_fullRender;
  KRenderType m_lastRenderType = e_fullRender;
  KRenderType m_currentRenderType = e_fullRender;
  bool m_cameraModified = false;
  bool m_transformModified = false;
};
