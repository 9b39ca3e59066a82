#pragma once

#include <memory>

class FGFontManager;

// The geometry library's single font service, owned by the library globals: created on first
// use, deleted by the host at shut-down. It owns the outline-font manager of the font library,
// whose families are listed when the service is made; the renderer hands that manager to the
// graphic driver for the text it prints.
class VxFontManager {
public:
  VxFontManager();
  VxFontManager(const VxFontManager&) = delete;
  VxFontManager& operator=(const VxFontManager&) = delete;
  virtual ~VxFontManager();

  // Lists the installed font families; false when the font library cannot list them.
  bool init();

  // The outline-font manager wrapped (never null; owned by this object).
  FGFontManager* getFGFontManager() const { return m_fgFontManager.get(); }

private:
  std::unique_ptr<FGFontManager> m_fgFontManager;
};
