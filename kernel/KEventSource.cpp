/*
 * Defines the registered class KEventSource with KClass as parent.
 */
#include "kernel/KEventSource.h"

K_DEFINE_CLASS(KEventSource, "KEventSource", KClass)
