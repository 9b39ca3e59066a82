#include "applayer/corvane/VxImageServer.h"

#include "applayer/plugrite/VxImage.h"
#include "applayer/plugrite/VxTexture.h"
#include "applayer/plugrite/VxTextureServer.h"

int32_t VxImageServer::getNumImages() { return VxTextureServer::getNumItems(); }

VxImage* VxImageServer::getImage(int32_t index) {
  VxMaterialItem* item = VxTextureServer::getItem(index);
  if (auto* image = dynamic_cast<VxImage*>(item)) return image;
  if (auto* texture = dynamic_cast<VxTexture*>(item)) return texture->getImage();
  return nullptr;
}

bool VxImageServer::reloadImage(int32_t index) {
  VxImage* image = getImage(index);
  if (!image || image->getFileName().empty()) return false;
  // load takes the name it is given by reference-to-const: a copy, since it sets the name again.
  const std::string file = image->getFileName();
  return image->load(file);
}
