/*
 * Stands in for the message display in tests. Each display method passes a fixed operation name
 * and its text to one private method, which appends them to a public list in call order. The
 * dialog methods return the preset answer, while the status and log methods drop it. A test sets
 * the answer before running its code and reads the list afterwards.
 */
#pragma once

#include "kernel/KMessageManager.h"

#include <string>
#include <vector>

// A message manager for tests: records which operation received which text and answers the
// dialogs with a chosen code.
class RecordingMessageManager : public KMessageManager {
public:
  struct Call {
    std::string operation;
    std::wstring text;
  };

  int displayErrorDialog(const wchar_t* text) override { return record("errorDialog", text); }
  // The first argument is not recorded, so a test cannot tell from the list what was passed there.
  int displayRemovableErrorDialog(const wchar_t*, const wchar_t* text) override {
    return record("removableErrorDialog", text);
  }
  void displayErrorStatus(const wchar_t* text) override { record("errorStatus", text); }
  int displayInformationDialog(const wchar_t* text) override { return record("informationDialog", text); }
  int displayRemovableInformationDialog(const wchar_t*, const wchar_t* text) override {
    return record("removableInformationDialog", text);
  }
  void displayInformationStatus(const wchar_t* text) override { record("informationStatus", text); }
  void displayLog(const wchar_t* text) override { record("log", text); }
  int displayQuestionDialog(const wchar_t* text) override { return record("questionDialog", text); }
  int displayReservedDialog(const wchar_t* text) override { return record("reserved", text); }
  int displayRemovableQuestionDialog(const wchar_t*, const wchar_t* text) override {
    return record("removableQuestionDialog", text);
  }
  int displayWarningDialog(const wchar_t* text) override { return record("warningDialog", text); }
  int displayRemovableWarningDialog(const wchar_t*, const wchar_t* text) override {
    return record("removableWarningDialog", text);
  }
  void displayWarningStatus(const wchar_t* text) override { record("warningStatus", text); }

  std::vector<Call> calls;
  int answer = 0;

protected:
  // Not public, so a test makes the object with new and cannot delete it directly or keep it on
  // the stack.
  ~RecordingMessageManager() override = default;

private:
  // The text is copied, so the caller's buffer may go after the call; it must not be null.
  int record(const char* operation, const wchar_t* text) {
    calls.push_back({operation, text});
    return answer;
  }
};
