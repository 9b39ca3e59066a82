/*
 * Holds a bitmap as one unpadded byte array with its size and packing. The methods that create,
 * load or cut out an image build the pixels in a separate buffer and hand it to setBitmap, which
 * checks size and packing before it replaces the old contents, so a failed create or load leaves
 * the image as it was. The offsets computed elsewhere rest on the array being exactly width x
 * height x depth bytes long.
 */
#include "applayer/plugrite/VxImage.h"

#include <wx/image.h>
#include <wx/log.h>

#include <algorithm>
#include <cstring>

K_DEFINE_CLASS(VxImage, "VxImage", VxMaterialItem)

int VxSdkImage::depthOf(int32_t packing) {
  switch (packing) {
    case RGBA: return 4;
    case RGB: return 3;
    case GREY: return 1;
    case HEIGHT32: return 4;
    case HEIGHT16: return 2;
    default: return 0;
  }
}

VxImage::VxImage() = default;
// The modified flag is left out, so a copy starts as unmodified whatever the other image says.
VxImage::VxImage(const VxImage& other)
    : KClass(), MultiRefObject(), VxBaseClass(other), VxMaterialItem(other),
      m_pixels(other.m_pixels), m_width(other.m_width), m_height(other.m_height),
      m_packing(other.m_packing), m_fileName(other.m_fileName) {}
VxImage::~VxImage() = default;

bool VxImage::setBitmap(const uint8_t* data, size_t byteSize, int width, int height,
                        int32_t packing) {
  const int depth = VxSdkImage::depthOf(packing);
  if (width < 0 || height < 0 || depth == 0) return false;
  // Each factor is widened before multiplying, because the product can pass the int limit: 30000 x
  // 30000 RGBA pixels need 3,600,000,000 bytes.
  const size_t needed = size_t(width) * size_t(height) * size_t(depth);
  // An image with a zero side needs no bytes, so null data is accepted for it.
  if (needed > 0 && (!data || byteSize < needed)) return false;
  m_pixels.assign(data, data + needed);
  m_width = width;
  m_height = height;
  m_packing = ImagePacking(packing);
  touch();
  return true;
}

bool VxImage::create(int width, int height, int32_t packing) {
  const int depth = VxSdkImage::depthOf(packing);
  if (width < 0 || height < 0 || depth == 0) return false;
  std::vector<uint8_t> zeros(size_t(width) * size_t(height) * size_t(depth), 0);
  return setBitmap(zeros.data(), zeros.size(), width, height, packing);
}

bool VxImage::load(const std::string& path) {
  // The program installs every reader at start-up; a test or tool without the program installs
  // them here, once (installing them again would add each a second time).
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxInitAllImageHandlers();
  wxImage image;
  {
    // The reader reports failures through the toolkit's log; the caller reports them itself.
    wxLogNull quiet;
    if (!image.LoadFile(wxString::FromUTF8(path.c_str())) || !image.IsOk()) return false;
  }
  const int width = image.GetWidth();
  const int height = image.GetHeight();
  const unsigned char* rgb = image.GetData();
  const unsigned char* alpha = image.HasAlpha() ? image.GetAlpha() : nullptr;
  const size_t count = size_t(width) * size_t(height);
  std::vector<uint8_t> pixels(count * (alpha ? 4 : 3));
  // The toolkit keeps colour and alpha in separate planes, interleaved here: with alpha, pixel 2
  // takes colour bytes 6 to 8 and alpha byte 2 into bytes 8 to 11.
  for (size_t i = 0; i < count; ++i) {
    if (alpha) {
      std::memcpy(&pixels[4 * i], rgb + 3 * i, 3);
      pixels[4 * i + 3] = alpha[i];
    } else {
      std::memcpy(&pixels[3 * i], rgb + 3 * i, 3);
    }
  }
  if (!setBitmap(pixels.data(), pixels.size(), width, height,
                 alpha ? VxSdkImage::RGBA : VxSdkImage::RGB))
    return false;
  m_fileName = path;
  return true;
}

void VxImage::clearBitmap() {
  // The packing and file name stay as they were.
  m_pixels.clear();
  m_width = m_height = 0;
  touch();
}

const uint8_t* VxImage::getBitmap(int& width, int& height, ImagePacking& packing) const {
  width = m_width;
  height = m_height;
  packing = m_packing;
  return getBitmap();
}

bool VxImage::hasTransparentAlphaValue() const {
  if (m_packing != VxSdkImage::RGBA) return false;
  for (size_t i = 3; i < m_pixels.size(); i += 4)
    if (m_pixels[i] < 255) return true;
  return false;
}

bool VxImage::getSubImage(VxImage& out, const Vector2s& position, const Vector2s& size) const {
  // Both edges are clipped, not the size: from x = -2 with width 5, x0 is 0 and x1 is 3, so 3
  // columns remain.
  const int x0 = std::max(0, int(position.x()));
  const int y0 = std::max(0, int(position.y()));
  const int x1 = std::min(m_width, int(position.x()) + int(size.x()));
  const int y1 = std::min(m_height, int(position.y()) + int(size.y()));
  if (x0 >= x1 || y0 >= y1 || m_pixels.empty()) {
    out.clearBitmap();
    return false;
  }
  const size_t depth = size_t(getDepth());
  const size_t rowBytes = size_t(x1 - x0) * depth;
  // The rectangle is gathered here before out is written, so out may be this same image.
  std::vector<uint8_t> pixels(rowBytes * size_t(y1 - y0));
  for (int y = y0; y < y1; ++y)
    std::memcpy(&pixels[size_t(y - y0) * rowBytes],
                &m_pixels[(size_t(y) * size_t(m_width) + size_t(x0)) * depth], rowBytes);
  return out.setBitmap(pixels.data(), pixels.size(), x1 - x0, y1 - y0, m_packing);
}
