/*
 * Keeps a table of texture mirrors in the order of the texture server's items, so that an item's
 * index finds its OpenGL state. The manager listens to the server and inserts or erases an entry
 * as items come and go. Edits of a texture's image reach its mirror, which gathers them in one
 * rectangle until the upload code clears it.
 */
#include "plugins/RenderPlug/VxTextureOGL.h"

#include <GL/glew.h>

#include <vector>

namespace {

// Never destroyed: the mirrors live as long as the process (their textures' contexts may be
// gone at exit).
std::vector<VxTextureOGL*>& table() {
  // Made at the first call, so it is ready even for code run by another static initialiser.
  static auto* entries = new std::vector<VxTextureOGL*>;
  return *entries;
}

VxTextureManagerOGL s_manager;

}  // namespace

VxTextureOGL::VxTextureOGL() = default;
VxTextureOGL::~VxTextureOGL() = default;

void VxTextureOGL::setTextureId(uint32_t id) {
  m_textureId = id;
  clearModifiedRegion();
}

void VxTextureOGL::getModifiedRegion(Vector2s& position, Vector2s& size) const {
  const Vector2f& min = m_modifiedRegion.getMin();
  const Vector2f& max = m_modifiedRegion.getMax();
  position.setValue(int16_t(min.x()), int16_t(min.y()));
  size.setValue(int16_t(max.x() - min.x()), int16_t(max.y() - min.y()));
}

void VxTextureOGL::clearModifiedRegion() { m_modifiedRegion.clear(); }

void VxTextureOGL::textureChanged(VxTexture*) {}

void VxTextureOGL::imageRegionChanged(VxTexture*, const Vector2s& position, const Vector2s& size) {
  const Vector2f a(float(int(position.x())), float(int(position.y())));
  // The sums are made in int, so they cannot wrap at 16 bits. The far corner is exclusive:
  // position (4, 2) with size (3, 5) gives the box (4, 2) to (7, 7).
  const Vector2f b(float(int(position.x()) + int(size.x())),
                   float(int(position.y()) + int(size.y())));
  // An empty box has to be started with set; addInitialized extends one that already holds a
  // point.
  if (isModified())
    m_modifiedRegion.addInitialized(a);
  else
    m_modifiedRegion.set(a);
  m_modifiedRegion.addInitialized(b);
}

VxTextureOGL* getTextureOGL(int index) {
  if (index < 0 || index >= getTextureOGLCount()) return nullptr;
  return table()[size_t(index)];
}

int getTextureOGLCount() { return int(table().size()); }

bool isTextureTransparent(VxMaterialItem* item) {
  if (!item) return false;
  const VxTextureOGL* mirror = getTextureOGL(item->getIndexInManager());
  return mirror && mirror->hasTransparency();
}

VxTextureManagerOGL::VxTextureManagerOGL() { VxTextureServer::addListener(this); }
VxTextureManagerOGL::~VxTextureManagerOGL() { VxTextureServer::removeListener(this); }

void VxTextureManagerOGL::afterAdd(VxMaterialItem* item) {
  if (!item) return;
  const int index = item->getIndexInManager();
  // An item the table cannot place (the server skipped a report) gets no mirror.
  if (index < 0 || index > getTextureOGLCount()) return;
  auto* mirror = new VxTextureOGL;
  table().insert(table().begin() + index, mirror);
  if (VxTexture* texture = VxTexture::cast(item)) texture->addTextureListener(mirror);
}

void VxTextureManagerOGL::beforeRemove(VxMaterialItem* item, const VxGroup*) { removeTexture(item); }

void VxTextureManagerOGL::removeTexture(VxMaterialItem* item) {
  if (!item) return;
  const int index = item->getIndexInManager();
  VxTextureOGL* mirror = getTextureOGL(index);
  if (!mirror) return;
  // The listener goes before the mirror is deleted, else the texture would keep a dangling
  // pointer.
  if (VxTexture* texture = VxTexture::cast(item)) texture->removeTextureListener(mirror);
  const GLuint name = mirror->getTextureId();
  if (name != VxTextureOGL::kNoTexture) glDeleteTextures(1, &name);
  table().erase(table().begin() + index);
  delete mirror;
}
