#pragma once

class VxImageImpl;

// The tool SDK's global objects: the image implementation the application hands over at
// start-up (owned from then on, released by the core's exit hooks or by destroyObjects). The
// debug drawer and saver are not kept: the application passes none. All static.
class VxSdkGlobals {
public:
  VxSdkGlobals() = delete;

  // Takes ownership of image (a previous one is deleted).
  static void initObjects(VxImageImpl* image, void* debugDrawer, void* debugSaver);
  static VxImageImpl* getImageObj() { return s_image; }
  static void destroyObjects();

private:
  static VxImageImpl* s_image;
};
