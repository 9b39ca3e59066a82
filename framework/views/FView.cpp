#include "framework/views/FView.h"

#include "framework/foundation/FEvent.h"
#include "framework/foundation/Framework.h"
#include "framework/foundation/MessageFunctions.h"
#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"
#include "framework/services/FLocalizationServer.h"
#include "framework/services/FMenuSelectionServer.h"
#include "framework/services/FMouseWheelEventServer.h"
#include "framework/services/FResourceServer.h"
#include "framework/services/FWorkspaceServer.h"
#include "framework/views/CameraView.h"
#include "framework/views/DrawFeed2D.h"
#include "framework/views/FViewWindow.h"
#include "framework/views/FWorkspaceViewWindow.h"
#include "framework/views/ViewsInternal.h"
#include "framework/widgets/FExceptionGuard.h"
#include "framework/widgets/FGraphics.h"
#include "framework/widgets/FPopupMenu.h"
#include "framework/widgets/FWindowWx.h"
#include "framework/widgets/InternalFileDropTarget.h"
#include "gldriver/Renderer.h"
#include "gldriver/RenderRecords.h"
#include "kernel/KCameraServer.h"
#include "platform/wgl/Wgl.h"

#include <wx/dcclient.h>
#include <wx/gdicmn.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

bool FView::m_mouseMotionEventEnabled = true;

using ViewsInternal::kBlendOff;
using ViewsInternal::kLightOff;
using ViewsInternal::kOrthographic;

namespace {

// The render states the state borders switch.
constexpr uint32_t kTexture2DOff = 2048;
constexpr uint32_t kDepthTestOff = 2;
constexpr uint32_t kDepthTestOn = 1;
constexpr uint32_t kSavedStates = RS_DEPTH | RS_TEXTURE | RS_BLEND | RS_LIGHT;

// Flags of the view's display: double buffer, drawing into the back buffer.
constexpr uint32_t kDisplayFlags = 1 | 4 | 8;

int integerPreference(const char* key, int fallback) {
  const Param* p = Preferences::find(key);
  return p ? p->getIntValue() : fallback;
}

bool isSplitOne() {
  const Param* mode = FView::getSplitModePreference();
  return mode && mode->getStringValue() == "split-one";
}

// The canvas's toolkit events become the view's framework events, as a plain window peer's do.
// Every handler first checks that the canvas still is the view's peer: the view forgets its peer
// before deleting it, and the toolkit may still deliver events to the canvas while it goes.
void bindCanvasEvents(FView* view, wxWindow* canvas) {
  auto owns = [view, canvas] { return view->getWxWindow() == canvas; };
  canvas->SetBackgroundStyle(wxBG_STYLE_PAINT);
  canvas->Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
  auto key = [view, owns](wxKeyEvent& event) {
    if (owns()) runGuarded([&] { FPeerEvents::keyEvent(view, event); });
  };
  canvas->Bind(wxEVT_KEY_DOWN, key);
  canvas->Bind(wxEVT_KEY_UP, key);
  canvas->Bind(wxEVT_SET_FOCUS, [view, owns](wxFocusEvent&) {
    if (owns()) runGuarded([&] { FPeerEvents::focusEvent(view, 4); });
  });
  canvas->Bind(wxEVT_KILL_FOCUS, [view, owns](wxFocusEvent&) {
    if (owns()) runGuarded([&] { FPeerEvents::focusEvent(view, 5); });
  });
  auto mouse = [view, owns](wxMouseEvent& event) {
    if (owns()) runGuarded([&] { FPeerEvents::mouseEvent(view, event); });
  };
  for (const wxEventTypeTag<wxMouseEvent>& type :
       {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP,
        wxEVT_MIDDLE_DCLICK, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP, wxEVT_RIGHT_DCLICK, wxEVT_AUX1_DOWN,
        wxEVT_AUX1_UP, wxEVT_AUX1_DCLICK, wxEVT_AUX2_DOWN, wxEVT_AUX2_UP, wxEVT_AUX2_DCLICK,
        wxEVT_MOTION, wxEVT_ENTER_WINDOW, wxEVT_LEAVE_WINDOW, wxEVT_MOUSEWHEEL})
    canvas->Bind(type, mouse);
  canvas->Bind(wxEVT_PAINT, [view, canvas, owns](wxPaintEvent&) {
    wxPaintDC dc(canvas);
    if (!owns()) return;
    runGuarded([&] {
      FGraphics graphics(&dc);
      FPeerEvents::paint(view, graphics);
    });
  });
  canvas->Bind(wxEVT_IDLE, [view, owns](wxIdleEvent&) {
    if (!owns()) return;
    runGuarded([&] {
      auto* event = new FWindowEvent(view, 11);
      MultiRefObject::AutoRefUnref hold(event, RefGuardBase::e_delete);
      view->processWindowEvent(*event);
    });
  });
  canvas->Bind(wxEVT_MOUSE_CAPTURE_LOST, [](wxMouseCaptureLostEvent&) {});
  // The toolkit deletes the canvas with its parent: the view then has no peer.
  canvas->Bind(wxEVT_DESTROY, [view, canvas](wxWindowDestroyEvent& event) {
    if (event.GetEventObject() == canvas) view->onPeerDestroyed(canvas);
    event.Skip();
  });
}

const char* yesNo(uint8_t flag) { return flag ? "YES" : "NO"; }

std::string text(const char* s) { return s ? s : ""; }

}  // namespace

