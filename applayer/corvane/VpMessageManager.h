#pragma once

#include "kernel/KMessageManager.h"

#include <set>
#include <string>

// The application's message manager: dialogs of the toolkit over the main frame. Questions
// answer 4 for yes, 2 for no and 0 for cancel (what the framework's printQuestion and the
// plug-ins compare with); the other dialogs answer 1. A removable dialog offers "do not show
// again"; once the user ticks it, the dialog of that key is not shown again in this run and
// answers what it answered then. Status texts are kept as the last status text (no status bar
// exists yet); log lines are dropped.
//
// Every dialog passes through show, which a derived manager may replace (the program's test aid
// writes the texts to standard error and answers at once).
class VpMessageManager : public KMessageManager {
public:
  enum Kind { e_error = 0, e_information = 1, e_warning = 2, e_question = 3 };

  int displayErrorDialog(const wchar_t* text) override;
  int displayRemovableErrorDialog(const wchar_t* key, const wchar_t* text) override;
  void displayErrorStatus(const wchar_t* text) override;
  int displayInformationDialog(const wchar_t* text) override;
  int displayRemovableInformationDialog(const wchar_t* key, const wchar_t* text) override;
  void displayInformationStatus(const wchar_t* text) override;
  void displayLog(const wchar_t* text) override;
  int displayQuestionDialog(const wchar_t* text) override;
  int displayReservedDialog(const wchar_t* text) override;
  int displayRemovableQuestionDialog(const wchar_t* key, const wchar_t* text) override;
  int displayWarningDialog(const wchar_t* text) override;
  int displayRemovableWarningDialog(const wchar_t* key, const wchar_t* text) override;
  void displayWarningStatus(const wchar_t* text) override;

  const std::wstring& getStatusText() const { return m_statusText; }

  // The manager's answer for the toolkit's dialog result (wxID_YES, wxID_NO, ...).
  static int answerFor(Kind kind, int toolkitResult);

protected:
  ~VpMessageManager() override = default;

  // Shows one dialog and answers as above; key is null for a dialog that cannot be removed.
  // removed receives whether the user asked not to see it again.
  virtual int show(Kind kind, const wchar_t* key, const wchar_t* text, bool& removed);
  // The status line's text.
  virtual void status(Kind kind, const wchar_t* text);

private:
  int dialog(Kind kind, const wchar_t* key, const wchar_t* text);

  struct Removed {
    std::wstring key;
    int answer;
    bool operator<(const Removed& other) const { return key < other.key; }
  };
  std::set<Removed> m_removed;
  std::wstring m_statusText;
};
