/*
 * Gives the rest of the program one static access point to the current application objects, the
 * folders, the machine and the end of the run. Lookups of current objects go through
 * FWorkspaceServer or another service at the moment of the call, while the static slots here hold
 * what a derived framework has stored. Redraws pass through a counted bracket whose last end hands
 * the render to the kernel. Ending runs in a fixed order: the documents, the decision, the
 * preference file, then the main loop. The decision is kept in static flags, so a new start in the
 * same process needs resetExit first.
 */
#include "framework/foundation/Framework.h"

#include "core/Vector3f.h"
#include "framework/foundation/FFile.h"
#include "framework/foundation/MessageFunctions.h"
#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"
#include "framework/foundation/SignalManager.h"
#include "framework/foundation/TimerServer.h"
#include "framework/services/ComponentManager.h"
#include "framework/services/DiskServer.h"
#include "framework/services/FLocalizationServer.h"
#include "framework/services/FResourceServer.h"
#include "framework/services/FToolTipServer.h"
#include "framework/services/FWorkspaceServer.h"
#include "framework/services/MouseManager.h"
#include "framework/services/PrinterServer.h"
#include "framework/views/CameraView.h"
#include "framework/views/FRenderManager.h"
#include "framework/views/FWorkspaceManager.h"
#include "framework/views/RulerFeed.h"
#include "framework/views/ToolDatabase.h"
#include "kernel/KCameraServer.h"
#include "kernel/KRenderServer.h"

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/gdicmn.h>
#include <wx/stdpaths.h>
#include <wx/thread.h>
#include <wx/utils.h>
#include <wx/version.h>

#include <algorithm>
#include <utility>

// Given by setApplication and emptied by exit, which asks the loop to end through it once.
wxApp* Framework::m_app = nullptr;
wxString Framework::m_appArgumentFilename;
bool Framework::m_frameworkNeedsIdle = false;
bool Framework::m_frameworkExiting = false;
bool Framework::m_resourcePackMode = false;
bool Framework::m_debugMode = false;
// m_exitSaving has a meaning only while m_exitDecided is true.
bool Framework::m_exitDecided = false;
bool Framework::m_exitSaving = false;
RulerFeed* Framework::m_currentRulerFeed = nullptr;
DiskServer* Framework::m_diskServer = nullptr;
TimerServer* Framework::m_timerServer = nullptr;
FToolTipManager* Framework::m_toolTipManager = nullptr;
ToolDatabase* Framework::m_toolDatabase = nullptr;
// The getter of the same name doesn't read this slot: getComponentManager asks FWorkspaceServer.
// The slot matters to destroyBeforeMainFrame, which deletes what it holds.
ComponentManager* Framework::m_componentManager = nullptr;
SignalManager* Framework::m_signalManager = nullptr;
FWorkspaceManager* Framework::m_workspaceManager = nullptr;
PrinterServer* Framework::m_printerServer = nullptr;

void Framework::setPrinterServer(PrinterServer* server) {
  // Setting the server already held must return here, or the delete below would destroy it and
  // leave the slot pointing at it.
  if (server == m_printerServer) return;
  delete m_printerServer;
  m_printerServer = server;
}
// Number of brackets open under each update method; a render happens when an end brings its
// counter back to 0.
int32_t Framework::numRedrawAll = 0;
int32_t Framework::numRedrawCurrent = 0;
bool Framework::redrawAllNeeded = false;
bool Framework::redrawCurrentNeeded = false;
// Shared by both update methods, unlike the counters and the needed flags, since one render at a
// time blocks them both.
bool Framework::redrawInProgress = false;

// ---- Current objects ------------------------------------------------------------------------

