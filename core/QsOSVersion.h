#pragma once

#include <cstdint>

// Which operating-system generation the program says it runs on. Nothing detects it: the value
// is whatever the program last passed to init(), 0 until then.
enum eQsOSVersion : int32_t { e_OSX = 1, e_OSXJaguar = 2, e_OSXPanther = 3 };

class QsOSVersion {
public:
  virtual ~QsOSVersion() = default;

  static void init(eQsOSVersion version) { m_osVersion = version; }
  static eQsOSVersion getOSVersion() { return m_osVersion; }
  static bool isOSX() { return m_osVersion == e_OSX; }
  static bool isOSXJaguar() { return m_osVersion == e_OSXJaguar; }
  static bool isOSXPanther() { return m_osVersion == e_OSXPanther; }

private:
  static eQsOSVersion m_osVersion;
};
