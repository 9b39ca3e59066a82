#pragma once

#include <wx/app.h>
#include <wx/evtloop.h>

#include <memory>

class FSplashScreen;
class VpMainFrame;

// The program's application object: brings the system up in a fixed order (OnInit), runs the
// main loop and takes the system down in the reverse order (OnExit). The toolkit calls CleanUp
// once more after OnExit; that call finds nothing left to do.
class QuadrelApp : public wxApp {
public:
  bool OnInit() override;
  int OnExit() override;
  void OnFatalException() override;
  void OnInitCmdLine(wxCmdLineParser& parser) override;
  bool OnCmdLineParsed(wxCmdLineParser&) override { return true; }
  bool OnCmdLineHelp(wxCmdLineParser&) override { return false; }
  bool OnCmdLineError(wxCmdLineParser&) override { return true; }
  int MainLoop() override;
  bool ProcessIdle() override { return wxApp::ProcessIdle(); }
  void CleanUp() override;

  // The basic set-up: file-system handlers, image handlers, the working folder and the
  // application folder, the tool SDK. True.
  virtual bool setupApplication();

  // Whether MainLoop ran its own loop for a tablet or six-axis device.
  bool usedDeviceLoop() const { return m_usedDeviceLoop; }

private:
  void placeMainFrame();
  void openFirstInputFile();
  void releaseMainFrame();

  VpMainFrame* m_mainFrame = nullptr;  // one reference held
  FSplashScreen* m_splash = nullptr;   // one reference held
  // The working folder the program was started in, before set-up changes it.
  wxString m_startFolder;
  bool m_usedDeviceLoop = false;
  bool m_cleanedUp = false;
};

// The main loop used when a tablet or a six-axis device was found. It watches the descriptors of
// both devices; what a device sends is offered to the tablet, then to the six-axis device, one
// message at a time (the toolkit has no part in these messages). A device that goes away stops
// being watched; the loop runs on. Activation of the application reaches the tablet as the
// activation message.
class MyEventLoop : public wxGUIEventLoop {
public:
  MyEventLoop();
  ~MyEventLoop() override;

  // Whether a device used the message. A null message is nobody's.
  static bool offerToDevices(void* message);

  // Whether the loop watches the tablet's and the six-axis device's descriptors.
  bool watchesTablet() const { return m_tabletSource != nullptr; }
  bool watchesSixAxis() const { return m_sixAxisSource != nullptr; }

private:
  class DeviceSource;
  void stopWatching(wxEventLoopSource*& source);

  wxEventLoopSource* m_tabletSource = nullptr;
  wxEventLoopSource* m_sixAxisSource = nullptr;
  std::unique_ptr<DeviceSource> m_tabletHandler;
  std::unique_ptr<DeviceSource> m_sixAxisHandler;
};
