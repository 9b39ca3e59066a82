/*
 * Keeps the list of textures uploaded through a graphic driver and finds them again by identifier,
 * by name or by the address of their image. Both addTexture forms follow one path: look for an
 * entry, create one if there is none, describe the image in its packet, then upload. Removal runs
 * the other way: the OpenGL texture is deleted through the packet first, and only then may the
 * entry, which owns that packet, be freed. The manager also remembers the driver of the last
 * upload, since its destructor is given none.
 */
#include "gldriver/TextureManager.h"

#include <algorithm>
#include <array>
#include <new>

#include "gldriver/GraphicDriver.h"
#include "gldriver/RenderRecords.h"

// 0 is a valid identifier, which is why failures are reported as -1.
int32_t TextureManager::s_nextID = 0;

namespace {

// Entries keyed by their image keep this name, so looking it up finds the first of them and
// removing by it removes them all.
constexpr char16_t kNoName[] = u"@noname";
constexpr char16_t kDefaultName[] = u"@default";

// Texture commands used here: bind, full or partial upload, mipmap chain, filters.
constexpr uint32_t kNamedUpload = 0x8082202;    // linear filtering with mipmaps
constexpr uint32_t kNamedReplace = 0x4200;      // the image only, at level 0
constexpr uint32_t kKeyedUpload = 0x8082204;    // trilinear filtering with mipmaps
constexpr uint32_t kKeyedReplace = 0x8084204;
constexpr uint32_t kDelete = 0x400;

// Stores at most 255 characters and always ends with a zero. Lookups compare names in full, so a
// name has to fit within that length to be found again.
void copyName(char16_t* target, const char16_t* name) {
  int i = 0;
  for (; name[i] && i < TextureCache::kNameLength - 1; ++i) target[i] = name[i];
  target[i] = 0;
}

bool sameName(const char16_t* a, const char16_t* b) {
  for (; *a && *a == *b; ++a, ++b) {
  }
  // The loop stops at the first difference or at the end of a. The names are equal only if both
  // have ended there: for "ab" and "abc" it compares zero with 'c' and answers false.
  return *a == *b;
}

// An entry whose packet could not be allocated has nothing to delete. The packet itself is left
// for the entry's destructor to free.
void deleteTexture(GraphicDriver* driver, TextureCache* entry) {
  if (TEXTUREPACKET* packet = entry->getTexturePacket())
    driver->setRenderState(RS_TEXTURE, kDelete, packet);
}

}  // namespace

TextureCache::TextureCache() { copyName(m_name, kNoName); }

TextureCache::~TextureCache() {
  delete m_texturePacket;
  m_texturePacket = nullptr;
  m_id = -1;
}

TextureManager::TextureManager() = default;

TextureManager::~TextureManager() {
  // m_driver is not owned and may have been destroyed already, so its address is looked up in the
  // driver list before anything is called through it. It is null when nothing was uploaded.
  const bool driverAlive = m_driver && GraphicDriver::getGraphicDriverList().goToData(m_driver);
  for (TextureCache* entry : m_textureCaches) {
    if (driverAlive) deleteTexture(m_driver, entry);
    delete entry;
  }
}

TextureCache* TextureManager::findTextureCacheByID(int32_t id) const {
  for (TextureCache* entry : m_textureCaches)
    if (entry->m_id == id) return entry;
  return nullptr;
}

TextureCache* TextureManager::findTextureCacheByName(const char16_t* name) const {
  if (!name) return nullptr;
  for (TextureCache* entry : m_textureCaches)
    if (sameName(entry->m_name, name)) return entry;
  return nullptr;
}

TextureCache* TextureManager::newEntry() {
  auto* entry = new TextureCache;
  entry->m_id = s_nextID++;
  // The entry is listed before its packet is allocated, so a failed allocation leaves it findable,
  // and a later addTexture with update can try again.
  m_textureCaches.push_back(entry);
  entry->m_texturePacket = new (std::nothrow) TEXTUREPACKET;
  return entry;
}

void TextureManager::fillImage(TEXTUREPACKET* packet, unsigned char* data, int width,
                               int height) {
  packet->level = 0;
  packet->xOffset = 0;
  packet->yOffset = 0;
  packet->width = uint32_t(width);
  packet->height = uint32_t(height);
  // Only the pointer is stored, so the pixels must remain valid during the upload. The pixel type
  // is not set here; callers choose it before uploading.
  packet->data[0] = data;
  packet->cubeMap = 0;
  packet->reserved = 0;
}

void TextureManager::upload(GraphicDriver* driver, TEXTUREPACKET* packet, uint32_t command) {
  m_driver = driver;
  // This command must come first: the closing settings carry no packet and act on the texture it
  // has bound.
  driver->setRenderState(RS_TEXTURE, command, packet);
  // The closing settings of every texture: clamped, no coordinate generation, modulated.
  for (uint32_t closing : {0x20u, 0x40u, 0x100000u, 0x200000u, 0x8000u})
    driver->setRenderState(RS_TEXTURE, closing, nullptr);
}

