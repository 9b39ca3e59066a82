#pragma once

#include <cstdint>

class VxImage;

// The images of the material servers by position: the item at each position of the texture
// server gives its image (an image item itself, or a texture's image). The positions are the
// texture server's, so they move as items come and go.
class VxImageServer {
public:
  VxImageServer() = delete;

  static int32_t getNumImages();
  // Null outside 0 ... getNumImages() - 1 and for an item without an image.
  static VxImage* getImage(int32_t index);
  // Reads the image's file again (it is then newer than its textures, which upload it anew).
  // False, the image unchanged, without an image, a file name or a file that loads.
  static bool reloadImage(int32_t index);
};
