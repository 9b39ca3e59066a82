/*
 * Registers the parameter types with the kernel, VxVectorParam under VxParam.
 */
#include "applayer/plugrite/VxParam.h"

K_DEFINE_CLASS(VxParam, "VxParam", KClass)
K_DEFINE_CLASS(VxVectorParam, "VxVectorParam", VxParam)

VxParam::~VxParam() = default;
VxVectorParam::~VxVectorParam() = default;
