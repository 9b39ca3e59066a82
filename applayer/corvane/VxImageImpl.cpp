#include "applayer/corvane/VxImageImpl.h"

#include <sys/stat.h>

#include "framework/services/DiskServer.h"

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <cstring>
#include <vector>

void VxImageImpl::setBitmap(const uint8_t* data, int width, int height, int bottomUp) {
  m_data = data;
  m_width = width;
  m_height = height;
  m_bottomUp = bottomUp == 1;
}

bool VxImageImpl::save(const std::string& fileName, int, int) {
  const int depth = m_packing == 0 ? 4 : m_packing == 1 ? 3 : 0;
  if (!m_data || m_width <= 0 || m_height <= 0 || depth == 0) return false;
  // The program installs the writers at start-up; a test or tool without it installs them here.
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxInitAllImageHandlers();
  const wxString name = wxString::FromUTF8(fileName);
  const wxFileName target(name);
  const wxString extension = target.GetExt().Lower();
  wxImageHandler* handler =
      extension.empty() ? nullptr : wxImage::FindHandler(extension, wxBITMAP_TYPE_ANY);
  if (!handler) return false;

  wxImage image(m_width, m_height, false);
  if (depth == 4) image.InitAlpha();
  unsigned char* rgb = image.GetData();
  unsigned char* alpha = image.GetAlpha();
  for (int row = 0; row < m_height; ++row) {
    const int from = m_bottomUp ? m_height - 1 - row : row;
    const uint8_t* src = m_data + size_t(from) * size_t(m_width) * size_t(depth);
    for (int x = 0; x < m_width; ++x) {
      const size_t at = size_t(row) * size_t(m_width) + size_t(x);
      std::memcpy(rgb + at * 3, src + size_t(x) * size_t(depth), 3);
      if (alpha) alpha[at] = src[size_t(x) * size_t(depth) + 3];
    }
  }
  // The writers report failures through the toolkit's log; the answer says it here. The picture
  // is encoded in memory and written in one step, so that a failed write leaves no half-written
  // file and an older picture under that name stays whole.
  wxLogNull quiet;
  wxMemoryOutputStream encoded;
  if (!image.SaveFile(encoded, handler->GetType())) return false;
  std::vector<uint8_t> bytes(encoded.GetSize());
  if (!bytes.empty()) encoded.CopyTo(bytes.data(), bytes.size());
  std::string error;
  return DiskServer::writeFileAtomically(fileName, bytes.data(), bytes.size(), error);
}

uint32_t VxImageImpl::getFileTime(const std::string& fileName) const {
  struct stat info {};
  if (stat(fileName.c_str(), &info) != 0) return 0;
  return uint32_t(info.st_mtime);
}
