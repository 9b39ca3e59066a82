#pragma once

#include "core/MultiRefObject.h"
#include "kernel/KClass.h"
#include "kernel/KDrawControlModeEvent.h"

class KSelection;

// The scene as the kernel sees it: the application's scene graph implements it, and the
// kernel's servers reach the one current scene through the static accessors. The current scene
// alone listens to the draw-control mode. Every operation has a neutral default. A scene is
// reference counted and destroyed through its count; the scene registers no run-time type of
// its own.
class KScene : public virtual KClass, public virtual MultiRefObject, public KDrawControlModeListener {
public:
  KScene() = default;
  KScene(const KScene& other) : KClass(other), MultiRefObject(other), KDrawControlModeListener(other) {}
  KScene& operator=(const KScene& other) {
    KDrawControlModeListener::operator=(other);
    return *this;
  }

  void onDrawControlModeChanged(KDrawControlModeEvent&) override {}
  // The scene's selection; none by default.
  virtual KSelection* getSelection() const { return nullptr; }
  virtual void clearDisplayLists() {}

  // Installs s as the current scene and moves the draw-control-mode listening from the previous
  // one to it. No reference is taken: whoever installs a scene passes null before it goes away.
  static void setCurrentScene(KScene* s);
  static KScene* getCurrentScene() { return m_currentScene; }

protected:
  ~KScene() override = default;

private:
  static KScene* m_currentScene;
};
