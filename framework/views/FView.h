#pragma once

#include "core/BoundingBox.h"
#include "core/Vector2s.h"
#include "framework/views/FDraw.h"
#include "framework/widgets/FWindow.h"
#include "kernel/KCamera.h"
#include "platform/wgl/Wgl.h"

#include <string>
#include <vector>

class FAbstractButton;
class FEvent;
class FPopupMenu;
class FViewWindow;
class Param;
class Renderer;

// The OpenGL 3-D view: a window with its own graphic driver (FDraw) that draws its camera's
// scene through one renderer. It knows whether it is the current view (the one under the mouse,
// whose camera is the kernel's current camera), the selected view (the one that received the
// last click), whether it lives in a frame of its own (free) and whether it shows texture
// coordinates (UV) instead of the scene. It sets standard camera view points, draws the state
// borders of the split layout and can write a machine report. Its toolkit window is an OpenGL
// canvas whose pixel format is fixed when build makes it. Input handling is added by the
// event entry points of FWindow (processKeyEvent and the mouse ones).
//
// Ownership: one reference on the renderer (released, never deleted: others may hold it) and
// one on its view window. The camera is borrowed (its document holds it).
class FView : public FWindow, public FDraw, public FActionListener {
public:
  // A view without renderer or driver (it draws nothing).
  explicit FView(FWindow* parent);
  // renderer must not be null; shareWith, when given, shares display lists with its driver.
  FView(FWindow* parent, Renderer* renderer, Renderer* shareWith);
  ~FView() override;

  // Makes the OpenGL canvas with the pixel format of the "renderer-accum-bits",
  // "renderer-alpha-bits" and "renderer-depth-bits" preferences (a missing accumulation buffer
  // is tolerated) and installs the file drop target. The driver's display opens on it, and the
  // renderer gets driver, view and its default configuration, once the canvas is on screen
  // (at once, or at the first paint). Nothing without parent peer, driver or renderer.
  void build() override;
  // With a size and a camera: the viewport over the whole view, then the renderer's drawing.
  void paint(FGraphics& g) override;
  void paintImmediately() override;

  // Input. Every event first updates the shared modifier state and the kernel's camera-drag
  // bracket. Camera gestures (Alt without Shift, the middle button alone, or a camera drag mode)
  // move the camera and reach neither the tools nor the window's listeners; the rest goes to the
  // tool manager's event manager, then to the listeners. A key down that no tool consumed runs
  // its short-cut. A press while mouse motion is switched off only switches it on again.
  void processKeyEvent(FKeyEvent& e) override;
  void processMouseEvent(FMouseEvent& e) override;
  void processMouseMotionEvent(FMouseEvent& e) override;
  // Zooms the camera (when there is one) by 0.3 a notch toward the mouse where the camera
  // wants it; the listeners get the event in every case.
  void processMouseWheelEvent(FMouseWheelEvent& e) override;

  // The renderer gets the driver, this view, its default configuration and the camera.
  void setRenderer(Renderer* renderer) override;
  // The camera follows the view's size and draws with the view's driver.
  void setCameraView(CameraView* camera) override;
  CameraView* getCameraView() const override { return FDraw::getCameraView(); }

