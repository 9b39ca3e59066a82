/*
 * Defines the click feed's destructor out of line, in one translation unit.
 */
#include "plugins/common/VxClickFeed.h"

VxClickFeed::~VxClickFeed() = default;
