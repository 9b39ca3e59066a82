#pragma once

#include <wx/app.h>
#include <wx/evtloop.h>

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
  // The working folder the program was started in, before set-up changes it.
  wxString m_startFolder;
  bool m_usedDeviceLoop = false;
  bool m_cleanedUp = false;
};

// The main loop used when a tablet or a six-axis device was found: each native message is
// offered to the tablet, then to the six-axis device, and is the toolkit's only when neither
// used it.
class MyEventLoop : public wxGUIEventLoop {
public:
  // Whether a device used the message (the toolkit must then not process it). A null message
  // is nobody's.
  static bool offerToDevices(void* message);
};
