#include "applayer/plugrite/VxTexture.h"

#include <algorithm>

#include "applayer/plugrite/VxImage.h"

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

bool VxTexture::loadImage(const std::string& path) {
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
