#pragma once

#include <wx/string.h>

#include <cstdint>

class CameraView;
class ComponentManager;
class DiskServer;
class FToolTipManager;
class Renderer;
class Room;
class RulerFeed;
class FToolManager;
class FView;
class FWorkspaceDocument;
class FWorkspaceManager;
class FWorkspaceView;
class Preferences;
class PrinterServer;
class SignalManager;
class TimerServer;
class Tool;
class ToolDatabase;
class ToolTipManager;
class Vector2s;
class wxApp;
class wxWindow;

// The all-static facade of the framework: where every part of the system and every plug-in
// finds the current application objects (read from FWorkspaceServer), redraws the views through
// one nesting bracket, and learns about folders and the machine.
//
// Folders are found from the application's folder (DiskServer::getAppPath: the executable's
// folder unless the program stored another), never from the working folder, which depends on
// how the program was started.
class Framework {
public:
  Framework() = delete;

  // Current objects; null when there is none.
  static wxApp* getApplication() { return m_app; }
  static void setApplication(wxApp* app) { m_app = app; }
  static ToolTipManager* getToolTipManager() { return nullptr; }
  static Preferences* getPreferences();
  static ComponentManager* getComponentManager();
  static ToolDatabase* getToolDatabase();
  static SignalManager* getSignalManager();
  static FWorkspaceManager* getWorkspaceManager();
  static FWorkspaceView* getCurrentWorkspaceView();
  static FWorkspaceDocument* getCurrentWorkspaceDocument();
  static FToolManager* getCurrentToolManager();
  // The current view's renderer.
  static Renderer* getCurrentRenderer();
  // The tool manager's current master tool (master) or current tool.
  static Tool* getCurrentTool(bool master);
  // Server instances a derived framework holds (the services themselves are static).
  static DiskServer* getDiskServer() { return m_diskServer; }
  static TimerServer* getTimerServer() { return m_timerServer; }
  // The component manager's current room and its name; null and empty while no room is current.
  static Room* getCurrentRoom();
  static wxString getCurrentRoomName();
  // The current view of the view server, or null.
  static FView* getCurrentView();
  static FView* getCurrentView3D();
  // The kernel's current camera when it is a view camera, else null.
  static CameraView* getCurrentCameraView();
  // The ruler of the running point-entry tool; the framework holds one reference on it.
  static RulerFeed* getCurrentRulerFeed() { return m_currentRulerFeed; }
  static void setCurrentRulerFeed(RulerFeed* ruler);
  // The printer server a derived framework holds (owned); null while printing is unavailable.
  static PrinterServer* getPrinterServer() { return m_printerServer; }
  // Takes server, deleting the one held before; destroyPrinterServer deletes it and clears.
  static void setPrinterServer(PrinterServer* server);
  static void destroyPrinterServer() { setPrinterServer(nullptr); }

  // Machine and screen.
  // Needs the display. All outputs start at 0; always true.
  static bool getScreenInfos(int& x, int& y, int& width, int& height, int& depth, bool workArea,
                             bool toolkitOnly);
  // MouseManager's conversions between the screen and a toolkit window's client area.
  static void screenToWindow(wxWindow* window, Vector2s& point);
  static void windowToScreen(wxWindow* window, Vector2s& point);
  static bool screenPointIsInside(wxWindow* window, Vector2s point);
  static int getNumberOfCPU();
  static wxString getCPUModel() { return "Intel compatible class"; }
  static wxString getCurrentUserID();
  static wxString getCurrentUserName();
  static wxString getOsVersion();
  static wxString getLowLevelFrameworkVersion();
  static wxString getCurrentTime();
  static wxString getCurrentDate();
  static void ringBell();
  static bool preprocessSystemMessage(void*, void*, void*) { return false; }

  // Folders and files; folder results end with a separator, except the plug-in folder.
  static wxString getApplicationPath();
  static wxString getDataPicPath();
  static wxString getDataScriptPath();
  static wxString getUserFontPath();
  static wxString getDataDocPath();
  // "Plugins" beside the executable, without a final separator.
  static wxString getDataPluginPath();
  static wxString getSystemFontPath() { return "/usr/share/fonts/"; }
  static wxString getDataTextPath();
  // The user's documents folder with "/" (with the application's user folder inside it when
  // one is set and can be made); empty when the documents folder is unknown.
  static wxString getCurrentUserHome();
  // The first of: the application folder + name, its parent folder + name, the user home +
  // name, that exists as a file or a folder; empty when none does.
  static wxString findFile(const wxString& name);

