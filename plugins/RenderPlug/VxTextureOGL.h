#pragma once

#include "core/BoundingBox.h"
#include "core/Vector2s.h"
#include "applayer/plugrite/VxMaterialItem.h"
#include "applayer/plugrite/VxTexture.h"
#include "applayer/plugrite/VxTextureServer.h"

#include <cstdint>

// The OpenGL side of one material item of the texture server: its texture name, whether its
// image has transparent pixels, and the rectangle of the image edited since the last upload
// (texel units).
class VxTextureOGL : public VxMaterialItem, public VxTextureListener {
public:
  static constexpr uint32_t kNoTexture = 0xFFFFFFFF;

  VxTextureOGL();
  ~VxTextureOGL() override;

  uint32_t getTextureId() const { return m_textureId; }
  // Also empties the modified region.
  void setTextureId(uint32_t id);
  bool hasTransparency() const { return m_transparent; }
  void setTransparency(bool on) { m_transparent = on; }
  bool isModified() const { return m_modifiedRegion.isInitialized(); }
  // The region as position and size, each truncated to 16 bits.
  void getModifiedRegion(Vector2s& position, Vector2s& size) const;
  void clearModifiedRegion();

  void textureChanged(VxTexture* texture) override;
  // Grows the region by the rectangle at position of size.
  void imageRegionChanged(VxTexture* texture, const Vector2s& position,
                          const Vector2s& size) override;

private:
  uint32_t m_textureId = kNoTexture;
  bool m_transparent = false;
  BoundingBox2D m_modifiedRegion;
};

// The mirror of the item at position index of the texture server; null outside the table.
VxTextureOGL* getTextureOGL(int index);
int getTextureOGLCount();
// False for a null item or one without mirror; else whether its image has transparent pixels.
bool isTextureTransparent(VxMaterialItem* item);

// Keeps the mirror table in step with the texture server: a mirror per item at the item's
// position, textures listened to for their edited rectangles. One instance, made when the
// library loads.
class VxTextureManagerOGL : public VxMaterialItemManagerListener {
public:
  VxTextureManagerOGL();
  ~VxTextureManagerOGL() override;

  void afterAdd(VxMaterialItem* item) override;
  // Drops the item's mirror before it leaves the server.
  void beforeRemove(VxMaterialItem* item, const VxGroup* group) override;
  // Ends the item's mirror: listener removed, OpenGL texture deleted (in the current context),
  // entry removed. A position outside the table is ignored.
  virtual void removeTexture(VxMaterialItem* item);
};
