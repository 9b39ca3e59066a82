#pragma once

#include "kernel/KClass.h"

// Registered base of the kernel objects that fire events (camera, render manager, selection,
// symmetry source, tree model, parameters), so that an event can name its source and a
// receiver can cast the source back to its class.
class KEventSource : public virtual KClass {
  K_DECLARE_CLASS(KEventSource)
};