FView::FView(FWindow* parent) : FWindow(parent) { init(); }

FView::FView(FWindow* parent, Renderer* renderer, Renderer* shareWith)
    : FWindow(parent), FDraw(renderer, shareWith) {
  init();
}

void FView::init() {
  setFocusable(true);
  FMouseWheelEventServer::addWindow(this);
}

FView::~FView() {
  // The renderer is shared (a renderer manager or another view may hold it): FDraw releases
  // this view's reference. What it keeps of this view, the view, its driver and its camera,
  // goes now.
  CameraView* camera = getCameraView();
  if (m_renderer && m_renderer->getView() == this) {
    m_renderer->setView(nullptr);
    m_renderer->setCamera(nullptr);
  }
  if (m_renderer && m_graphicDriver && m_renderer->getGraphicDriver() == m_graphicDriver)
    m_renderer->setGraphicDriver(nullptr);
  if (camera) {
    removeContainerListener(camera);
    if (camera->getGraphicDriver() == m_graphicDriver) camera->setGraphicDriver(nullptr);
    if (KCameraServer::getCurrentCamera() == camera) KCameraServer::setCurrentCamera(nullptr);
    m_cameraView = nullptr;
  }
  FMouseWheelEventServer::removeWindow(this);
  if (m_viewModeMenu) {
    // A view dropped with its menu open takes the open path down first.
    if (FMenuSelectionServer::isSelected(m_viewModeMenu)) FMenuSelectionServer::clearSelection();
    if (FMenuSelectionServer::getLastPopup() == m_viewModeMenu) FMenuSelectionServer::setLastPopup(nullptr);
    m_viewModeMenu->removeAll();
    m_uvMenuItem = nullptr;
    m_viewModeMenu->unref();
    m_viewModeMenu = nullptr;
  }
  if (m_viewWindow) {
    FViewWindow* window = m_viewWindow;
    m_viewWindow = nullptr;
    if (window->getView() == this) window->setView(nullptr);
    window->unref();
  }
}

Param* FView::getSplitModePreference() { return Preferences::find("split-mode"); }
Param* FView::getInvertMousePreference() { return Preferences::find("invert-mouse"); }
Param* FView::getRotationSpeedPreference() { return Preferences::find("rotation-speed"); }
Param* FView::getRotateAroundSelectionPreference() {
  return Preferences::find("rotate-around-selection");
}

