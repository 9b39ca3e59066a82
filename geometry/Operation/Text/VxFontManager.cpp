#include "geometry/Operation/Text/VxFontManager.h"

#include "fonts/FGFontManagerWin.h"

VxFontManager::VxFontManager() : m_fgFontManager(std::make_unique<FGFontManagerWin>()) {}

VxFontManager::~VxFontManager() = default;

bool VxFontManager::init() { return m_fgFontManager->loadFonts(); }
