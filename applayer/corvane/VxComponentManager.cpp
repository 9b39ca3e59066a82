/*
 * Registers the newest manager as the instance; destroying an older one leaves it in place.
 */
#include "applayer/corvane/VxComponentManager.h"

VxComponentManager::VxComponentManager() { s_instance = this; }

VxComponentManager::~VxComponentManager() {
  if (s_instance == this) s_instance = nullptr;
}