void FView::build() {
  if (getWxObject()) return;
  FWindow* parent = getParent();
  wxWindow* parentPeer = parent ? parent->getWxWindow() : nullptr;
  if (!parentPeer || !m_graphicDriver || !m_renderer) {
    FWindow::build();
    return;
  }
  WglPixelFormat format;
  format.doubleBuffer = true;
  format.accumBits = uint32_t(std::max(integerPreference("renderer-accum-bits", 32), 0));
  format.alphaBits = uint32_t(std::max(integerPreference("renderer-alpha-bits", 8), 0));
  format.depthBits = uint32_t(std::max(integerPreference("renderer-depth-bits", 24), 0));
  format.colorBits = uint32_t(std::max(wxDisplayDepth(), 0));
  wxWindow* canvas = Wgl::makeCanvas(parentPeer, format);
  // Many visuals have no accumulation buffer: the view works without one.
  if (!canvas && format.accumBits) {
    format.accumBits = 0;
    canvas = Wgl::makeCanvas(parentPeer, format);
  }
  if (!canvas) {
    FWindow::build();
    return;
  }
  setWxObject(canvas);
  FWindowWx::takeWindowState(this, canvas);
  bindCanvasEvents(this, canvas);
  canvas->SetDropTarget(new InternalFileDropTarget);
  m_pixelFormat = format;
  m_displayPending = true;
  openDisplay();
}

// An OpenGL context can be made current only on a canvas that is on screen: the display opens
// at build when the view shows already, else at its first paint.
void FView::openDisplay() {
  wxWindow* canvas = getWxWindow();
  if (!m_displayPending || !canvas || !canvas->IsShownOnScreen()) return;
  m_displayPending = false;
  const WglPixelFormat& format = m_pixelFormat;
  m_graphicDriverEnabled =
      m_graphicDriver->initDisplay(canvas, nullptr, 1, 1, kDisplayFlags, format.colorBits,
                                   format.depthBits, 0, format.accumBits, format.alphaBits, 0);
  if (!m_renderer) return;
  m_renderer->setGraphicDriver(m_graphicDriver);
  m_renderer->setView(this);
  m_renderer->setDefaultConfig();
}

void FView::paint(FGraphics&) {
  openDisplay();
  if (getWidth() <= 0 || getHeight() <= 0 || !getCameraView()) return;
  if (!m_graphicDriver || !m_renderer) return;
  m_graphicDriver->begin3D();
  m_graphicDriver->viewport(0, 0, uint32_t(getWidth()), uint32_t(getHeight()));
  m_graphicDriver->end3D();
  m_renderer->drawInteractive();
}

// OpenGL draws through the view's own context, so no device context is needed.
void FView::paintImmediately() {
  FGraphics graphics;
  paint(graphics);
}

void FView::setRenderer(Renderer* renderer) {
  FDraw::setRenderer(renderer);
  if (!renderer) return;
  renderer->setGraphicDriver(m_graphicDriver);
  renderer->setView(this);
  renderer->setDefaultConfig();
  renderer->setCamera(getCameraView());
}

void FView::setCameraView(CameraView* camera) {
  CameraView* old = getCameraView();
  if (old) removeContainerListener(old);
  FDraw::setCameraView(camera);
  if (old && KCameraServer::getCurrentCamera() == old) KCameraServer::setCurrentCamera(camera);
  if (camera) {
    const Vector2s size{int16_t(getWidth()), int16_t(getHeight())};
    camera->setGraphicDriver(m_graphicDriver);
    camera->setViewportSize(size);
    camera->adjustViewRatio(size);
    camera->reshape(nullptr);
    addContainerListener(camera);
  }
}

void FView::setCurrent(bool current) {
  const bool changed = current != m_current;
  m_current = current;
  // The kernel's current camera is the current view's: a view that stops being current takes
  // its camera back, so that no camera stays current past its view.
  if (current)
    KCameraServer::setCurrentCamera(getCameraView());
  else if (getCameraView() && KCameraServer::getCurrentCamera() == getCameraView())
    KCameraServer::setCurrentCamera(nullptr);
  if (changed && isVisible()) paintImmediately();
}

void FView::setSelected(bool selected) {
  const bool selectionChanged = selected != m_selected;
  m_selected = selected;
  bool borderChanged = false;
  if (m_renderer) {
    const bool before = m_renderer->isBorderPainted();
    if (!selected) {
      m_renderer->setBorderPainted(false);
    } else {
      const FWorkspaceViewWindow* window = FWorkspaceViewWindow::getWorkspaceViewWindow();
      if (m_free || (window && window->getSplitMode() != FWorkspaceViewWindow::SPLIT_ONE))
        m_renderer->setBorderPainted(true);
    }
    borderChanged = before != m_renderer->isBorderPainted();
  }
  if (selectionChanged || borderChanged) repaint();
  if (!isFocused()) requestFocus();
}

