#include "kernel/KGLDriver.h"

// Out of line so that the type's run-time information lives in the kernel library.
KGLDriver::~KGLDriver() = default;
