#include "app/QuadrelApp.h"

#include "app/QuadrelStartup.h"
#include "app/QuadrelTestAid.h"
#include "core/QsExit.h"
#include "framework/foundation/FPreferenceServer.h"
#include "framework/foundation/Framework.h"
#include "framework/foundation/MessageFunctions.h"
#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"
#include "framework/services/DiskServer.h"
#include "framework/services/FDeviceMessage.h"
#include "framework/services/FGUIDescriptionServer.h"
#include "framework/services/FLocalizationServer.h"
#include "framework/services/FMouseServer.h"
#include "framework/services/ResourceServer.h"
#include "framework/services/FScreenDeviceServer.h"
#include "framework/services/FShortCutServer.h"
#include "framework/services/FSpaceMouseServer.h"
#include "framework/services/FTabletServer.h"
#include "framework/services/FViewServer.h"
#include "framework/services/FWorkspaceServer.h"
#include "framework/views/FToolManager.h"
#include "framework/views/FWorkspaceViewWindow.h"
#include "framework/widgets/FBorderLayout.h"
#include "framework/widgets/FSplashScreen.h"
#include "framework/widgets/FThreadWx.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "kernel/KMessageServer.h"
#include "kernel/KRenderServer.h"
#include "applayer/corvane/VfWorkspaceManager.h"
#include "applayer/corvane/VfWorkspaceServer.h"
#include "applayer/corvane/VpCustomCommandServer.h"
#include "applayer/corvane/VpCustomFrame.h"
#include "applayer/corvane/VpDebugFrame.h"
#include "applayer/corvane/VpLookAndFeelServer.h"
#include "applayer/corvane/VpMainFrame.h"
#include "applayer/corvane/VpMessageManager.h"
#include "applayer/corvane/VpNewsServer.h"
#include "applayer/corvane/VpRenderManager.h"
#include "applayer/corvane/VpVideoFrame.h"
#include "applayer/corvane/VxDiagnosisServer.h"
#include "applayer/corvane/VxGlobals.h"
#include "applayer/corvane/VxGlueManager.h"
#include "applayer/corvane/VxIOManager.h"
#include "applayer/corvane/VxImageImpl.h"
#include "applayer/corvane/VxSDK.h"
#include "applayer/corvane/VxSelectionServer.h"
#include "applayer/plugrite/VxRenderSettings.h"
#include "applayer/plugrite/VxSdkGlobals.h"

#include <wx/cmdline.h>
#include <wx/evtloopsrc.h>
#include <wx/filefn.h>
#include <wx/filesys.h>
#include <wx/font.h>
#include <wx/fs_arc.h>
#include <wx/image.h>
#include <wx/tooltip.h>
#include <wx/window.h>

#include <dlfcn.h>

#include <functional>

namespace {

// How long the shut-down waits for threads that are still ending before the toolkit goes.
constexpr int kThreadWaitMs = 10000;
constexpr int kSplashDelayMs = 5000;

const wxCmdLineEntryDesc kCommandLine[] = {
    {wxCMD_LINE_SWITCH, "kvl", "brevantlaunch", "Brevant Launch", wxCMD_LINE_VAL_NONE,
     wxCMD_LINE_PARAM_OPTIONAL},
    {wxCMD_LINE_PARAM, nullptr, nullptr, "input file", wxCMD_LINE_VAL_STRING,
     wxCMD_LINE_PARAM_OPTIONAL | wxCMD_LINE_PARAM_MULTIPLE},
    {wxCMD_LINE_NONE, nullptr, nullptr, nullptr, wxCMD_LINE_VAL_NONE, 0}};

// The three components of a vector preference; (0, 0, 0) when it does not exist.
Vector3f vectorOf(const Param* p) { return p ? p->getV3fValue() : Vector3f(); }

bool boolPreference(const char* key, bool& value) {
  const Param* p = Preferences::find(key);
  if (!p) return false;
  value = p->getBoolValue();
  return true;
}

}  // namespace