void FView::drawFeed2D() { DrawFeed2D::draw(this); }

void FView::configureView(KCamera::ViewPoint viewPoint) {
  CameraView* camera = getCameraView();
  if (!camera) return;
  // No smooth move to the new view point; the user's choice of smooth moves comes back after.
  const bool smooth = CameraView::isSmoothMovingEnabled();
  CameraView::disableSmoothMoving();
  auto orthographic = [camera](KCamera::ViewPoint vp) {
    camera->lockRotate(true);
    camera->setViewMode(KCamera::e_orthographic);
    camera->setViewPoint(vp, false, false);
  };
  switch (viewPoint) {
    case KCamera::e_front:
    case KCamera::e_rear:
    case KCamera::e_right:
    case KCamera::e_left:
      orthographic(viewPoint);
      break;
    case KCamera::e_top:
      camera->setPolarCoord(90, 0, camera->getRadius());
      orthographic(viewPoint);
      break;
    case KCamera::e_bottom:
      camera->setPolarCoord(-90, 0, camera->getRadius());
      orthographic(viewPoint);
      break;
    case KCamera::e_uv: {
      orthographic(viewPoint);
      const BoundingBox unit(Vector3f(0, 0, 0), Vector3f(1, 1, 0));
      camera->viewAll(unit);
      break;
    }
    default:
      camera->lockRotate(false);
      camera->setViewMode(KCamera::e_perspective);
      camera->setViewPoint(KCamera::e_perspectiveView, false, false);
      break;
  }
  if (smooth) CameraView::enableSmoothMoving();
}

void FView::checkBorder() {
  const Param* mode = getSplitModePreference();
  if (!mode) return;
  if (isFocused() && mode->getStringValue() != "split-one" && !m_free)
    setBorderPainted(BORDER_RECT);
  else
    setBorderPainted(BORDER_NONE);
}

void FView::setUV(bool uv) {
  m_uv = uv;
  if (m_viewWindow) m_viewWindow->setUV(uv);
}

// A view shown in a view window is in use although the window holds no reference to it: the
// view holds the window, and a reference back would keep both alive for ever. Counting only
// references, a view held by the view manager and shown in its window read as unused, and
// renders (FViewManager::paintImmediatelyAllViews) skipped it.
bool FView::isUsed() const {
  return getRefCount() > 1 || (m_viewWindow && m_viewWindow->getView() == this);
}

void FView::setViewWindow(FViewWindow* window) {
  if (window) window->ref();
  m_viewWindow = window;
}

void FView::updateViewport() {
  FWindow* top = this;
  while (top->getParent()) top = top->getParent();
  const int px = top->getXPosition();
  const int py = top->getYPosition();
  const int ph = top->getHeight();
  int x = 0;
  int y = 0;
  windowToScreen(x, y);
  if (!m_graphicDriver) return;
  m_graphicDriver->begin3D();
  m_graphicDriver->viewport(uint32_t(x - px), uint32_t(py + ph - getHeight() - y),
                            uint32_t(getWidth()), uint32_t(getHeight()));
  m_graphicDriver->end3D();
}

