#pragma once

class CameraView;
class ComponentManager;
class FCommandManager;
class FFrame;
class Floor;
class FToolManager;
class FView;
class GraphicDriver;
class Renderer;
class FWorkspaceDocument;
class FWorkspaceManager;
class FWorkspaceView;
class Preferences;
class SignalManager;
class Tool;
class ToolDatabase;
class ToolTipManager;

// The access point to the current application objects: every tool plug-in reaches the tool
// database here, and Framework's getters read these slots. Nothing here is owned. The
// application's workspace server (a class derived from this one) fills the slots at start-up
// through the protected setters and clears them at shut-down; only the main frame has a public
// setter. All static.
class FWorkspaceServer {
public:
  FWorkspaceServer() = delete;

  static FFrame* getMainFrame() { return s_mainFrame; }
  // No reference is taken.
  static void setMainFrame(FFrame* frame) { s_mainFrame = frame; }

  static FWorkspaceManager* getCurrentWorkspaceManager() { return s_workSpaceManager; }
  static FWorkspaceView* getCurrentWorkspaceView() { return s_workSpaceView; }
  static FToolManager* getCurrentToolManager() { return s_toolManager; }
  static ToolDatabase* getCurrentToolDB() { return s_toolDB; }
  static Preferences* getCurrentPreferenceManager() { return s_prefManager; }
  static FCommandManager* getCurrentCommandManager() { return s_commandManager; }
  static SignalManager* getCurrentSignalManager() { return s_signalManager; }
  static ComponentManager* getCurrentComponentManager() { return s_componentManager; }
  static ToolTipManager* getCurrentTooltipManager() { return s_tooltipManager; }

  // Through the view server's current view; null without one.
  static FView* getCurrentView();
  static Renderer* getCurrentRenderer();
  static GraphicDriver* getCurrentGraphicDriver();
  // The workspace manager's current document and its floor; null without them.
  static FWorkspaceDocument* getCurrentWorkspaceDocument();
  static Floor* getCurrentFloor();
  // The camera of the current 3-D view.
  static CameraView* getCurrentCameraView();
  // The tool manager's current master tool (master) or current tool; null without a manager.
  static Tool* getCurrentTool(bool master);

protected:
  static void setCurrentWorkspaceManager(FWorkspaceManager* manager) { s_workSpaceManager = manager; }
  static void setCurrentWorkspaceView(FWorkspaceView* view) { s_workSpaceView = view; }
  static void setCurrentToolManager(FToolManager* manager) { s_toolManager = manager; }
  static void setCurrentToolDB(ToolDatabase* database) { s_toolDB = database; }
  static void setCurrentPreferenceManager(Preferences* preferences) { s_prefManager = preferences; }
  static void setCurrentCommandManager(FCommandManager* manager) { s_commandManager = manager; }
  static void setCurrentSignalManager(SignalManager* manager) { s_signalManager = manager; }
  static void setCurrentComponentManager(ComponentManager* manager) { s_componentManager = manager; }
  static void setCurrentTooltipManager(ToolTipManager* manager) { s_tooltipManager = manager; }

  static FWorkspaceManager* s_workSpaceManager;
  static FWorkspaceView* s_workSpaceView;
  static FToolManager* s_toolManager;
  static ToolDatabase* s_toolDB;
  static Preferences* s_prefManager;
  static FCommandManager* s_commandManager;
  static SignalManager* s_signalManager;
  static ComponentManager* s_componentManager;
  static ToolTipManager* s_tooltipManager;
  static FFrame* s_mainFrame;
};
