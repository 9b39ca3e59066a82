#include "kernel/KMessageServer.h"

#include "kernel/KMessageManager.h"

#include <cstdarg>
#include <cwchar>
#include <string>

KMessageManager* KMessageServer::m_messageManager = nullptr;

namespace {

// The one buffer every display call formats into; it keeps the last text between calls so that
// a null format can show it again.
wchar_t s_messageBuffer[KMessageServer::kBufferSize] = {};

// Formats into the shared buffer; a null format leaves the previous text.
void formatMessage(const wchar_t* format, va_list args) {
  if (!format) return;
  vswprintf(s_messageBuffer, KMessageServer::kBufferSize, format, args);
  // The C library leaves the buffer unterminated when the text does not fit: cut it here.
  s_messageBuffer[KMessageServer::kBufferSize - 1] = L'\0';
}

}  // namespace

void KMessageServer::setMessageManager(KMessageManager* manager) {
  // Reference first, so that installing the current manager again keeps it alive.
  if (manager) manager->ref();
  KMessageManager* previous = m_messageManager;
  m_messageManager = manager;
  if (previous) previous->unref();
}

void KMessageServer::destroy() { setMessageManager(nullptr); }

// Each display call: silent without a manager (dialogs answer 0), otherwise format and forward.
#define K_MESSAGE_DIALOG(call)                                          \
  int KMessageServer::call(const wchar_t* format, ...) {                \
    if (!m_messageManager) return 0;                                    \
    va_list args;                                                       \
    va_start(args, format);                                             \
    formatMessage(format, args);                                        \
    va_end(args);                                                       \
    return m_messageManager->call(s_messageBuffer);                     \
  }
#define K_MESSAGE_REMOVABLE_DIALOG(call)                                       \
  int KMessageServer::call(const wchar_t* key, const wchar_t* format, ...) { \
    if (!m_messageManager) return 0;                                           \
    va_list args;                                                              \
    va_start(args, format);                                                    \
    formatMessage(format, args);                                               \
    va_end(args);                                                              \
    return m_messageManager->call(key, s_messageBuffer);                       \
  }
#define K_MESSAGE_TEXT(call)                                            \
  void KMessageServer::call(const wchar_t* format, ...) {               \
    if (!m_messageManager) return;                                      \
    va_list args;                                                       \
    va_start(args, format);                                             \
    formatMessage(format, args);                                        \
    va_end(args);                                                       \
    m_messageManager->call(s_messageBuffer);                            \
  }

K_MESSAGE_DIALOG(displayErrorDialog)
K_MESSAGE_REMOVABLE_DIALOG(displayRemovableErrorDialog)
K_MESSAGE_TEXT(displayErrorStatus)
K_MESSAGE_DIALOG(displayInformationDialog)
K_MESSAGE_REMOVABLE_DIALOG(displayRemovableInformationDialog)
K_MESSAGE_TEXT(displayInformationStatus)
K_MESSAGE_TEXT(displayLog)
K_MESSAGE_DIALOG(displayQuestionDialog)
K_MESSAGE_REMOVABLE_DIALOG(displayRemovableQuestionDialog)
K_MESSAGE_DIALOG(displayWarningDialog)
K_MESSAGE_REMOVABLE_DIALOG(displayRemovableWarningDialog)
K_MESSAGE_TEXT(displayWarningStatus)

#undef K_MESSAGE_DIALOG
#undef K_MESSAGE_REMOVABLE_DIALOG
#undef K_MESSAGE_TEXT

void KMessageServer::displayLogException(const std::exception& e) {
  if (!m_messageManager) return;
  std::wstring text = L"Unexpected exception: '";
  for (const char* c = e.what(); c && *c; ++c) text += static_cast<wchar_t>(static_cast<unsigned char>(*c));
  text += L"'";
  // Handed over as it is: the exception's text is never read as a format.
  m_messageManager->displayLog(text.c_str());
}
