#include "framework/views/FRenderManager.h"

K_DEFINE_CLASS(FRenderManager, "FRenderManager", KRenderManager)
