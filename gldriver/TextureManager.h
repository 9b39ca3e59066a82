#pragma once

#include <cstdint>

#include "core/QsArray.h"

class GraphicDriver;
struct TEXTUREPACKET;

// One texture a renderer has given to OpenGL: its identifier, its name and the packet that
// describes its image and OpenGL texture name. An entry owns its packet.
class TextureCache {
public:
  // Names hold up to 255 characters and the terminating zero.
  static constexpr int kNameLength = 256;

  TextureCache();
  // Frees the packet (the OpenGL texture itself is deleted by the manager's removals).
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  int32_t getID() const { return m_id; }
  const char16_t* getName() const { return m_name; }
  TEXTUREPACKET* getTexturePacket() { return m_texturePacket; }

private:
  friend class TextureManager;

  TEXTUREPACKET* m_texturePacket = nullptr;
  int32_t m_id = -1;
  char16_t m_name[kNameLength];
  // The image a data-keyed entry was added with: the key that finds it again.
  const void* m_dataKey = nullptr;
};

// The textures of one renderer, in order of addition. Identifiers come from one counter shared
// by every manager of the process, from 0, and are never reused. Uploads and deletions are
// OpenGL calls through the given driver, whose context must be current.
class TextureManager {
public:
  TextureManager();
  // Deletes the OpenGL textures still listed through the driver that uploaded last, as long as
  // that driver is still alive (a driver that is gone took its context, and nothing is called
  // through it), then frees the entries.
  virtual ~TextureManager();
  TextureManager(const TextureManager&) = delete;
  TextureManager& operator=(const TextureManager&) = delete;

  TextureCache* findTextureCacheByID(int32_t id) const;
  // Exact, case-sensitive comparison.
  TextureCache* findTextureCacheByName(const char16_t* name) const;
  uint32_t getNumOfTextureCaches() const { return uint32_t(m_textureCaches.size()); }
  int32_t getDefaultTextureID() const { return m_defaultTextureID; }

  // A texture under a name. A known name answers its identifier and, with update, has its image
  // replaced in place (same size and filters). Formats: 0 RGB, 1 RGBA, 2 BGRA, 3 luminance.
  // -1 for a missing driver, name, image or size, or when no packet can be allocated.
  int32_t addTexture(GraphicDriver* driver, const char16_t* name, unsigned char* data, int width,
                     int height, bool update, int format);
  // A texture keyed by its image: the same data pointer finds the same entry again. RGB, or
  // BGRA with bgra. -1 for a missing driver, image or size, or a failed allocation.
  int32_t addTexture(GraphicDriver* driver, unsigned char* data, int width, int height,
                     bool update, bool bgra);
  // A 64 x 64 checker of blue and white 8 x 8 squares, made once, named "@default".
  int32_t addDefaultTexture(GraphicDriver* driver);

  // Removals delete the OpenGL textures; an entry removed without deleteCache is no longer
  // listed, has identifier 0 (and, removed by name, an empty name) and becomes the caller's.
  void removeTextureCacheByID(GraphicDriver* driver, int32_t id, bool deleteCache);
  void removeTextureCacheByName(GraphicDriver* driver, const char16_t* name, bool deleteCache);
  void removeAll(GraphicDriver* driver);

private:
  // A new listed entry with the next identifier and a fresh packet (null when the packet cannot
  // be allocated; the entry stays listed without one).
  TextureCache* newEntry();
  void upload(GraphicDriver* driver, TEXTUREPACKET* packet, uint32_t command);
  static void fillImage(TEXTUREPACKET* packet, unsigned char* data, int width, int height);

  QsArray<TextureCache*> m_textureCaches;
  int32_t m_defaultTextureID = -1;
  // The driver of the last upload: its context (and share group) holds the textures.
  GraphicDriver* m_driver = nullptr;

  static int32_t s_nextID;
};