void FView::drawStateBorders() {
  const bool splitOne = isSplitOne();
  if (splitOne || !m_graphicDriver) return;
  GraphicDriver* d = m_graphicDriver;
  d->pushRenderingState(kSavedStates);
  d->setRenderState(RS_BLEND, kBlendOff, nullptr);
  d->setRenderState(RS_TEXTURE, kTexture2DOff, nullptr);
  d->setRenderState(RS_LIGHT, kLightOff, nullptr);
  d->setRenderState(RS_DEPTH, kDepthTestOff, nullptr);
  // A smoothed line without blending comes out two pixels wide and would cover the outline
  // beside it; line smoothing is not among the saved states, so it is put back by hand.
  constexpr uint32_t kSmoothOn = 1024;
  constexpr uint32_t kSmoothOff = 2048;
  const bool smooth = d->getRenderSettingValue(RS_MODE, kSmoothOn) == 1;
  if (smooth) d->setRenderState(RS_MODE, kSmoothOff, nullptr);
  uint32_t width = 0;
  uint32_t height = 0;
  d->getRenderingDimensions(&width, &height);
  const float w = float(width);
  const float h = float(height);

  d->setTransformMode(TRANSFORM_PROJECTION);
  d->pushTransform();
  d->setIdentity();
  ViewRecord view = {};
  view.words[0] = 0.0f;
  view.words[1] = w;
  view.words[2] = 0.0f;
  view.words[3] = h;
  view.words[4] = -1.0f;
  view.words[5] = 1.0f;
  d->setRenderState(RS_VIEW, kOrthographic, &view);
  d->setTransformMode(TRANSFORM_MODELVIEW);
  d->pushTransform();
  d->setIdentity();

  auto outline = [this](float lo, float xHigh, float yHigh, const Vector3f& colour) {
    drawLine3D(Vector3f(lo, lo, 0), Vector3f(lo, yHigh, 0), colour);
    drawLine3D(Vector3f(lo, yHigh, 0), Vector3f(xHigh, yHigh, 0), colour);
    drawLine3D(Vector3f(xHigh, yHigh, 0), Vector3f(xHigh, lo, 0), colour);
    drawLine3D(Vector3f(xHigh, lo, 0), Vector3f(lo, lo, 0), colour);
  };
  // The outlines run through pixel centres: a line on the integer edge between two columns
  // (x = 0, or x = w - 1 read as an edge) is drawn left or right of it as the driver chooses,
  // and on the left and bottom edges one choice falls outside the drawable.
  outline(0.5f, w - 0.5f, h - 0.5f, Vector3f(0.5f, 0.5f, 0.5f));
  if (FWorkspaceServer::getCurrentView() == this)
    outline(1.5f, w - 1.5f, h - 1.5f, Vector3f(1, 1, 1));

  d->setTransformMode(TRANSFORM_MODELVIEW);
  d->popTransform();
  d->setTransformMode(TRANSFORM_PROJECTION);
  d->popTransform();
  d->setRenderState(RS_DEPTH, kDepthTestOn, nullptr);
  if (smooth) d->setRenderState(RS_MODE, kSmoothOn, nullptr);
  d->popRenderingState();
}

