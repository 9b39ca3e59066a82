#pragma once

// The geometry library's single font service, owned by the library globals: created on first
// use, deleted by the host at shut-down.
class VxFontManager {
public:
  VxFontManager() = default;
  VxFontManager(const VxFontManager&) = delete;
  VxFontManager& operator=(const VxFontManager&) = delete;
  virtual ~VxFontManager();
};
