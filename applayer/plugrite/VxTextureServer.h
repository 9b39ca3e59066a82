#pragma once

#include "core/MultiRefObject.h"

#include <cstdint>

class VxGroup;
class VxMaterialItem;
class VxTexture;

// Told when an item joins or leaves a material server.
class VxMaterialItemManagerListener : public virtual MultiRefObject {
public:
  ~VxMaterialItemManagerListener() override;
  // After item joined, with its position set.
  virtual void afterAdd(VxMaterialItem* item);
  // Before item leaves, while it still has its position; group is the group it leaves (null:
  // the server itself).
  virtual void beforeRemove(VxMaterialItem* item, const VxGroup* group);
};

// The process-wide server of texture items (textures and the other material items that sit with
// them). Items are numbered densely from 0 in the order they joined; when one leaves, the later
// ones move one place down. Listeners hear every addition after it (afterAdd) and every removal
// before it (beforeRemove), so a table kept by position stays aligned. The server holds a
// reference on each item.
class VxTextureServer {
public:
  static void addListener(VxMaterialItemManagerListener* listener);
  static void removeListener(VxMaterialItemManagerListener* listener);

  // Appends the item; its position. An item already in the server keeps its place.
  static int32_t add(VxMaterialItem* item);
  // Removes the item (false when not in the server); it is deleted when nobody else holds it.
  static bool remove(VxMaterialItem* item);
  // Removes every item, last first.
  static void removeAll();

  static int32_t getNumItems();
  // Null outside 0 ... getNumItems() - 1.
  static VxMaterialItem* getItem(int32_t index);
  // The texture whose id is id; null when none.
  static VxTexture* getTextureFromId(uint32_t id);
};
