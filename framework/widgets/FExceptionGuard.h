#pragma once

#include <exception>

// Logs e and shows the localized "internal-error-help" text.
void reportHandlerException(const std::exception& e);

// Runs a toolkit event handler's body. A standard exception thrown below it is logged, reported
// to the user and swallowed, so the application goes on; other exception types pass.
template <class Body>
void runGuarded(Body body) {
  try {
    body();
  } catch (const std::exception& e) {
    reportHandlerException(e);
  }
}
