#pragma once

#include "framework/foundation/FEvent.h"
#include "framework/foundation/FEventListener.h"
#include "framework/foundation/FInputEvent.h"
#include "framework/widgets/FLayout.h"
#include "framework/widgets/FWindow.h"
#include "framework/widgets/WidgetImages.h"

#include <wx/image.h>

#include <map>

#include <string>
#include <utility>
#include <vector>

// A layout that counts its layout passes.
class CountingLayout : public FLayout {
public:
  void layout() override { ++layouts; }
  int layouts = 0;
};

// A window made and released the way the framework does it: one reference held by the test.
template <class W = FWindow>
class HeldWindow {
public:
  explicit HeldWindow(FWindow* parent = nullptr) : m_window(new W(parent)) { m_window->ref(); }
  // For windows whose constructor takes more than the parent.
  template <class A, class... More>
  HeldWindow(FWindow* parent, A&& a, More&&... more)
      : m_window(new W(parent, std::forward<A>(a), std::forward<More>(more)...)) {
    m_window->ref();
  }
  ~HeldWindow() { reset(); }
  HeldWindow(const HeldWindow&) = delete;
  HeldWindow& operator=(const HeldWindow&) = delete;
  W* operator->() const { return m_window; }
  W* get() const { return m_window; }
  void reset() {
    if (m_window) m_window->unref();
    m_window = nullptr;
  }

private:
  W* m_window;
};

// Records every window, mouse, motion and key callback it hears by name, with the modifiers
// of mouse events.
class RecordingWindowListener : public FKeyListener,
                                public FMouseListener,
                                public FMouseMotionListener,
                                public FMouseWheelListener,
                                public FWindowListener,
                                public FWindowFocusListener {
public:
  void onKeyPressed(FKeyEvent& e) override { keyCodes.push_back(e.getKeyCode()), heard("keyPressed"); }
  void onKeyReleased(FKeyEvent&) override { heard("keyReleased"); }
  void onMouseClicked(FMouseEvent& e) override { mouse("clicked", e); }
  void onMouseEntered(FMouseEvent& e) override { mouse("entered", e); }
  void onMouseExited(FMouseEvent& e) override { mouse("exited", e); }
  void onMousePressed(FMouseEvent& e) override { mouse("pressed", e); }
  void onMouseReleased(FMouseEvent& e) override { mouse("released", e); }
  void onMouseDragged(FMouseEvent& e) override { mouse("dragged", e); }
  void onMouseMoved(FMouseEvent& e) override { mouse("moved", e); }
  void onMouseWheelMoved(FMouseWheelEvent& e) override { mouse("wheel", e); }
  void onWindowActivated(FWindowEvent&) override { heard("activated"); }
  void onWindowClosing(FWindowEvent&) override { heard("closing"); }
  void onWindowClosed(FWindowEvent&) override { heard("closed"); }
  void onWindowCollapsed(FWindowEvent&) override { heard("collapsed"); }
  void onWindowExpanded(FWindowEvent&) override { heard("expanded"); }
  void onWindowGainedFocus(FWindowEvent&) override { heard("gainedFocus"); }
  void onWindowLostFocus(FWindowEvent&) override { heard("lostFocus"); }

  std::vector<std::string> events;
  std::vector<int> modifiers;
  std::vector<Vector2s> positions;
  std::vector<int> keyCodes;

private:
  void heard(const char* name) { events.emplace_back(name); }
  void mouse(const char* name, FMouseEvent& e) {
    heard(name);
    modifiers.push_back(e.getModifiers());
    positions.push_back(e.getMousePosition());
  }
};

// Resource images by id for as long as it lives (installed as the widgets' image source): the
// record of an id is its image. The images are not owned.
class ImageTable : public WidgetImageSource {
public:
  ImageTable() : m_previous(WidgetImageSource::install(this)) {}
  ~ImageTable() override { WidgetImageSource::install(m_previous); }
  ImageTable(const ImageTable&) = delete;
  ImageTable& operator=(const ImageTable&) = delete;

  void set(const wxString& id, wxImage* image) { m_images[id] = image; }
  wxImage* getImage(const wxString& id) const override {
    const auto found = m_images.find(id);
    return found == m_images.end() ? nullptr : found->second;
  }
  BitmapInfo* getBitmapInfo(const wxString& id) const override { return reinterpret_cast<BitmapInfo*>(getImage(id)); }
  wxImage* getRecordImage(BitmapInfo* record) const override { return reinterpret_cast<wxImage*>(record); }

private:
  std::map<wxString, wxImage*> m_images;
  const WidgetImageSource* m_previous;
};
