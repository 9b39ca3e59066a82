#pragma once

#include "framework/widgets/FFrame.h"

class Param;
class wxApp;

// The application's main frame ("quadrel-main-frame"). While the program waits for input it
// closes the open undo step, so that one step holds what one top-level event did; a close
// request from the window system ends the program through Framework::exit (the workspace
// documents are saved first, and a refusal keeps the program running). The last main frame
// constructed is the main frame (getMainFrame) until it is deleted.
class VpMainFrame : public FFrame {
public:
  VpMainFrame(FWindow* parent, const wxString& id);

  // The application object, for the code that runs its shut-down (the bridge).
  static void setApp(wxApp* app) { s_app = app; }
  static wxApp* getApp() { return s_app; }
  static VpMainFrame* getMainFrame() { return s_mainFrame; }

  // The frame peer, which then reports its idle time.
  void build() override;
  // The listeners, then, for a close request (id 8), Framework::exit(false).
  void processWindowEvent(FWindowEvent& e) override;

  // The preference "fullscreen", or null.
  Param* getFullScreenPreference() const;
  // Whether the renderers must check the image files (changed by other programs meanwhile): true
  // from the frame's activation after the program was left, until a frame made the check.
  bool needsImageCheck() const { return m_imageCheckNeeded; }
  void setImageCheckNeeded(bool needed) { m_imageCheckNeeded = needed; }
  // The frame was activated (true) or left (false).
  void onActivated(bool active);

  // What the frame does when the program is idle: the open undo step is closed.
  static void onIdle();

protected:
  ~VpMainFrame() override;

private:
  bool m_imageCheckNeeded = false;

  static wxApp* s_app;
  static VpMainFrame* s_mainFrame;
};
