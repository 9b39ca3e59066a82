#pragma once

#include "framework/views/FDraw.h"
#include "gldriver/GraphicDriver.h"
#include "gldriver/Renderer.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/utils.h>

// A frame on screen whose width x height panel an FDraw draws into, for a gui test: the FDraw's
// driver has its display on the panel, swapped once (Mesa's software rasteriser takes the
// laid-out size at the first swap) and a viewport over the whole panel. The renderer is
// referenced while the panel is open.
class TestDrawPanel {
public:
  // False when the driver could not make its display.
  bool open(Renderer* renderer, int width, int height, const char* title) {
    m_frame = new wxFrame(nullptr, wxID_ANY, title);
    m_frame->SetClientSize(width, height);
    auto* panel = new wxPanel(m_frame, wxID_ANY, wxPoint(0, 0), wxSize(width, height));
    m_frame->Show();
    for (int i = 0; i < 200 && !m_frame->IsShownOnScreen(); ++i) {
      wxTheApp->Yield(true);
      wxMilliSleep(5);
    }
    m_renderer = renderer;
    m_renderer->ref();
    m_draw = new FDraw(m_renderer, nullptr);
    GraphicDriver* driver = m_draw->getGraphicDriver();
    if (!driver->initDisplay(panel, nullptr, width, height, 0x8, 24, 24, 8, 0, 8, 0)) return false;
    // The drawing window gets its size once the toolkit has laid it out.
    for (int i = 0; i < 20; ++i) {
      wxTheApp->Yield(true);
      wxMilliSleep(5);
    }
    driver->display(true);
    driver->viewport(0, 0, uint32_t(width), uint32_t(height));
    return true;
  }

  // Deletes the FDraw, lets the renderer go and destroys the frame.
  void close() {
    delete m_draw;
    m_draw = nullptr;
    if (m_renderer) m_renderer->unref();
    m_renderer = nullptr;
    if (m_frame) m_frame->Destroy();
    m_frame = nullptr;
    wxTheApp->Yield(true);
  }

  FDraw* draw() const { return m_draw; }
  GraphicDriver* driver() const { return m_draw ? m_draw->getGraphicDriver() : nullptr; }

private:
  wxFrame* m_frame = nullptr;
  Renderer* m_renderer = nullptr;
  FDraw* m_draw = nullptr;
};