std::vector<std::string> FView::machineReportLines(const DRIVERINFO& info, int x, int y, int w,
                                                   int h, int depth) {
  std::vector<std::string> lines;
  auto add = [&lines](const wxString& line) { lines.push_back(line.ToStdString(wxConvUTF8)); };
  auto s = [](const wxString& t) { return t.ToStdString(wxConvUTF8); };
  add("*** Machine Log ***\n");
  add(wxString::Format("Launch date\t: %s\n", s(Framework::getCurrentDate())));
  add(wxString::Format("Launch time\t: %s\n", s(Framework::getCurrentTime())));
  add(wxString::Format("User Name\t: %s\n", s(Framework::getCurrentUserName())));
  add(wxString::Format("User ID\t\t: %s\n", s(Framework::getCurrentUserID())));
  add(wxString::Format("User directory\t: %s\n", s(Framework::getCurrentUserHome())));
  add(wxString::Format("Target system\t: %s\n", s(Framework::getOsVersion())));
  add(wxString::Format("Number of CPU\t: %d\n", Framework::getNumberOfCPU()));
  add(wxString::Format("CPU Model\t: %s\n", s(Framework::getCPUModel())));
  const wxMemorySize free = wxGetFreeMemory();
  add(wxString::Format("Free memory\t: %llu bytes\n",
                       static_cast<unsigned long long>(free.GetValue() < 0 ? 0 : free.GetValue())));
  add(wxString::Format("Framework version\t: [%s] - [Internal 2]\n",
                       s(Framework::getLowLevelFrameworkVersion())));
  add(wxString::Format("Working directory\t: %s\n", s(Framework::getApplicationPath())));
  add(wxString::Format("Internal Version\t: [%s]\n", text(info.version)));
  add(wxString::Format("Vendor Manufacturer\t: [%s]\n", text(info.vendor)));
  add(wxString::Format("Vendor Name \t: [%s]\n", text(info.renderer)));
  add(wxString::Format("Vendor Version\t: [%s]\n", text(info.glVersion)));
  add(wxString::Format("Vendor Extra Info\t: [%s]\n", text(info.extensions)));
  add(wxString::Format("RGBA    bits\t: [%d]\n", int(info.colorBits)));
  add(wxString::Format("ZBuffer bits\t: [%d]\n", int(info.depthBits)));
  add(wxString::Format("Stencil bits\t: [%d]\n", int(info.stencilBits)));
  add(wxString::Format("Texture Units\t: [%d]\n", int(info.textureUnits)));
  add(wxString::Format("Texture MaxSize\t: [%d]\n", int(info.maxTextureSize)));
  add(wxString::Format("Efficient MaxIndices: [%d]\n", int(info.maxElementsIndices)));
  add(wxString::Format("Efficient MaxVertices: [%d]\n", int(info.maxElementsVertices)));
  const std::pair<const char*, uint8_t> capabilities[] = {
      {"Swap Interval", info.swapInterval},
      {"Swap region", info.swapRegion},
      {"Buffer Region", info.bufferRegion},
      {"Offscreen Render", info.offscreenRendering},
      {"Compiled Cmds", info.compiledCommands},
      {"Separate Specular", info.separateSpecular},
      {"Fast normal rescale", info.fastNormalRescale},
      {"Multitexturing", info.multitexturing},
      {"TextureEnv Add", info.textureEnvAdd},
      {"Compiled Vertex", info.compiledVertexArrays},
      {"Vertex Fog Array", info.vertexFogArray},
      {"Vertex skinning", info.vertexSkinning},
      {"Fast Buffer Vertex", info.fastBufferVertex},
      {"Vertex programming", info.vertexProgramming},
      {"Register Combiners", info.registerCombiners},
      {"Tex. Compression", info.textureCompression},
      {"S3TC Compression", info.s3tcCompression},
      {"Texture Shader", info.textureShader},
      {"Occlusion Test", info.occlusionTest},
      {"Occlusion Buffering Test", info.occlusionBuffering},
      {"Fast Range datas", info.fastRangeData},
      {"CubeMap ", info.cubeMap}};
  for (const auto& [label, flag] : capabilities)
    add(wxString::Format("%s\t: [%s]\n", label, yesNo(flag)));
  add(wxString::Format("ScreenInfos \t: [X=%d Y=%d W=%d H=%d D=%d]\n", x, y, w, h, depth));
  return lines;
}

wxString FView::machineReportPath() {
  return FResourceServer::getUserDirectory() + "/machine.txt";
}

void FView::displayGraphicDriverInfo() {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  int depth = 0;
  Framework::getScreenInfos(x, y, w, h, depth, false, true);
  if (!m_graphicDriver) return;
  const DRIVERINFO& info = m_graphicDriver->getDriverInfo();
  const std::vector<std::string> lines = machineReportLines(info, x, y, w, h, depth);
  // The report names the user and the machine: only in debug mode, in the user's own folder,
  // readable by the user alone, and never through a link planted in its place.
  if (Framework::isDebugModeEnabled()) {
    const std::string path = machineReportPath().ToStdString(wxConvFile);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                          S_IRUSR | S_IWUSR);
    if (fd >= 0) {
      ::fchmod(fd, S_IRUSR | S_IWUSR);
      if (FILE* file = ::fdopen(fd, "w")) {
        for (const std::string& line : lines) std::fputs(line.c_str(), file);
        std::fflush(file);
        std::fclose(file);
      } else {
        ::close(fd);
      }
    }
  }
  for (const std::string& line : lines) printLog(L"%s", line.c_str());
  if (info.genericImplementation)
    printWarning(L"%ls", FLocalizationServer::getText("view3d-gdrv-generic").wc_str());
}
