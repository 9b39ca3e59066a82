/*
 * Keeps both destructors out of line; deletion through the base reaches the derived one.
 */
#include "applayer/corvane/VxBrushAlgo.h"

BrushAlgo::~BrushAlgo() = default;
VxBrushAlgo::~VxBrushAlgo() = default;
