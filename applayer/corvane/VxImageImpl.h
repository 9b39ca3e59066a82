#pragma once

#include <cstdint>
#include <string>

// The tool SDK's image writer (VxSdkGlobals::getImageObj): a picture handed over as a bitmap and
// a packing, saved in the format its file name's extension names (the toolkit's image writers:
// png, bmp, jpg, tif, ...).
//
// The bitmap is borrowed: its pixels must stay alive until save. Rows come first row first, or,
// with the bottom-up flag, bottom row first as OpenGL reads a picture back; the file always holds
// them top row first.
class VxImageImpl {
public:
  virtual ~VxImageImpl() = default;

  // width x height pixels of the packing set (before or after this call) at data. bottomUp: 1
  // when the first row is the picture's bottom one.
  virtual void setBitmap(const uint8_t* data, int width, int height, int bottomUp);
  // VxSdkImage's packings; 0 (8-bit RGBA, the default) and 1 (8-bit RGB) are written.
  virtual void setPacking(int32_t packing) { m_packing = packing; }
  int32_t getPacking() const { return m_packing; }
  // Writes the picture; the two numbers are the callers' (1 and 0) and change nothing. False,
  // with nothing written, for an extension no writer takes, no or an empty picture, a packing
  // not written, or a failed write.
  virtual bool save(const std::string& fileName, int, int);
  // The file's last modification (seconds since 1970), 0 when the file cannot be read.
  virtual uint32_t getFileTime(const std::string& fileName) const;

private:
  const uint8_t* m_data = nullptr;
  int32_t m_width = 0;
  int32_t m_height = 0;
  bool m_bottomUp = false;
  int32_t m_packing = 0;
};