void QuadrelApp::OnInitCmdLine(wxCmdLineParser& parser) { parser.SetDesc(kCommandLine); }

bool QuadrelApp::setupApplication() {
  wxFileSystem::AddHandler(new wxArchiveFSHandler);
  wxFontBase::SetDefaultEncoding(wxFONTENCODING_ISO8859_1);
  wxInitAllImageHandlers();
  const wxString folder = QuadrelStartup::programFolder(argc > 0 ? argv[0] : wxString());
  if (QuadrelStartup::mustChangeFolder(folder, wxGetCwd())) wxSetWorkingDirectory(folder);
  DiskServer::setAppPath(wxGetCwd());
  VxSDK::initSDK();
  VxSdkGlobals::initObjects(new VxImageImpl, nullptr, nullptr);
  return true;
}

// GLib's pool of worker threads (GTask's run-in-thread; GTK's input method loads its compose
// table on one when the first window is realized) stops a worker that has had no task for 15 s
// (g_thread_pool_set_max_idle_time, 15000 ms by default), and one that finishes a task while
// two others wait unused (g_thread_pool_set_max_unused_threads, 2 by default). A worker
// stopping while the program ends races the leak checker of the sanitizer builds, which stops
// every thread at exit, and its tracer crashed on one. With neither limit (0 and -1) every idle
// worker stays parked until the process ends. The toolkit's GLib is loaded with it; the two
// calls are looked up there rather than linked.
static void keepIdleToolkitWorkersParked() {
  using SetMaxIdleTime = void (*)(unsigned int);
  using SetMaxUnusedThreads = void (*)(int);
  if (auto set = reinterpret_cast<SetMaxIdleTime>(
          dlsym(RTLD_DEFAULT, "g_thread_pool_set_max_idle_time")))
    set(0);
  if (auto set = reinterpret_cast<SetMaxUnusedThreads>(
          dlsym(RTLD_DEFAULT, "g_thread_pool_set_max_unused_threads")))
    set(-1);
}

bool QuadrelApp::OnInit() {
  keepIdleToolkitWorkersParked();
  // A relative file name on the command line is the user's, taken in the folder they started in.
  m_startFolder = wxGetCwd();
  wxApp::OnInit();
  Framework::setApplication(this);

  // The main frame.
  VpMainFrame::setApp(this);
  m_mainFrame = new VpMainFrame(nullptr, "quadrel-main-frame");
  m_mainFrame->ref();
  if (!setupApplication()) {
    releaseMainFrame();
    return false;
  }

  // Managers and resources.
  KRenderServer::setCurrentManager(new VpRenderManager);
  VxGlueManager::buildGlueForSDK();
  VxGlueManager::buildGlueForVellor();
  const wxString testScript = QuadrelTestAid::scriptFromEnvironment();
  KMessageServer::setMessageManager(testScript.empty() ? new VpMessageManager
                                                       : QuadrelTestAid::createMessageManager());
  Preferences::setAppUserDirPreference("Quadrel");
  Preferences::setPreferenceStartFrameImageFile("start.png");
  ResourceServer::setPreferenceThemesFile("quadrel.themes", "standard");
  ResourceServer::build();
  ResourceServer::getAllLanguagesFromDisk();
  ResourceServer::loadTextResources();
  VfWorkspaceServer::build();
  // The texts after the preferences, whose "lang" chooses their language; then the interface
  // description.
  FLocalizationServer::build();
  FLocalizationServer::load();
  FGUIDescriptionServer::build();
  FGUIDescriptionServer::load();
  VpLookAndFeelServer::build();
  FShortCutServer::load();
  VxSelectionServer::init();
  FMouseServer::build();
  FScreenDeviceServer::build();

  // The splash screen.
  // Held until shut-down: it shows for its delay while the program runs on.
  m_splash = new FSplashScreen("splash-screen", kSplashDelayMs);
  m_splash->ref();
  m_splash->build();
  m_splash->setText(VxGlobals::getVersionString());
  m_splash->setHorizontalTextPosition(POSITION_LEFT);
  m_splash->start(true);
  if (!testScript.empty()) QuadrelTestAid::closeSplashScreen();

  // The main frame shows.
  FWorkspaceServer::setMainFrame(m_mainFrame);
  m_mainFrame->build();
  bool tooltips = true;
  if (boolPreference("tooltips-enabled", tooltips)) wxToolTip::Enable(tooltips);
  VpCustomCommandServer::load();
  m_mainFrame->setTitle(FLocalizationServer::getText("quadrel-main-frame") + " " +
                        VxGlobals::getVersionString());
  SetTopWindow(m_mainFrame->getWxWindow());
  auto* viewWindow = new FWorkspaceViewWindow(m_mainFrame);
  viewWindow->build();
  // Windows are born hidden.
  viewWindow->setVisible(true);
  m_mainFrame->getContentLayout()->addContainer(viewWindow, FBorderLayout::BORDER_CENTER, ALIGN_CENTER,
                                                FILL_BOTH);
  placeMainFrame();

  // The other frames.
  if (FFrame* custom = VpCustomFrame::createCustomFrame()) custom->updateVisibleFromPreference();
  if (FFrame* video = VpVideoFrame::createVideoFrame()) video->updateVisibleFromPreference();
  bool debugWindow = false;
  if (boolPreference("debug-window", debugWindow))
    if (FFrame* debug = VpDebugFrame::createDebugFrame())
      if (debugWindow) debug->setVisible(true);

  openFirstInputFile();
  VpNewsServer::checkNews();
  FViewServer::setSelectedView(FViewServer::getView(0));
  VxDiagnosisServer::generateDiagnosis();
  if (!testScript.empty()) QuadrelTestAid::start(testScript);
  return true;
}

