/*
 * Keeps one process-wide list of items and one of listeners, and stores in each item its place in
 * the list. Adding and removing update that number together with the list and tell the listeners
 * on the way. The server's reference is taken on joining and dropped at the very end of leaving.
 */
#include "applayer/plugrite/VxTextureServer.h"

#include <algorithm>
#include <vector>

#include "applayer/plugrite/VxTexture.h"

namespace {

// Built on first use, so the list is ready even for a call made during static initialisation.
std::vector<VxMaterialItem*>& items() {
  static std::vector<VxMaterialItem*> list;
  return list;
}

std::vector<VxMaterialItemManagerListener*>& listeners() {
  static std::vector<VxMaterialItemManagerListener*> list;
  return list;
}

}  // namespace

VxMaterialItemManagerListener::~VxMaterialItemManagerListener() = default;
void VxMaterialItemManagerListener::afterAdd(VxMaterialItem*) {}
void VxMaterialItemManagerListener::beforeRemove(VxMaterialItem*, const VxGroup*) {}

void VxTextureServer::addListener(VxMaterialItemManagerListener* listener) {
  auto& list = listeners();
  if (listener && std::find(list.begin(), list.end(), listener) == list.end())
    list.push_back(listener);
}

void VxTextureServer::removeListener(VxMaterialItemManagerListener* listener) {
  auto& list = listeners();
  list.erase(std::remove(list.begin(), list.end(), listener), list.end());
}

int32_t VxTextureServer::add(VxMaterialItem* item) {
  if (!item) return -1;
  auto& list = items();
  const auto found = std::find(list.begin(), list.end(), item);
  // A repeated add takes no second reference and tells no listener.
  if (found != list.end()) return int32_t(found - list.begin());
  item->ref();
  item->setIndexInManager(int32_t(list.size()));
  list.push_back(item);
  // A copy, so a listener may register or leave during the call without invalidating the loop.
  const std::vector<VxMaterialItemManagerListener*> told = listeners();
  for (VxMaterialItemManagerListener* listener : told) listener->afterAdd(item);
  return item->getIndexInManager();
}

bool VxTextureServer::remove(VxMaterialItem* item) {
  auto& list = items();
  const auto found = std::find(list.begin(), list.end(), item);
  if (!item || found == list.end()) return false;
  const std::vector<VxMaterialItemManagerListener*> told = listeners();
  for (VxMaterialItemManagerListener* listener : told) listener->beforeRemove(item, nullptr);
  // A listener may have changed the list; find the item again.
  const auto at = std::find(list.begin(), list.end(), item);
  // Here a listener has already taken the item out, and that inner call dropped the reference.
  if (at == list.end()) return false;
  const size_t index = size_t(at - list.begin());
  list.erase(at);
  // Only the items behind the gap have moved: after removing place 1 of four, the old 2 and 3
  // become 1 and 2.
  for (size_t i = index; i < list.size(); ++i) list[i]->setIndexInManager(int32_t(i));
  item->setIndexInManager(-1);
  // Comes last, because it may delete the item.
  item->unref();
  return true;
}

// Going through remove lets the listeners hear of each item, and taking the last one leaves no
// later items to renumber.
void VxTextureServer::removeAll() {
  while (!items().empty()) remove(items().back());
}

int32_t VxTextureServer::getNumItems() { return int32_t(items().size()); }

VxMaterialItem* VxTextureServer::getItem(int32_t index) {
  if (index < 0 || index >= getNumItems()) return nullptr;
  return items()[size_t(index)];
}

VxTexture* VxTextureServer::getTextureFromId(uint32_t id) {
  // A linear search; an item with the right id that is not a texture is passed over and the search
  // goes on.
  for (VxMaterialItem* item : items())
    if (item->getId() == id)
      if (VxTexture* texture = VxTexture::cast(item)) return texture;
  return nullptr;
}
