#include "applayer/plugrite/VxTexture.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "applayer/plugrite/VxImage.h"
#include "applayer/plugrite/VxImageHeader.h"
#include "kernel/KMessageServer.h"

K_DEFINE_CLASS(VxTexture, "VxTexture", VxMaterialItem)

VxTextureListener::~VxTextureListener() = default;
void VxTextureListener::textureChanged(VxTexture*) {}
void VxTextureListener::imageRegionChanged(VxTexture*, const Vector2s&, const Vector2s&) {}

VxTexture::VxTexture() = default;

// A copy shares the image and has no listeners.
VxTexture::VxTexture(const VxTexture& other)
    : KClass(), MultiRefObject(), VxBaseClass(other), VxMaterialItem(other),
      m_visible(other.m_visible), m_bump(other.m_bump), m_wrapU(other.m_wrapU),
      m_wrapV(other.m_wrapV), m_transform(other.m_transform), m_envMode(other.m_envMode) {
  setImage(other.m_image);
}

VxTexture::~VxTexture() { setImage(nullptr); }

void VxTexture::setImage(VxImage* image) {
  if (image == m_image) return;
  if (image) image->ref();
  if (m_image) m_image->unref();
  m_image = image;
  // Older than any image: whoever mirrors the texture rebuilds it from the new image.
  setModificationTime(0);
}

namespace {

// Empty when the image file at `path` may be decoded: every reader of the toolkit that takes the
// file (it tries each in turn) finds a picture in its header that fits a texture and that the
// file's size can hold. Else the reason, for the user.
std::wstring refusal(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};  // the reader says it cannot open the file
  const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), {}};
  wxLogNull quiet;
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxInitAllImageHandlers();
  wxMemoryInputStream stream(file.data(), file.size());
  for (auto node = wxImage::GetHandlers().GetFirst(); node; node = node->GetNext()) {
    auto* handler = static_cast<wxImageHandler*>(node->GetData());
    if (!handler->CanRead(stream)) continue;
    std::vector<VxImageHeader::Picture> pictures;
    if (!VxImageHeader::read(handler->GetType(), file, pictures))
      return L"is damaged, or its picture size cannot be read (" +
             handler->GetName().ToStdWstring() + L")";
    const std::wstring reason = VxImageHeader::check(pictures, file.size());
    if (!reason.empty()) return reason;
  }
  return {};
}

}  // namespace

bool VxTexture::loadImage(const std::string& path) {
  // The toolkit's readers allocate the declared picture before reading a pixel.
  const std::wstring reason = refusal(path);
  if (!reason.empty()) {
    KMessageServer::displayErrorDialog(L"The image file \"%ls\" %ls.",
                                       wxString::FromUTF8(path.c_str()).wc_str(), reason.c_str());
    setImage(nullptr);
    return false;
  }
  VxImage* image = new VxImage;
  image->ref();
  const bool loaded = image->load(path);
  setImage(loaded ? image : nullptr);
  image->unref();
  return loaded;
}

void VxTexture::addTextureListener(VxTextureListener* listener) {
  if (listener && std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
    m_listeners.push_back(listener);
}

void VxTexture::removeTextureListener(VxTextureListener* listener) {
  m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener),
                    m_listeners.end());
}

void VxTexture::notifyImageRegionChanged(const Vector2s& position, const Vector2s& size) {
  // A listener may leave while being told.
  const std::vector<VxTextureListener*> listeners = m_listeners;
  for (VxTextureListener* listener : listeners) listener->imageRegionChanged(this, position, size);
}
