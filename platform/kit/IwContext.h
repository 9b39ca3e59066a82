#pragma once

#include <cstdint>

// The kit's context: every kit object is allocated in one and every kit algorithm receives it.
// A program makes one, at start-up, and keeps it to the end. The four construction values size
// the kit's internal pools; its defaults are 1000, 200, 200, 200.
class IwContext {
public:
  explicit IwContext(int32_t value0 = 1000, int32_t value1 = 200, int32_t value2 = 200,
                     int32_t value3 = 200);
  IwContext(const IwContext&) = delete;
  IwContext& operator=(const IwContext&) = delete;

  // Construction value i (0 to 3).
  int32_t getConstructionValue(int i) const { return m_values[i]; }

private:
  int32_t m_values[4];
};
