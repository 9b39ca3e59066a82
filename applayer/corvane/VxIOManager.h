#pragma once

// The translators of foreign file formats. None is registered yet, so destroy has nothing to
// release.
class VxIOManager {
public:
  VxIOManager() = delete;

  static void destroy() {}
};