void QuadrelApp::placeMainFrame() {
  int x = 0, y = 0, width = 0, height = 0;
  FScreenDeviceServer::getClientSize(x, y, width, height);
  const Vector3f position = vectorOf(m_mainFrame->getPositionPreference());
  const Vector3f size = vectorOf(m_mainFrame->getSizePreference());
  m_mainFrame->setVisible(true);
  const QuadrelStartup::Placement p =
      QuadrelStartup::framePlacement(x, y, width, height, position, size);
  m_mainFrame->setPosition(p.x, p.y);
  m_mainFrame->setSize(p.width, p.height);
  if (const Param* fullScreen = m_mainFrame->getFullScreenPreference())
    if (fullScreen->getBoolValue()) m_mainFrame->setFullScreen(true);
}

void QuadrelApp::openFirstInputFile() {
  const wxString file = QuadrelStartup::firstInputFile(argv.GetArguments(), m_startFolder);
  if (file.empty()) return;
  Framework::setArgumentFilename(file);
  auto* workspace = dynamic_cast<VfWorkspaceManager*>(FWorkspaceServer::getCurrentWorkspaceManager());
  if (!workspace) return;
  workspace->setReadView(true);
  workspace->openNamedFile(file, false, false);
}

int QuadrelApp::MainLoop() {
  wxWindow* top = GetTopWindow();
  void* handle = top ? static_cast<void*>(top->GetHandle()) : nullptr;
  const bool tablet = FTabletServer::build(handle);
  const bool sixAxis = FSpaceMouseServer::build(handle);
  if (!tablet && !sixAxis) return wxApp::MainLoop();
  m_usedDeviceLoop = true;
  auto* loop = new MyEventLoop;
  // The tablet's contexts follow the application's activation, as window activation reaches
  // them on Windows.
  Bind(wxEVT_ACTIVATE_APP, [](wxActivateEvent& event) {
    FDeviceMessage activation;
    activation.message = 6;
    activation.wParam = event.GetActive() ? 1 : 0;
    FTabletServer::handleEvent(&activation);
    event.Skip();
  });
  m_mainLoop = loop;
  const int code = loop->Run();
  m_mainLoop = nullptr;
  delete loop;
  return code;
}