  // Flags.
  static void setArgumentFilename(const wxString& name) { m_appArgumentFilename = name; }
  static const wxString& getArgumentFilename() { return m_appArgumentFilename; }
  static void requestMoreIdle(bool request) { m_frameworkNeedsIdle = request; }
  static bool isRequestingMoreIdle() { return m_frameworkNeedsIdle; }
  static void setResourcePackMode(bool packed) { m_resourcePackMode = packed; }
  static bool getResourcePackMode() { return m_resourcePackMode; }
  static bool isDebugModeEnabled() { return m_debugMode; }
  static void setDebugModeEnabled(bool enabled) { m_debugMode = enabled; }
  static bool isExiting() { return m_frameworkExiting; }

  // Byte order.
  static void reverseByteOrder(void* data, unsigned count, unsigned size);
  static void reverseShortInt(unsigned short& value);
  static void reverseLongInt(unsigned int& value);

  // Redraw bracket. The counters and flags of the two update methods ("update-method" is "all"
  // or not) are kept apart; the preference is read again at each call. Only the outermost end
  // renders, through the kernel's lock and unlock, so an outer kernel lock defers the render.
  static bool mustUpdateAll();
  static int32_t& getNumRedraws();
  static bool& getRedrawNeeded();
  static void startRedrawViews();
  static void endRedrawViews(bool immediate);
  // Inside a bracket only marks the redraw; outside renders at once.
  static void redrawViews(bool immediate);

  // Registers the command language's built-in functions; true.
  static bool buildGlue();

  // Ending the program. Unless forced, the workspace documents are saved first (a refusal keeps
  // the program running); then the decision (decideExit), the preference file, and the
  // application is asked to leave its main loop. The process is not ended here: the
  // application's own shut-down runs after the loop and takes the decision made here. A second
  // call while the first one's decision stands does nothing.
  static void exit(bool force);
  // The decision to end, made once: the exit signal, then the "save-prefs" question when
  // "auto-save-pref" exists and is false. Whether the user's files are saved; a later call
  // neither signals nor asks again and gives the first answer.
  static bool decideExit();
  // True once exit has decided whether the user's files are saved; saving receives the decision.
  static bool exitDecidedSaving(bool& saving);
  // Forgets an exit that ran, for a new start in the same process.
  static void resetExit();

protected:
  // Hooks of a derived framework. The builds make nothing (the services build through their
  // own static classes) and answer true; each destroy deletes what its slot holds and clears it.
  static bool buildMainFrames() { return true; }
  static bool buildResourceServer() { return true; }
  static bool buildDiskServer() { return true; }
  static bool buildTimerServer() { return true; }
  static bool buildCommandManager() { return true; }
  static bool buildToolTipManager() { return true; }
  static bool buildWorkspaceManager() { return true; }
  static void destroyResourceServer() {}
  static void destroyCommandManager() {}
  static void destroyWorkspaceManager() {}
  static void destroyDiskServer();
  static void destroyTimerServer();
  // Releases the slot's reference.
  static void destroyToolTipManager();
  // The tooltip manager, the disk and timer servers, then the tool database and the component
  // manager that the slots hold, each deleted and its slot cleared.
  static void destroyBeforeMainFrame();

  // Owned by Framework once a derived framework stores them (the tooltip manager: one
  // reference). The workspace's current objects are FWorkspaceServer's, not these.
  static DiskServer* m_diskServer;
  static TimerServer* m_timerServer;
  static FToolTipManager* m_toolTipManager;
  static ToolDatabase* m_toolDatabase;
  static ComponentManager* m_componentManager;
  static SignalManager* m_signalManager;
  static FWorkspaceManager* m_workspaceManager;

private:
  static wxApp* m_app;
  static wxString m_appArgumentFilename;
  static bool m_frameworkNeedsIdle;
  static bool m_frameworkExiting;
  static bool m_resourcePackMode;
  static bool m_debugMode;
  static bool m_exitDecided;
  static bool m_exitSaving;
  static RulerFeed* m_currentRulerFeed;
  static PrinterServer* m_printerServer;
  static int32_t numRedrawAll;
  static int32_t numRedrawCurrent;
  static bool redrawAllNeeded;
  static bool redrawCurrentNeeded;
  static bool redrawInProgress;
};
