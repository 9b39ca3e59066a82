/*
 * Keeps the exit functions in a heap array that grows by one per registration and is drained from
 * its end; the count doubles as the state.
 */
#include "core/QsExit.h"

#include <algorithm>

QsExit::ExitFunction* QsExit::m_exitFunctions = nullptr;
int QsExit::m_numExitFunctions = 0;

void QsExit::addExitFun(ExitFunction fn) {
  if (m_numExitFunctions < 0) return;  // the registry is finished
  auto* grown = new ExitFunction[m_numExitFunctions + 1];
  std::copy(m_exitFunctions, m_exitFunctions + m_numExitFunctions, grown);
  grown[m_numExitFunctions] = fn;
  delete[] m_exitFunctions;
  m_exitFunctions = grown;
  ++m_numExitFunctions;
}

void QsExit::exit() {
  if (m_numExitFunctions <= 0) return;
  // A function registered while this runs is appended and run next.
  while (m_numExitFunctions > 0) {
    // Lowering the count before the call lets a registration made inside it copy just the
    // functions still waiting.
    --m_numExitFunctions;
    if (m_exitFunctions[m_numExitFunctions]) m_exitFunctions[m_numExitFunctions]();
  }
  delete[] m_exitFunctions;
  m_exitFunctions = nullptr;
  m_numExitFunctions = -1;
}