Preferences* Framework::getPreferences() { return FWorkspaceServer::getCurrentPreferenceManager(); }
ComponentManager* Framework::getComponentManager() {
  return FWorkspaceServer::getCurrentComponentManager();
}
ToolDatabase* Framework::getToolDatabase() { return FWorkspaceServer::getCurrentToolDB(); }
SignalManager* Framework::getSignalManager() { return FWorkspaceServer::getCurrentSignalManager(); }
FWorkspaceManager* Framework::getWorkspaceManager() {
  return FWorkspaceServer::getCurrentWorkspaceManager();
}
FWorkspaceView* Framework::getCurrentWorkspaceView() {
  return FWorkspaceServer::getCurrentWorkspaceView();
}
FWorkspaceDocument* Framework::getCurrentWorkspaceDocument() {
  return FWorkspaceServer::getCurrentWorkspaceDocument();
}
FToolManager* Framework::getCurrentToolManager() { return FWorkspaceServer::getCurrentToolManager(); }
Renderer* Framework::getCurrentRenderer() { return FWorkspaceServer::getCurrentRenderer(); }
Tool* Framework::getCurrentTool(bool master) { return FWorkspaceServer::getCurrentTool(master); }
Room* Framework::getCurrentRoom() { return ComponentManager::getCurrentRoom(); }
wxString Framework::getCurrentRoomName() {
  const Room* room = getCurrentRoom();
  return room ? room->getName() : wxString();
}
FView* Framework::getCurrentView() { return FWorkspaceServer::getCurrentView(); }
FView* Framework::getCurrentView3D() { return FWorkspaceServer::getCurrentView(); }
CameraView* Framework::getCurrentCameraView() {
  return dynamic_cast<CameraView*>(KCameraServer::getCurrentCamera());
}

void Framework::setCurrentRulerFeed(RulerFeed* ruler) {
  if (ruler == m_currentRulerFeed) return;
  // The new ruler is referenced before the old one is released, so it stays alive even if the old
  // one held the last other reference to it.
  if (ruler) ruler->ref();
  if (m_currentRulerFeed) m_currentRulerFeed->unref();
  m_currentRulerFeed = ruler;
}

// ---- Machine and screen ---------------------------------------------------------------------

bool Framework::getScreenInfos(int& x, int& y, int& width, int& height, int& depth, bool workArea,
                               bool) {
  // The full-screen branch sets only width and height, so x and y keep the 0 given here.
  x = y = width = height = depth = 0;
  depth = wxDisplayDepth();
  // The toolkit's answer is the system's: the work area is its client display rectangle.
  if (workArea)
    wxClientDisplayRect(&x, &y, &width, &height);
  else
    wxDisplaySize(&width, &height);
  return true;
}

void Framework::screenToWindow(wxWindow* window, Vector2s& point) {
  MouseManager::screenToWindow(window, point);
}

void Framework::windowToScreen(wxWindow* window, Vector2s& point) {
  MouseManager::windowToScreen(window, point);
}

bool Framework::screenPointIsInside(wxWindow* window, Vector2s point) {
  return MouseManager::screenPointIsInside(window, point);
}

int Framework::getNumberOfCPU() {
  const int count = wxThread::GetCPUCount();
  // wxWidgets answers -1 when the count is unknown; callers then get 1 and can use the result as a
  // number of workers or a divisor.
  return count == -1 ? 1 : count;
}

wxString Framework::getCurrentUserID() { return wxGetUserId().Left(256); }
wxString Framework::getCurrentUserName() { return wxGetUserName().Left(256); }
wxString Framework::getOsVersion() { return wxGetOsDescription(); }
wxString Framework::getLowLevelFrameworkVersion() { return wxVERSION_STRING; }
wxString Framework::getCurrentTime() { return TimerServer::getTime(); }
wxString Framework::getCurrentDate() { return TimerServer::getDate(); }
void Framework::ringBell() { wxBell(); }

// ---- Folders --------------------------------------------------------------------------------

wxString Framework::getApplicationPath() { return DiskServer::getAppPath(); }

wxString Framework::getDataPicPath() {
  return FResourceServer::getDirectory() + FFile::PATH_SEPARATOR + "pic" + FFile::PATH_SEPARATOR;
}

wxString Framework::getDataScriptPath() {
  return FResourceServer::getDirectory() + FFile::PATH_SEPARATOR + "Script" +
         FFile::PATH_SEPARATOR;
}

