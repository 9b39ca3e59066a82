/*
 * Changes the use count before calling a hook, so the hook reads the new count; zero amounts do
 * nothing.
 */
#include "kernel/KUseNum.h"

void KUseNum::incUseNum(int32_t n) {
  if (n == 0) return;
  const int32_t before = m_useNum;
  m_useNum += n;
  if (before == 0) onStartUsed();
}

void KUseNum::decUseNum(int32_t n) {
  if (n == 0) return;
  const int32_t before = m_useNum;
  m_useNum -= n;
  if (n == before) onEndUsed();
}
