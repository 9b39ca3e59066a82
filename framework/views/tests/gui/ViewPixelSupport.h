#pragma once

#include "framework/testing/EventPump.h"
#include "framework/views/FView.h"
#include "framework/views/FViewWindow.h"
#include "framework/widgets/FFrame.h"
#include "framework/widgets/tests/WidgetTestSupport.h"
#include "gldriver/GraphicDriver.h"
#include "gldriver/Renderer.h"

#include <GL/gl.h>

#include <functional>

// What the pixel tests of the 3-D view share: a top-level frame to hold the view, and a
// renderer that clears the view to one colour and then runs what the test adds. The picture
// stays in the back buffer, where the test reads it.
class ViewTestFrame : public FFrame {
public:
  explicit ViewTestFrame(FWindow* parent) : FFrame(parent, wxString()) {}
};

class ClearingRenderer : public BasicRenderer {
public:
  ClearingRenderer(float r, float g, float b) : m_clear{r, g, b} {}
  bool drawInteractive() override {
    ++draws;
    GraphicDriver* d = getGraphicDriver();
    if (!d) return false;
    d->begin3D();
    glClearColor(m_clear[0], m_clear[1], m_clear[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (after) after();
    glFinish();
    d->end3D();
    return true;
  }
  std::function<void()> after;
  int draws = 0;

private:
  float m_clear[3];
};

// A view of width x height pixels in a shown frame at (40, 40), drawn by a clearing renderer;
// the view lets its camera go when the object goes.
class ShownView {
public:
  ShownView(int width, int height, float r, float g, float b)
      : renderer(new ClearingRenderer(r, g, b)) {
    root->setPosition(40, 40);
    root->setSize(width + 20, height + 20);
    root->build();
    root->setVisible(true);
    window->build();
    window->setSize(width, height);
    window->setVisible(true);
    renderer->ref();
    view = new FView(window.get(), renderer, nullptr);
    view->ref();
    window->setView(view);
    view->build();
    view->setVisible(true);
    pumpEvents(150);
  }
  ShownView(const ShownView&) = delete;
  ShownView& operator=(const ShownView&) = delete;
  ~ShownView() {
    view->setCameraView(nullptr);
    view->unref();
    renderer->unref();
  }

  HeldWindow<ViewTestFrame> root;
  HeldWindow<FViewWindow> window{root.get()};
  ClearingRenderer* renderer;
  FView* view = nullptr;
};