wxString Framework::getUserFontPath() {
  return FResourceServer::getDirectory() + FFile::PATH_SEPARATOR + "font" + FFile::PATH_SEPARATOR;
}

wxString Framework::getDataDocPath() { return FResourceServer::getDocumentationDirectory(); }

wxString Framework::getDataPluginPath() {
  return getApplicationPath() + FFile::PATH_SEPARATOR + "Plugins";
}

wxString Framework::getDataTextPath() { return findFile("data/") + "txt" + "/"; }

wxString Framework::getCurrentUserHome() {
  wxString documents = wxStandardPaths::Get().GetDocumentsDir();
  if (documents.empty()) return wxString();
  documents += "/";
  const wxString& userDir = Preferences::getAppUserDirPreference();
  if (!userDir.empty()) {
    const wxString company = documents + "Brevant 3D" + "/";
    const wxString candidate = company + userDir + "/";
    // wxMkdir makes one level at a time, so the outer folder must exist before the inner one is
    // tried. If either can't be made, the plain documents folder is returned instead.
    const bool made = (wxDirExists(company) || wxMkdir(company)) &&
                      (wxDirExists(candidate) || wxMkdir(candidate));
    if (made) return candidate;
  }
  return documents;
}

wxString Framework::findFile(const wxString& name) {
  const wxString app = getApplicationPath();
  // All three candidates are built before the first test, so getCurrentUserHome runs, and may
  // create the user folder, even when the application folder already has the file.
  const wxString candidates[] = {app + "/" + name, app + "/../" + name,
                                 getCurrentUserHome() + name};
  for (const wxString& candidate : candidates)
    if (FFile::exists(candidate)) return candidate;
  return wxString();
}

// ---- Byte order -----------------------------------------------------------------------------

void Framework::reverseByteOrder(void* data, unsigned count, unsigned size) {
  auto* bytes = static_cast<unsigned char*>(data);
  // Each element is reversed in place and the elements keep their order: with count 2 and size 2,
  // the bytes 1 2 3 4 become 2 1 4 3. The buffer must hold count * size bytes.
  for (unsigned i = 0; i < count; ++i) std::reverse(bytes + i * size, bytes + (i + 1) * size);
}

void Framework::reverseShortInt(unsigned short& value) { reverseByteOrder(&value, 1, 2); }

void Framework::reverseLongInt(unsigned int& value) { reverseByteOrder(&value, 1, 4); }

// ---- Redraw bracket -------------------------------------------------------------------------

bool Framework::mustUpdateAll() {
  // Looked up at each call: a pointer kept across calls would dangle once the preference is
  // removed from the registry and deleted by its owner.
  const Param* method = Preferences::find("update-method");
  // A missing preference counts as not "all", and case is ignored, so "ALL" matches too.
  return method && method->getStringValue().CmpNoCase("all") == 0;
}

// Start and end each choose their counter through this call, so "update-method" must not change
// while a bracket is open, or the end would lower the other counter.
int32_t& Framework::getNumRedraws() { return mustUpdateAll() ? numRedrawAll : numRedrawCurrent; }

bool& Framework::getRedrawNeeded() {
  return mustUpdateAll() ? redrawAllNeeded : redrawCurrentNeeded;
}

void Framework::startRedrawViews() {
  // A start made during a render isn't counted; the matching end returns early as well, which
  // keeps the counter balanced.
  if (!redrawInProgress) ++getNumRedraws();
}

void Framework::endRedrawViews(bool immediate) {
  if (redrawInProgress) return;
  // Set before the kernel is called, so that brackets opened by view code during the render can't
  // start another render inside it.
  redrawInProgress = true;
  int32_t& count = getNumRedraws();
  // With an outer bracket open, redrawViews raises the counter from 1 to 2 and lowers it to 1, so
  // nothing renders; the outer end brings it to 0 and renders once.
  if (--count == 0) {
    bool& needed = getRedrawNeeded();
    // The kernel is told whether a redraw was asked for before the lock and unlock pair that
    // triggers the render. A bracket without any redrawViews inside passes false.
    KRenderServer::setRenderRequired(needed);
    if (FRenderManager* manager = FRenderManager::cast(KRenderServer::getCurrentManager()))
      manager->setImmediateRedrawMode(immediate);
    KRenderServer::lock();
    KRenderServer::unlock();
    // Cleared after the render, so a mark set by redrawViews while the render was running goes
    // too.
    needed = false;
  }
  redrawInProgress = false;
}

