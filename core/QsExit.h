#pragma once

// Functions the libraries register to run at shut-down. The program calls exit() once, late in
// its shut-down; the functions run in reverse order of registration, after which the registry is
// finished: later registrations and exits do nothing.
class QsExit {
public:
  using ExitFunction = void (*)();

  static void addExitFun(ExitFunction fn);
  static void exit();

private:
  // Plain statics, constant-initialised, so that registration works from any static initialiser.
  static ExitFunction* m_exitFunctions;
  static int m_numExitFunctions;  // -1 once exit() has run
};