bool MyEventLoop::offerToDevices(void* message) {
  if (!message) return false;
  return FTabletServer::handleEvent(message) || FSpaceMouseServer::handleEvent(message);
}

// Reads what a device's descriptor holds when it can be read, and offers every message.
class MyEventLoop::DeviceSource : public wxEventLoopSourceHandler {
public:
  using Pump = bool (*)(const std::function<bool(const FDeviceMessage&)>&);
  DeviceSource(MyEventLoop* loop, wxEventLoopSource** source, Pump pump)
      : m_loop(loop), m_source(source), m_pump(pump) {}

  void OnReadWaiting() override {
    const bool alive = m_pump([](const FDeviceMessage& m) {
      return offerToDevices(const_cast<FDeviceMessage*>(&m));
    });
    if (!alive) m_loop->stopWatching(*m_source);
  }
  void OnWriteWaiting() override {}
  void OnExceptionWaiting() override { OnReadWaiting(); }

private:
  MyEventLoop* m_loop;
  wxEventLoopSource** m_source;
  Pump m_pump;
};

MyEventLoop::MyEventLoop() {
  const int flags = wxEVENT_SOURCE_INPUT | wxEVENT_SOURCE_EXCEPTION;
  m_tabletHandler = std::make_unique<DeviceSource>(this, &m_tabletSource, &FTabletServer::processPending);
  m_sixAxisHandler =
      std::make_unique<DeviceSource>(this, &m_sixAxisSource, &FSpaceMouseServer::processPending);
  if (FTabletServer::getDescriptor() >= 0)
    m_tabletSource = AddSourceForFD(FTabletServer::getDescriptor(), m_tabletHandler.get(), flags);
  if (FSpaceMouseServer::getDescriptor() >= 0)
    m_sixAxisSource =
        AddSourceForFD(FSpaceMouseServer::getDescriptor(), m_sixAxisHandler.get(), flags);
}

MyEventLoop::~MyEventLoop() {
  stopWatching(m_tabletSource);
  stopWatching(m_sixAxisSource);
}

void MyEventLoop::stopWatching(wxEventLoopSource*& source) {
  delete source;
  source = nullptr;
}

int QuadrelApp::OnExit() {
  QuadrelTestAid::stop();
  // When Framework::exit ended the loop it decided already, and its answer stands.
  const bool saving = Framework::decideExit();
  FTabletServer::destroy();
  FSpaceMouseServer::destroy();

  printLog(L"Exiting application !");
  if (FToolManager* tools = FWorkspaceServer::getCurrentToolManager()) tools->abortTool(wxString());
  SetExitOnFrameDelete(true);
  if (saving) {
    FPreferenceServer::saveUserFile();
    FShortCutServer::saveUserFile();
    VpCustomCommandServer::save();
    FGUIDescriptionServer::saveUserFile();
  }

  FShortCutServer::removeAllShortCuts();
  VfWorkspaceServer::clean();
  VxIOManager::destroy();
  VxRenderSettings::destroyAllShaders();
  VxSolidaneGlobals::destroyFontManager();
  VxSelectionServer::exit();
  QsExit::exit();
  releaseMainFrame();
  FGUIDescriptionServer::destroy();
  FLocalizationServer::destroy();
  ResourceServer::releaseAll();

  // Threads still ending would reach the toolkit's freed bookkeeping.
  FThreadWx::waitForRunningPeers(kThreadWaitMs);
  CleanUp();
  return 0;
}

void QuadrelApp::releaseMainFrame() {
  if (m_splash) m_splash->unref();
  m_splash = nullptr;
  if (!m_mainFrame) return;
  FWorkspaceServer::setMainFrame(nullptr);
  m_mainFrame->unref();
  m_mainFrame = nullptr;
}

void QuadrelApp::CleanUp() {
  if (m_cleanedUp) return;
  m_cleanedUp = true;
  wxApp::CleanUp();
}

void QuadrelApp::OnFatalException() {
  printError(L"%ls", FLocalizationServer::getText("fatal-error").wc_str());
}
