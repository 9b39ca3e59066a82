#pragma once

#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"
#include "framework/views/CameraView.h"
#include "framework/views/FView.h"
#include "framework/views/FViewManager.h"
#include "framework/views/FViewWindow.h"

#include <string>
#include <utility>
#include <vector>

// A string preference registered for the length of a test; removed and deleted at its end.
class ScopedPreference {
public:
  ScopedPreference(const wxString& name, const wxString& value)
      : m_param(new Param(name, Param::e_string, "", 0)) {
    m_param->setStringValue(value, nullptr);
    Preferences::add(m_param, "");
  }
  ScopedPreference(const ScopedPreference&) = delete;
  ScopedPreference& operator=(const ScopedPreference&) = delete;
  ~ScopedPreference() {
    Preferences::remove(m_param->getName());
    delete m_param;
  }
  Param* get() const { return m_param; }
  void set(const wxString& value) { m_param->setStringValue(value, nullptr); }

private:
  Param* m_param;
};

// A view that counts its immediate paints.
class CountingView : public FView {
public:
  explicit CountingView(FWindow* parent) : FView(parent) {}
  void paintImmediately() override { ++paints; }
  int paints = 0;
};

// A view manager that makes counting views without renderer, each in its own view window with
// a camera of its own, and records the kinds it was asked for.
class WindowedViewManager : public FViewManager {
public:
  FView* createView(FWindow* parent, int kind) override {
    created.push_back(kind);
    auto* window = new FViewWindow(parent);
    window->build();
    auto* view = new CountingView(window);
    if (kind == 1) view->setUV(true);
    window->setView(view);
    auto* camera = new CameraView;
    camera->ref();
    cameras.push_back(camera);
    view->setCameraView(camera);
    return view;
  }
  void updateView(FView* view, int kind) override { updated.emplace_back(view, kind); }

  std::vector<int> created;
  std::vector<std::pair<FView*, int>> updated;
  std::vector<CameraView*> cameras;

protected:
  // The views go first (with the base), then their cameras.
  ~WindowedViewManager() override {
    for (int i = getNumberOfViews() - 1; i >= 0; --i)
      if (FView* view = getView(i)) view->setCameraView(nullptr);
    for (CameraView* camera : cameras) camera->unref();
  }
};
