#include "geometry/Operation/Text/VxFontManager.h"

VxFontManager::~VxFontManager() = default;
