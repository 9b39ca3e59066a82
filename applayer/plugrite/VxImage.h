#pragma once

#include "core/Vector2s.h"
#include "applayer/plugrite/VxMaterialItem.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// How the bytes of an image's pixels are laid out.
struct VxSdkImage {
  enum ImagePacking : int32_t {
    RGBA = 0,      // 8-bit red, green, blue, alpha
    RGB = 1,       // 8-bit red, green, blue
    GREY = 2,      // one 8-bit grey level
    HEIGHT32 = 3,  // one unsigned 32-bit height
    HEIGHT16 = 4,  // one unsigned 16-bit height
  };
  // Bytes per pixel of a packing; 0 for an unknown one.
  static int depthOf(int32_t packing);
};

// A bitmap of the material servers: rows of pixels, first row first, packed as getPacking says,
// with no padding between rows. Loaded from files through the window toolkit's image reader.
class VxImage : public VxMaterialItem {
  K_DECLARE_CLASS(VxImage)
  using ImagePacking = VxSdkImage::ImagePacking;

  VxImage();
  VxImage(const VxImage& other);

  // Copies width x height pixels of the packing from data. Refused (false, image unchanged) for
  // a negative size, an unknown packing, or fewer than the declared bytes in byteSize.
  bool setBitmap(const uint8_t* data, size_t byteSize, int width, int height, int32_t packing);
  // A bitmap of width x height zero bytes; false as setBitmap.
  bool create(int width, int height, int32_t packing);
  // Reads an image file: 8-bit RGBA when it has alpha, else RGB. A file that does not load
  // leaves the image as it was and gives false.
  bool load(const std::string& path);
  // Drops the pixels.
  void clearBitmap();

  // The pixels, or null when the image has none; width, height and packing are set either way.
  const uint8_t* getBitmap(int& width, int& height, ImagePacking& packing) const;
  const uint8_t* getBitmap() const { return m_pixels.empty() ? nullptr : m_pixels.data(); }
  // The pixels for editing in place (null when none); the editor tells the textures using the
  // image which rectangle it changed.
  uint8_t* editBitmap() { return m_pixels.empty() ? nullptr : m_pixels.data(); }
  int getWidth() const { return m_width; }
  int getHeight() const { return m_height; }
  // Bytes per pixel.
  int getDepth() const { return VxSdkImage::depthOf(m_packing); }
  ImagePacking getPacking() const { return m_packing; }
  const std::string& getFileName() const { return m_fileName; }
  void setFileName(const std::string& name) { m_fileName = name; }
  // Whether the pixels changed since the image was last read or written as a file.
  bool isImageModified() const { return m_modified; }
  void setImageModified(bool modified) { m_modified = modified; }

  // True when an RGBA image has a pixel whose alpha is below 255.
  bool hasTransparentAlphaValue() const;
  // Copies the rectangle at position of size, clipped to the image, into out (same packing).
  // False (out emptied) when the clipped rectangle is empty.
  bool getSubImage(VxImage& out, const Vector2s& position, const Vector2s& size) const;

protected:
  ~VxImage() override;

private:
  std::vector<uint8_t> m_pixels;
  int m_width = 0;
  int m_height = 0;
  ImagePacking m_packing = VxSdkImage::RGBA;
  std::string m_fileName;
  bool m_modified = false;
};
