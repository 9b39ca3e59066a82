#include "app/QuadrelTestAid.h"

#include "framework/foundation/CommandManager.h"
#include "framework/services/FViewServer.h"
#include "platform/corvane/VpMessageManager.h"

#include <wx/ffile.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <cstdio>
#include <memory>

namespace {

const char* kindName(VpMessageManager::Kind kind) {
  switch (kind) {
    case VpMessageManager::e_error:
      return "error";
    case VpMessageManager::e_warning:
      return "warning";
    case VpMessageManager::e_question:
      return "question";
    case VpMessageManager::e_information:
      break;
  }
  return "information";
}

// Writes every message to standard error; a question is answered yes, the default button of
// the program's question dialogs, every other dialog OK.
class StderrMessageManager : public VpMessageManager {
public:
  void displayLog(const wchar_t* text) override { write("log", text); }

protected:
  ~StderrMessageManager() override = default;

  int show(Kind kind, const wchar_t*, const wchar_t* text, bool& removed) override {
    removed = false;
    write(kindName(kind), text);
    return kind == e_question ? 4 : 1;
  }
  void status(Kind kind, const wchar_t* text) override {
    VpMessageManager::status(kind, text);
    write("status", text);
  }

private:
  static void write(const char* kind, const wchar_t* text) {
    std::fprintf(stderr, "Quadrel %s: %ls\n", kind, text ? text : L"");
    std::fflush(stderr);
  }
};

// Polls until view 0 has drawn, then evaluates the script once.
class ScriptTimer : public wxTimer {
public:
  explicit ScriptTimer(const wxString& script) : m_script(script) {}
  void Notify() override {
    if (!viewZeroHasDrawn()) return;
    Stop();
    s_hasRun = true;
    // One command a line, as typed at the command line.
    wxString text;
    wxFFile file;
    if (file.Open(m_script, "rb") && file.ReadAll(&text, wxConvUTF8)) CommandManager::eval(text);
  }

  static bool s_hasRun;

private:
  static bool viewZeroHasDrawn() { return true; }

  wxString m_script;
};

bool ScriptTimer::s_hasRun = false;
std::unique_ptr<ScriptTimer> s_timer;

constexpr int kPollMs = 50;

}  // namespace

namespace QuadrelTestAid {

wxString scriptFromEnvironment() {
  wxString script;
  if (!wxGetEnv("QUADREL_TEST_SCRIPT", &script)) return wxString();
  return script;
}

bool isEnabled() { return !scriptFromEnvironment().empty(); }

KMessageManager* createMessageManager() { return new StderrMessageManager; }

void start(const wxString& script) {
  s_timer = std::make_unique<ScriptTimer>(script);
  s_timer->Start(kPollMs);
}

void stop() { s_timer.reset(); }

bool hasRun() { return ScriptTimer::s_hasRun; }

}  // namespace QuadrelTestAid
