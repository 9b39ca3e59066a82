/*
 * Answers each dialog request at once with a constant, so a caller runs on without a user; the
 * texts and keys of dialogs and status lines are dropped.
 */
#include "framework/services/FMessageManager.h"

#include "framework/foundation/MessageFunctions.h"

namespace {
constexpr int kDialogAnswer = 3;
constexpr int kQuestionAnswer = 4;
}  // namespace

int FMessageManager::displayErrorDialog(const wchar_t*) { return kDialogAnswer; }
int FMessageManager::displayRemovableErrorDialog(const wchar_t*, const wchar_t*) {
  return kDialogAnswer;
}
void FMessageManager::displayErrorStatus(const wchar_t*) {}
int FMessageManager::displayInformationDialog(const wchar_t*) { return kDialogAnswer; }
int FMessageManager::displayRemovableInformationDialog(const wchar_t*, const wchar_t*) {
  return kDialogAnswer;
}
void FMessageManager::displayInformationStatus(const wchar_t*) {}
// The text goes in as an argument, not as the format, so a percent sign in it is printed as it
// stands.
void FMessageManager::displayLog(const wchar_t* text) { printLog(L"%ls", text); }
int FMessageManager::displayQuestionDialog(const wchar_t*) { return kQuestionAnswer; }
int FMessageManager::displayReservedDialog(const wchar_t*) { return kDialogAnswer; }
// Answers 3 like the other dialogs, not the 4 of the plain question.
int FMessageManager::displayRemovableQuestionDialog(const wchar_t*, const wchar_t*) {
  return kDialogAnswer;
}
int FMessageManager::displayWarningDialog(const wchar_t*) { return kDialogAnswer; }
int FMessageManager::displayRemovableWarningDialog(const wchar_t*, const wchar_t*) {
  return kDialogAnswer;
}
void FMessageManager::displayWarningStatus(const wchar_t*) {}