  // Stores the flag (true makes the camera the kernel's current one); a change repaints a
  // visible view at once.
  virtual void setCurrent(bool current);
  virtual bool isCurrent() const { return m_current; }
  virtual bool isSelected() const { return m_selected; }
  // Stores the flag and the renderer's border flag (a border only for a free view or a split
  // layout of several views); a change repaints the view, which then asks for the focus.
  virtual void setSelected(bool selected);
  // The screen overlays, when the view is current.
  virtual void drawFeed2D();
  // Front, rear, right, left, top and bottom are orthographic with rotation locked; UV shows
  // the unit square; anything else is the free perspective. Nothing without a camera.
  virtual void configureView(KCamera::ViewPoint viewPoint);
  // The rectangle border while focused in a split layout (not split-one) and not free.
  virtual void checkBorder();
  virtual void setGraphicDriverEnabled(bool enabled) { m_graphicDriverEnabled = enabled; }
  virtual bool isGraphicDriverEnabled() const { return m_graphicDriverEnabled; }
  virtual void setFree(bool free) { m_free = free; }
  virtual bool isFree() const { return m_free; }
  // Whether anyone besides its first holder keeps the view: more than one reference, or the
  // view window that shows it (which holds no reference, see the .cpp).
  virtual bool isUsed() const;
  // Stores the flag, also in the view window.
  virtual void setUV(bool uv);
  virtual bool isUV() const { return m_uv; }
  virtual void setViewModeBBox(const BoundingBox2D& box) { m_viewModeBox = box; }
  virtual BoundingBox2D getViewModeBBox() const { return m_viewModeBox; }
  // The driver's viewport: the view's rectangle inside its top-level window, y counted upwards.
  virtual void updateViewport();
  // What a command of the view-mode menu does: the view point of the identifier (compared
  // without regard to case) and the view manager's update, then the view-mode box is emptied.
  // False for an identifier that names no view mode.
  bool applyViewModeCommand(const wxString& id);
  // A command of the view-mode menu: the source must be a button with a command, whose
  // identifier goes to applyViewModeCommand.
  void onActionPerformed(FActionEvent& e) override;
  // The view-mode menu and its UV item; null until the menu is first needed.
  FPopupMenu* getViewModeMenu() const { return m_viewModeMenu; }
  FAbstractButton* getUVMenuItem() const { return m_uvMenuItem; }

  // The grey outline on every view, the white inner one on the current view, in window pixels
  // over the finished image; nothing in split-one.
  void drawStateBorders();

  FViewWindow* getViewWindow() const { return m_viewWindow; }
  // Takes a reference on window (none is released).
  void setViewWindow(FViewWindow* window);

  // Whether mouse motion reaches the views' input handling (any caller may switch it off).
  static bool isMouseMotionEventEnabled() { return m_mouseMotionEventEnabled; }
  static void setMouseMotionEventEnabled(bool enabled) { m_mouseMotionEventEnabled = enabled; }

  // The preferences the views read ("split-mode", "invert-mouse", "rotation-speed",
  // "rotate-around-selection"); null while they do not exist. Looked up at each call, so a
  // preference removed from the registry never leaves a view with a stale pointer.
  static Param* getSplitModePreference();
  static Param* getInvertMousePreference();
  static Param* getRotationSpeedPreference();
  static Param* getRotateAroundSelectionPreference();

  // The lines of the machine report for the given driver information and screen.
  static std::vector<std::string> machineReportLines(const DRIVERINFO& info, int x, int y, int w,
                                                     int h, int depth);
  // Where the machine report goes: "machine.txt" in the user folder.
  static wxString machineReportPath();

protected:
  // The machine and OpenGL report: logged, written (debug mode only) for the user alone, and a
  // warning when OpenGL is the generic implementation.
  void displayGraphicDriverInfo();

  // Opens the view-mode menu for an event inside the view-mode box; whether it did.
  virtual bool handleChangeViewModeEvent(FMouseEvent& e);
  // delta = position - last mouse position (16-bit), then last = position.
  void setDelta(const Vector2s& position);
  const Vector2s& getDelta() const { return m_delta; }
  bool wasToUp(int t) const { return m_delta.y() < -t; }
  bool wasToDown(int t) const { return m_delta.y() > t; }
  bool wasToLeft(int t) const { return m_delta.x() < -t; }
  bool wasToRight(int t) const { return m_delta.x() > t; }

private:
  void init();
  // The event to the current tool manager's event manager, when there is one.
  void handleEvent(FEvent& e);
  // Camera navigation by motion (over the floor's trihedron without a button); whether the
  // camera took the event.
  bool processCameraMouseMotionEvent(FMouseEvent& e);
  bool processCameraKeyEvent(FKeyEvent& e);
  // The workspace view switches to this view, which becomes the selected view.
  void selectThisView();
  void openDisplay();

  bool m_current = false;
  bool m_graphicDriverEnabled = false;
  bool m_free = false;
  bool m_uv = false;
  bool m_selected = false;
  BoundingBox2D m_viewModeBox;
  FPopupMenu* m_viewModeMenu = nullptr;   // one reference held; built on first use
  FAbstractButton* m_uvMenuItem = nullptr;  // held by the menu
  FViewWindow* m_viewWindow = nullptr;
  Vector2s m_delta;
  Vector2s m_lastMousePosition;
  WglPixelFormat m_pixelFormat;
  bool m_displayPending = false;

  static bool m_mouseMotionEventEnabled;
};
