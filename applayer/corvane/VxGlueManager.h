#pragma once

// The script functions of the tool SDK and of the application library. Both builds start the
// command language first when nobody has (its registry with the framework's built-ins), so that
// their functions join it; the registry is then emptied by the core's exit hooks (QsExit). All static.
class VxGlueManager {
public:
  VxGlueManager() = delete;

  // The SDK has no script function of its own yet.
  static void buildGlueForSDK();
  // "undo" and "redo": the user's undo (a running tool answers first) and redo, then the views
  // redraw. "workspace-manager": 'open (extension and name, as a file dropped on a view gives
  // them), 'save, 'save-as and 'import of the current document.
  static void buildGlueForVellor();
};
