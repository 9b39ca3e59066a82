#pragma once

#include "core/MultiRefObject.h"

// The sink of every user message of the system: dialogs, status-line texts and log lines. The
// application installs one into KMessageServer at start-up; it shows the texts and returns the
// user's answer (the meaning of the answer codes belongs to the manager and its callers).
//
// Texts are null-terminated wide strings. For the removable forms the first argument is the key
// under which the user's choice not to see the message again is kept, the second the message.
class KMessageManager : public virtual MultiRefObject {
public:
  KMessageManager() = default;
  KMessageManager(const KMessageManager&) = default;
  KMessageManager& operator=(const KMessageManager&) = default;

  virtual int displayErrorDialog(const wchar_t* text) = 0;
  virtual int displayRemovableErrorDialog(const wchar_t* key, const wchar_t* text) = 0;
  virtual void displayErrorStatus(const wchar_t* text) = 0;
  virtual int displayInformationDialog(const wchar_t* text) = 0;
  virtual int displayRemovableInformationDialog(const wchar_t* key, const wchar_t* text) = 0;
  virtual void displayInformationStatus(const wchar_t* text) = 0;
  virtual void displayLog(const wchar_t* text) = 0;
  virtual int displayQuestionDialog(const wchar_t* text) = 0;
  // Kept for the layout of the interface; the server never calls it.
  virtual int displayReservedDialog(const wchar_t* text) = 0;
  virtual int displayRemovableQuestionDialog(const wchar_t* key, const wchar_t* text) = 0;
  virtual int displayWarningDialog(const wchar_t* text) = 0;
  virtual int displayRemovableWarningDialog(const wchar_t* key, const wchar_t* text) = 0;
  virtual void displayWarningStatus(const wchar_t* text) = 0;

protected:
  ~KMessageManager() override = default;
};
