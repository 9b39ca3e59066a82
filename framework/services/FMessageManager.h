#pragma once

#include "kernel/KMessageManager.h"

// The framework's silent message manager: shows nothing and gives fixed answers (3 to every
// dialog, 4 to the plain question). The application installs its own manager that shows them.
class FMessageManager : public KMessageManager {
public:
  FMessageManager() = default;

  int displayErrorDialog(const wchar_t* text) override;
  int displayRemovableErrorDialog(const wchar_t* key, const wchar_t* text) override;
  void displayErrorStatus(const wchar_t* text) override;
  int displayInformationDialog(const wchar_t* text) override;
  int displayRemovableInformationDialog(const wchar_t* key, const wchar_t* text) override;
  void displayInformationStatus(const wchar_t* text) override;
  // Hands the text to printLog.
  void displayLog(const wchar_t* text) override;
  int displayQuestionDialog(const wchar_t* text) override;
  // Nothing calls it; it answers as the other dialogs do.
  int displayReservedDialog(const wchar_t* text) override;
  int displayRemovableQuestionDialog(const wchar_t* key, const wchar_t* text) override;
  int displayWarningDialog(const wchar_t* text) override;
  int displayRemovableWarningDialog(const wchar_t* key, const wchar_t* text) override;
  void displayWarningStatus(const wchar_t* text) override;

protected:
  ~FMessageManager() override = default;
};
