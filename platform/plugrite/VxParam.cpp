/*
 * Defines both destructors out of line, with their default bodies.
 */
#include "platform/plugrite/VxParam.h"

VxParam::~VxParam() = default;
VxVectorParam::~VxVectorParam() = default;