void Framework::redrawViews(bool immediate) {
  startRedrawViews();
  // The mark goes between start and end because the end reads it when it closes the outermost
  // bracket.
  getRedrawNeeded() = true;
  endRedrawViews(immediate);
}


// ---- Ending ---------------------------------------------------------------------------------

void Framework::exit(bool force) {
  if (m_exitDecided) return;
  // Raised before the documents are saved, so isExiting already answers true to code that runs
  // during the save.
  m_frameworkExiting = true;
  if (Param* resolution = Preferences::find("screen-resolution")) {
    int width = 0, height = 0;
    wxDisplaySize(&width, &height);
    resolution->setV3fValue(Vector3f(float(width), float(height), 0.0f), nullptr);
  }
  // The documents first: a refusal (a cancelled save) keeps the program running.
  if (!force)
    if (FWorkspaceManager* workspace = getWorkspaceManager())
      if (!workspace->saveAllWorkspaceDocuments()) {
        // A refusal comes before decideExit, so no exit signal has been sent and no decision
        // stored: the program goes on and exit can be called again later.
        m_frameworkExiting = false;
        return;
      }
  // The preference file comes after the screen size was stored above and after the exit signal
  // sent by decideExit, so it can include changes made by both.
  if (decideExit()) Preferences::saveIntoFile(wxString());
  // Only the loop ends: the application's shut-down runs after it.
  if (wxApp* app = std::exchange(m_app, nullptr)) app->ExitMainLoop();
}

bool Framework::decideExit() {
  if (m_exitDecided) return m_exitSaving;
  SignalManager::signalBeforeExit();
  // Saving is the default: the question is asked only when the preference exists, is a boolean and
  // is false.
  bool saving = true;
  const Param* autoSave = Preferences::find("auto-save-pref");
  if (autoSave && autoSave->getType() == Param::e_bool && !autoSave->getBoolValue())
    saving = printQuestion(L"%ls", FLocalizationServer::getText("save-prefs").wc_str()) == 2;
  m_exitDecided = true;
  m_exitSaving = saving;
  return saving;
}

bool Framework::exitDecidedSaving(bool& saving) {
  // The caller's variable is left as it was while nothing has been decided, so the returned value
  // must be tested first.
  if (m_exitDecided) saving = m_exitSaving;
  return m_exitDecided;
}

void Framework::resetExit() {
  // m_app isn't restored here: after an exit it is null until setApplication is called for the new
  // start.
  m_frameworkExiting = false;
  m_exitDecided = false;
  m_exitSaving = false;
}

// ---- Hooks of a derived framework -----------------------------------------------------------

void Framework::destroyDiskServer() { delete std::exchange(m_diskServer, nullptr); }

// The slot is emptied before the destructor runs, so code called from it finds null rather than a
// half-destroyed server, and a second call deletes nothing.
void Framework::destroyTimerServer() { delete std::exchange(m_timerServer, nullptr); }

void Framework::destroyToolTipManager() {
  // The manager is reference counted, so only the slot's own reference is given back; it lives on
  // while others hold one.
  if (FToolTipManager* manager = std::exchange(m_toolTipManager, nullptr)) manager->unref();
}

void Framework::destroyBeforeMainFrame() {
  // The signal manager, workspace manager, printer server and ruler slots aren't touched by this
  // sequence; the printer server has its own destroyPrinterServer.
  destroyToolTipManager();
  destroyDiskServer();
  destroyTimerServer();
  delete std::exchange(m_toolDatabase, nullptr);
  delete std::exchange(m_componentManager, nullptr);
}