int32_t TextureManager::addTexture(GraphicDriver* driver, const char16_t* name,
                                   unsigned char* data, int width, int height, bool update,
                                   int format) {
  if (!driver || !name || !data || width <= 0 || height <= 0) return -1;
  const DRIVERINFO& info = driver->getDriverInfo();

  TextureCache* entry = findTextureCacheByName(name);
  bool inPlace = false;
  if (entry) {
    if (!update) return entry->m_id;
    // Decided before a missing packet is allocated. A fresh packet has no OpenGL texture behind it
    // yet, so it needs the full upload and not a replacement.
    inPlace = entry->m_texturePacket != nullptr;
    if (!entry->m_texturePacket) entry->m_texturePacket = new (std::nothrow) TEXTUREPACKET;
  } else {
    entry = newEntry();
    copyName(entry->m_name, name);
  }
  TEXTUREPACKET* packet = entry->m_texturePacket;
  if (!packet) return -1;
  fillImage(packet, data, width, height);

  // Only formats 0 and 1 depend on texture compression: format 1 gives 16 with it and 6 without.
  // An unknown format leaves the packet's pixel type as it was.
  switch (format) {
    case 0: packet->pixelType = info.textureCompression ? 15 : 5; break;
    case 1: packet->pixelType = info.textureCompression ? 16 : 6; break;
    case 2: packet->pixelType = 7; break;
    case 3: packet->pixelType = 3; break;
    default: break;
  }
  upload(driver, packet, inPlace ? kNamedReplace : kNamedUpload);
  return entry->m_id;
}

int32_t TextureManager::addTexture(GraphicDriver* driver, unsigned char* data, int width,
                                   int height, bool update, bool bgra) {
  if (!driver || !data || width <= 0 || height <= 0) return -1;
  TextureCache* entry = nullptr;
  // The key is the address, not the contents. A buffer refilled with other pixels still matches
  // its old entry, and without update the old identifier comes back with nothing uploaded.
  for (TextureCache* candidate : m_textureCaches)
    if (candidate->m_dataKey == data) {
      entry = candidate;
      break;
    }
  if (entry && !update) return entry->m_id;
  if (!entry) {
    entry = newEntry();
    entry->m_dataKey = data;
  } else if (!entry->m_texturePacket) {
    entry->m_texturePacket = new (std::nothrow) TEXTUREPACKET;
  }
  TEXTUREPACKET* packet = entry->m_texturePacket;
  if (!packet) return -1;
  fillImage(packet, data, width, height);
  packet->pixelType = bgra ? 7 : 5;
  upload(driver, packet, update ? kKeyedReplace : kKeyedUpload);
  return entry->m_id;
}

int32_t TextureManager::addDefaultTexture(GraphicDriver* driver) {
  // -1 means not made yet. A failed attempt leaves it at -1, so the next call tries again.
  if (m_defaultTextureID != -1) return m_defaultTextureID;
  // Row i, column j: blue where the squares' parities agree, white where they differ. The image
  // lives as long as the process, so the packet never points at freed memory.
  static const std::array<unsigned char, 64 * 64 * 4> checker = [] {
    std::array<unsigned char, 64 * 64 * 4> image{};
    for (int i = 0; i < 64; ++i)
      for (int j = 0; j < 64; ++j) {
        // Row 0, column 0 has parities 0 and 0, so a is 0 and the texel is blue; at column 8 they
        // are 0 and 1, so a is 255 and it is white.
        const unsigned char a = ((i / 8) % 2 != (j / 8) % 2) ? 255 : 0;
        unsigned char* texel = &image[size_t(i * 64 + j) * 4];
        texel[0] = a;
        texel[1] = a;
        texel[2] = 255;
        texel[3] = 255;
      }
    return image;
  }();
  const int32_t id = addTexture(driver, kDefaultName, const_cast<unsigned char*>(checker.data()),
                                64, 64, false, 1);
  if (id >= 0) m_defaultTextureID = id;
  return id;
}

void TextureManager::removeTextureCacheByID(GraphicDriver* driver, int32_t id, bool deleteCache) {
  if (!driver) return;
  const auto found = std::find_if(m_textureCaches.vbegin(), m_textureCaches.vend(),
                                  [id](const TextureCache* entry) { return entry->m_id == id; });
  if (found == m_textureCaches.vend()) return;
  // The pointer is taken out first because erasing invalidates the iterator. From here on the
  // entry belongs to this method, or to the caller when deleteCache is false.
  TextureCache* entry = *found;
  m_textureCaches.erase(found);
  if (entry->m_texturePacket) {
    deleteTexture(driver, entry);
    entry->m_id = 0;
  }
  if (deleteCache) delete entry;
}

void TextureManager::removeTextureCacheByName(GraphicDriver* driver, const char16_t* name,
                                              bool deleteCache) {
  if (!driver || !name) return;
  // Several entries can share a name, so the survivors are gathered in a second list, in their old
  // order, instead of erasing from the list being walked.
  QsArray<TextureCache*> kept;
  for (TextureCache* entry : m_textureCaches) {
    if (!sameName(entry->m_name, name)) {
      kept.push_back(entry);
      continue;
    }
    if (entry->m_texturePacket) {
      deleteTexture(driver, entry);
      entry->m_id = 0;
      entry->m_name[0] = 0;
    }
    if (deleteCache) delete entry;
  }
  m_textureCaches.swap(kept);
}

void TextureManager::removeAll(GraphicDriver* driver) {
  if (!driver) return;
  for (TextureCache* entry : m_textureCaches) {
    deleteTexture(driver, entry);
    delete entry;
  }
  // The entries have just been freed, so the list must not keep their pointers.
  m_textureCaches.clear();
}
