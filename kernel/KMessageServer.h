#pragma once

#include <exception>

class KMessageManager;

// Static front of the user messages: formats a printf-style text and hands it to the installed
// KMessageManager. Without a manager every call is silent and dialogs answer 0.
//
// Formats follow the C library's wide printf: on this platform wchar_t is 32 bits and wide
// strings are passed with %ls (%s takes a narrow string). Text that comes from outside (file
// names, messages read from files, exception texts) must be passed as an argument ("%ls"),
// never as the format. A null format shows the previous text again.
//
// Every call formats into one shared buffer of kBufferSize characters (longer texts are cut),
// so the server is not re-entrant: a call made from inside a manager's operation overwrites the
// text of the call in progress.
class KMessageServer {
public:
  static constexpr int kBufferSize = 8192;

  static void build(KMessageManager* manager) { setMessageManager(manager); }
  // Takes a reference on the new manager and releases the previous one.
  static void setMessageManager(KMessageManager* manager);
  static KMessageManager* getMessageManager() { return m_messageManager; }
  static void destroy();

  static int displayErrorDialog(const wchar_t* format, ...);
  static int displayRemovableErrorDialog(const wchar_t* key, const wchar_t* format, ...);
  static void displayErrorStatus(const wchar_t* format, ...);
  static int displayInformationDialog(const wchar_t* format, ...);
  static int displayRemovableInformationDialog(const wchar_t* key, const wchar_t* format, ...);
  static void displayInformationStatus(const wchar_t* format, ...);
  static void displayLog(const wchar_t* format, ...);
  static int displayQuestionDialog(const wchar_t* format, ...);
  static int displayRemovableQuestionDialog(const wchar_t* key, const wchar_t* format, ...);
  static int displayWarningDialog(const wchar_t* format, ...);
  static int displayRemovableWarningDialog(const wchar_t* key, const wchar_t* format, ...);
  static void displayWarningStatus(const wchar_t* format, ...);

  // Logs "Unexpected exception: '<what>'"; the exception's text is shown verbatim.
  static void displayLogException(const std::exception& e);

private:
  static KMessageManager* m_messageManager;
};
