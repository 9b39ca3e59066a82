#include "applayer/plugrite/VxParam.h"

VxParam::~VxParam() = default;
VxVectorParam::~VxVectorParam() = default;
