/*
 * Replaces the process-wide toolkit assertion handler while an object lives, counting each
 * assertion and failing the running test; the count is static because the handler is a plain
 * function without an object.
 */
#pragma once

#include <gtest/gtest.h>

#include <wx/debug.h>
#include <wx/string.h>

// The toolkit's assertions become test failures instead of dialogs while one lives.
class AssertCounter {
public:
  // Starting a counter resets the shared count. Nested counters must end in reverse order, as each
  // restores the handler it found.
  AssertCounter() : m_previous(wxSetAssertHandler(&AssertCounter::handle)) { s_count = 0; }
  ~AssertCounter() { wxSetAssertHandler(m_previous); }
  AssertCounter(const AssertCounter&) = delete;
  AssertCounter& operator=(const AssertCounter&) = delete;
  static int count() { return s_count; }

private:
  static void handle(const wxString&, int, const wxString&, const wxString&, const wxString& message) {
    ++s_count;
    ADD_FAILURE() << "toolkit assertion: " << message.utf8_string();
  }
  static inline int s_count = 0;
  wxAssertHandler_t m_previous;
};
