/*
 * Defines the class record that ties VxSculptShape to its base VxShape.
 */
#include "applayer/corvane/VxSculptShape.h"

K_DEFINE_CLASS(VxSculptShape, "VxSculptShape", VxShape)
