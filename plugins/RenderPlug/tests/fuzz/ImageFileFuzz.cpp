// Fuzz target of the texture image files: the bytes are written to a file and read as a texture
// image; an image that loads must hold exactly its declared pixels, and its normal map (whole and
// in part) and a sub-image are built from it. A file that does not load must leave the image
// without pixels. Any crash or sanitizer report is a finding.
#include <wx/init.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <unistd.h>

#include "applayer/plugrite/VxImage.h"
#include "applayer/plugrite/VxTexture.h"
#include "plugins/RenderPlug/VxNormalMap.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

std::string scratchFile() {
  static const std::string path = [] {
    char name[] = "/tmp/quadrel-image-fuzz-XXXXXX";
    const int fd = mkstemp(name);
    check(fd >= 0);
    close(fd);
    return std::string(name);
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static wxInitializer toolkit;
  const std::string path = scratchFile();
  {
    FILE* file = std::fopen(path.c_str(), "wb");
    check(file != nullptr);
    if (size > 0) check(std::fwrite(data, 1, size, file) == size);
    std::fclose(file);
  }
  VxTexture* texture = new VxTexture;
  texture->ref();
  const bool loaded = texture->loadImage(path);
  VxImage* image = texture->getImage();
  check(loaded == (image != nullptr));
  if (image) {
    int width = 0, height = 0;
    VxSdkImage::ImagePacking packing;
    const uint8_t* bits = image->getBitmap(width, height, packing);
    check(width >= 0 && height >= 0);
    check((bits != nullptr) == (width > 0 && height > 0));
    // Every pixel is read: the sanitizer checks the rows are all there.
    unsigned sum = 0;
    for (size_t i = 0, n = size_t(width) * size_t(height) * size_t(image->getDepth()); i < n; ++i)
      sum += bits[i];
    (void)sum;
    std::unique_ptr<VxPixelBuffer> map(buildNormalMap(image));
    check(!bits || map);
    std::unique_ptr<VxPixelBuffer> part(
        buildNormalMapRegion(image, width / 3, width, height / 2, height));
    check(!bits || part);
    VxImage* copy = new VxImage;
    copy->ref();
    image->getSubImage(*copy, Vector2s(int16_t(width / 2), 0), Vector2s(7, 7));
    copy->unref();
  }
  texture->unref();
  return 0;
}
