/*
 * Holds one image object for the process and registers its release with the exit hooks on the
 * first initObjects call.
 */
#include "applayer/plugrite/VxSdkGlobals.h"

#include "core/QsExit.h"
#include "applayer/corvane/VxImageImpl.h"

VxImageImpl* VxSdkGlobals::s_image = nullptr;

void VxSdkGlobals::initObjects(VxImageImpl* image, void*, void*) {
  static bool hooked = false;
  if (!hooked) {
    QsExit::addExitFun(destroyObjects);
    hooked = true;
  }
  // Passing the held image again would otherwise delete it and keep a dangling pointer.
  if (image == s_image) return;
  delete s_image;
  s_image = image;
}

void VxSdkGlobals::destroyObjects() {
  delete s_image;
  s_image = nullptr;
}
