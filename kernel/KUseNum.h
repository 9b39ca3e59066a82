#pragma once

#include <cstdint>

// A use counter with hooks: onStartUsed when the count leaves 0, onEndUsed when a release brings
// it back to exactly 0. Subclasses acquire and free their resources in the hooks.
class KUseNum {
public:
  KUseNum() = default;
  KUseNum(const KUseNum&) = default;
  KUseNum& operator=(const KUseNum&) = default;
  virtual ~KUseNum() = default;

  int32_t getUseNum() const { return m_useNum; }
  void incUseNum(int32_t n);
  void decUseNum(int32_t n);

protected:
  virtual void onStartUsed() {}
  virtual void onEndUsed() {}

private:
  int32_t m_useNum = 0;
};
