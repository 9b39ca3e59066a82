#pragma once

#include "core/MatAff4f.h"
#include "core/Vector2s.h"
#include "applayer/plugrite/VxMaterialItem.h"

#include <cstdint>
#include <string>
#include <vector>

class VxImage;
class VxTexture;

// Told of the changes of a texture. The second notification gives each edited rectangle of the
// texture's image (texel units).
class VxTextureListener {
public:
  virtual ~VxTextureListener();
  virtual void textureChanged(VxTexture* texture);
  virtual void imageRegionChanged(VxTexture* texture, const Vector2s& position,
                                  const Vector2s& size);
};

// A texture of a material: an image with how it is laid on the surface. Holds a reference on
// its image.
class VxTexture : public VxMaterialItem {
  K_DECLARE_CLASS(VxTexture)

  // Wrap modes of the texture coordinates outside 0 ... 1.
  enum WrapMode : int32_t { WRAP_CLAMP = 0, WRAP_CLAMP_TO_EDGE = 1, WRAP_CLAMP_TO_BORDER = 2,
                            WRAP_REPEAT = 3 };

  VxTexture();
  VxTexture(const VxTexture& other);

  // Null when the texture has none.
  VxImage* getImage() const { return m_image; }
  // A new image makes the texture older than any image (modification time 0).
  void setImage(VxImage* image);
  // Loads the image from a file into a new image; a file that does not load leaves the texture
  // without image (false).
  bool loadImage(const std::string& path);

  bool isVisible() const { return m_visible; }
  void setVisible(bool on) { m_visible = on; }
  // The image holds heights rather than colours.
  bool isBump() const { return m_bump; }
  void setBump(bool on) { m_bump = on; }
  int32_t getWrapModeU() const { return m_wrapU; }
  int32_t getWrapModeV() const { return m_wrapV; }
  void setWrapModes(int32_t u, int32_t v) {
    m_wrapU = u;
    m_wrapV = v;
  }
  // The transform of the texture coordinates (OpenGL order).
  const MatAff4f& getTransform() const { return m_transform; }
  void setTransform(const MatAff4f& m) { m_transform = m; }
  // How the texture meets the lit colour: 1 replaces the material's colours by white.
  int32_t getEnvMode() const { return m_envMode; }
  void setEnvMode(int32_t mode) { m_envMode = mode; }

  void addTextureListener(VxTextureListener* listener);
  void removeTextureListener(VxTextureListener* listener);
  // An editor changed the rectangle at position of size of the image: every listener is told.
  void notifyImageRegionChanged(const Vector2s& position, const Vector2s& size);

protected:
  ~VxTexture() override;

private:
  VxImage* m_image = nullptr;
  bool m_visible = true;
  bool m_bump = false;
  int32_t m_wrapU = WRAP_REPEAT;
  int32_t m_wrapV = WRAP_REPEAT;
  MatAff4f m_transform;
  int32_t m_envMode = 0;
  std::vector<VxTextureListener*> m_listeners;
};
