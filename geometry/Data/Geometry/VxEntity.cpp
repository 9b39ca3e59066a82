/*
 * Links entities to the items of other entities and records how edits renumber those items. Class
 * descriptions, created on first request, register themselves in static arrays that exit functions
 * free, and they decide which links are allowed. VxEntity::attach checks them, creates the owner's
 * change records when needed, then writes both ends of the link: owner and index in the attached
 * entity, the entity's pointer in the owner's record. Detaching undoes both ends from either side.
 * Successive edits are folded into one record by applyModif, and fillModif derives a record from a
 * correspondence map.
 */
#include "geometry/Data/Geometry/VxEntity.h"

#include "core/QsBoolArray.h"
#include "core/QsExit.h"
#include "geometry/Data/Geometry/VxCorrespondence.h"

#include <algorithm>

namespace {

// Appends item to a heap array of count entries, reallocating it one entry larger.
template <class T>
void appendOne(T**& array, int32_t& count, T* item) {
  T** grown = new T*[count + 1];
  std::copy(array, array + count, grown);
  grown[count] = item;
  delete[] array;
  array = grown;
  ++count;
}

}  // namespace

// Item descriptions.

VxItemInfo** VxItemInfo::m_allItemInfos = nullptr;
int32_t VxItemInfo::m_numItemInfos = 0;

VxItemInfo::VxItemInfo(const VxItemInfo* parent) : m_parent(parent) {
  // A count of zero marks the first description, so the exit function is added once for the whole
  // registry and not once per class.
  if (m_numItemInfos == 0) QsExit::addExitFun(onExit);
  appendOne(m_allItemInfos, m_numItemInfos, this);
}

bool VxItemInfo::isDerivedFrom(const VxItemInfo* info) const {
  if (!info) return false;
  for (const VxItemInfo* i = this; i; i = i->m_parent)
    if (i == info) return true;
  return false;
}

void VxItemInfo::onExit() {
  for (int i = 0; i < m_numItemInfos; ++i) delete m_allItemInfos[i];
  delete[] m_allItemInfos;
  m_allItemInfos = nullptr;
  m_numItemInfos = 0;
}

// Entity descriptions.

VxEntityInfo** VxEntityInfo::m_allEntityInfos = nullptr;
int32_t VxEntityInfo::m_numEntityInfos = 0;

VxEntityInfo::VxEntityInfo(const VxEntityInfo* parent) : m_parent(parent) {
  if (parent) {
    // The parent's lists are copied now, not looked up later: whatever is added to the parent
    // after this point does not reach the derived description, so a parent must be complete before
    // its children are built.
    for (int i = 0; i < parent->m_numItems; ++i) addItem(parent->m_items[i]);
    m_attach = parent->m_attach;
    for (int i = 0; i < parent->m_numDependencies; ++i) dependOn(parent->m_dependencies[i]);
  }
  if (m_numEntityInfos == 0) QsExit::addExitFun(onExit);
  appendOne(m_allEntityInfos, m_numEntityInfos, this);
}

void VxEntityInfo::addItem(const VxItemInfo* item) { appendOne(m_items, m_numItems, item); }

void VxEntityInfo::dependOn(const VxItemInfo* item) { appendOne(m_dependencies, m_numDependencies, item); }

int VxEntityInfo::findItemIndex(const VxItemInfo* info) const {
  for (int i = 0; i < m_numItems; ++i)
    if (m_items[i] == info) return i;
  return -1;
}

bool VxEntityInfo::isDerivedFrom(const VxEntityInfo* info) const {
  if (!info) return false;
  for (const VxEntityInfo* i = this; i; i = i->m_parent)
    if (i == info) return true;
  return false;
}

int VxEntityInfo::isDependentOn(const VxItemInfo* item) const {
  if (!item) return -1;
  // The result is an index, so 0 is a match; callers must compare with -1 and not test for truth.
  for (int i = 0; i < m_numDependencies; ++i)
    if (item->isDerivedFrom(m_dependencies[i])) return i;
  return -1;
}

void VxEntityInfo::destroy() {
  delete[] m_items;
  m_items = nullptr;
  m_numItems = 0;
  delete[] m_dependencies;
  m_dependencies = nullptr;
  m_numDependencies = 0;
  m_attach = nullptr;
  m_parent = nullptr;
}

void VxEntityInfo::onExit() {
  // Deletion in construction order frees parents before children, which works because destroy()
  // releases only the pointer lists and never follows a parent or item pointer.
  for (int i = 0; i < m_numEntityInfos; ++i) delete m_allEntityInfos[i];
  delete[] m_allEntityInfos;
  m_allEntityInfos = nullptr;
  m_numEntityInfos = 0;
}

// Items.

VxItemInfo* VxItem::m_itemInfo = nullptr;

const VxItemInfo* VxItem::getClassInfo() {
  if (!m_itemInfo) m_itemInfo = new VxItemInfo(nullptr);
  return m_itemInfo;
}

// Item change records.

VxItemModif::~VxItemModif() {
  // detach() goes through the owner and erases the entity from this same array, so the loop
  // rereads the last element each time and holds no iterator.
  while (!m_attachedEntities.empty()) {
    VxEntity* entity = m_attachedEntities.back();
    const int before = m_attachedEntities.size();
    entity->detach();
    // An entity whose link does not name this record would stay: drop it so the loop ends.
    if (m_attachedEntities.size() == before) m_attachedEntities.pop_back();
  }
}

void VxItemModif::copy(const VxItemModif& other) {
  if (&other == this) return;
  m_newToOld = other.m_newToOld;
  m_elementLists = other.m_elementLists;
  m_changeFlags = other.m_changeFlags;
}

void VxItemModif::swap(VxItemModif& other) {
  m_newToOld.swap(other.m_newToOld);
  m_elementLists.swap(other.m_elementLists);
  std::swap(m_changeFlags, other.m_changeFlags);
}

void VxItemModif::clear() {
  m_changeFlags = 0;
  m_newToOld.destroy();
  m_elementLists.destroy();
}

void VxItemModif::set(QsArray<int>& newToOld, uint32_t flags) {
  // The swap takes over the caller's array without copying; the caller is left with this record's
  // previous map.
  m_newToOld.swap(newToOld);
  m_elementLists.clear();
  m_changeFlags = flags;
}

void VxItemModif::attach(VxEntity* entity) {
  if (entity) m_attachedEntities.push_back(entity);
}

void VxItemModif::detach(VxEntity* entity) {
  const int i = m_attachedEntities.find(entity, 0);
  if (i >= 0) m_attachedEntities.erase(i);
}

namespace {

// The former elements behind one entry of a record: -1 none, v >= 0 one, below -1 a list.
void appendFormer(QsArray<int>& out, const VxItemModif& record, int entry) {
  if (entry >= 0) {
    out.push_back(entry);
    return;
  }
  if (entry == -1) return;
  const QsArray<int>& lists = record.m_elementLists;
  // Inverts the -2 - q encoding: with lists {4, 7, -1, 2, 5, -1}, entry -5 starts at position 3
  // and yields 2 and 5.
  for (int k = -2 - entry; k >= 0 && k < lists.size() && lists[k] != -1; ++k) out.push_back(lists[k]);
}

}  // namespace

// Composes two maps by looking up each later entry in this one: {2, 0, 1} followed by {1, -1}
// gives {0, -1}. Attached entities are untouched.
void VxItemModif::applyModif(const VxItemModif& later) {
  if (later.m_changeFlags == 0) return;
  if (m_changeFlags == 0) {
    copy(later);
    return;
  }
  QsArray<int> newToOld(later.m_newToOld.size(), -1);
  QsArray<int> lists;
  QsArray<int> former;
  QsArray<int> expanded;
  for (int i = 0; i < later.m_newToOld.size(); ++i) {
    const int v = later.m_newToOld[i];
    if (v == -1) continue;
    if (v >= 0) {
      // An entry past this record's map has no earlier origin to name.
      newToOld[i] = v < m_newToOld.size() ? m_newToOld[v] : -1;
      // A value below -1 points into this record's own lists, which are replaced at the end, so it
      // cannot be carried over and is expanded again below.
      if (newToOld[i] >= -1) continue;
    }
    // Several former elements: expand them through this record into a fresh list.
    former.clear();
    expanded.clear();
    if (v >= 0)
      expanded.push_back(v);
    else
      appendFormer(expanded, later, v);
    // Elements that were new in this record contribute nothing, so a list may shrink: later
    // elements 0 and 1 through the map {3, -1} leave just 3, stored as a plain entry.
    for (int e : expanded)
      if (e < m_newToOld.size()) appendFormer(former, *this, m_newToOld[e]);
    if (former.empty()) {
      newToOld[i] = -1;
    } else if (former.size() == 1) {
      newToOld[i] = former[0];
    } else {
      // The size is read before the insertion because it is where the new list will start; with 3
      // values already stored the entry is -5.
      newToOld[i] = -2 - lists.size();
      lists.insert(lists.vend(), former.vbegin(), former.vend());
      lists.push_back(-1);
    }
  }
  // Bits accumulate and are not recomputed: two swaps that cancel out, {1, 0} twice, give the map
  // {0, 1} with bit 1 still set.
  m_changeFlags |= later.m_changeFlags;
  m_newToOld.swap(newToOld);
  m_elementLists.swap(lists);
}

// Entities.

VxEntityInfo* VxEntity::m_entityInfo = nullptr;

const VxEntityInfo* VxEntity::getClassInfo() {
  if (!m_entityInfo) {
    m_entityInfo = new VxEntityInfo(nullptr);
    initEntityInfo();
  }
  return m_entityInfo;
}

VxEntity::~VxEntity() {
  // Leaves the owner's list first, so that no record keeps a pointer to this destroyed entity.
  detach();
  // The derived parts are gone by now, so getInfo() gives the base description, which has no
  // items, and getItemModif() returns null. Attached entities still get their links reset, but it
  // is the pop_back in ~VxItemModif that empties the lists.
  destroyModifs();
}

VxItem* VxEntity::getItem(int) const { return nullptr; }

VxItemModif* VxEntity::getItemModif(int index) {
  if (!m_itemModifs || !getInfo()->isValidItemIndex(index)) return nullptr;
  return &m_itemModifs[index];
}

const VxItemModif* VxEntity::getItemModif(int index) const {
  return const_cast<VxEntity*>(this)->getItemModif(index);
}

const VxItemAttach& VxEntity::getItemAttach(VxItem** item, VxEntity** owner) const {
  VxEntity* o = m_itemAttach.m_entity;
  if (owner) *owner = o;
  if (item) *item = o ? o->getItem(m_itemAttach.m_itemIndex) : nullptr;
  return m_itemAttach;
}

bool VxEntity::attach(int index, VxEntity* other) {
  if (!other || other == this || !getInfo()->isValidItemIndex(index)) return false;
  if (!other->getInfo()->canAttachTo(getInfo()->getItemInfo(index))) return false;
  initModifs();
  // Done only after the checks, so a refused attach keeps the old link. It also keeps an entity
  // from being listed twice when it is attached again to the same item.
  other->detach();
  other->m_itemAttach.m_entity = this;
  other->m_itemAttach.m_itemIndex = index;
  m_itemModifs[index].attach(other);
  return true;
}

bool VxEntity::attachTo(const VxItemAttach& where) {
  if (!where.m_entity) return false;
  return where.m_entity->attach(where.m_itemIndex, this);
}

bool VxEntity::detach(int index, VxEntity* other) {
  if (!other || other->m_itemAttach.m_entity != this || other->m_itemAttach.m_itemIndex != index) return false;
  other->m_itemAttach = VxItemAttach();
  if (VxItemModif* record = getItemModif(index)) record->detach(other);
  return false;
}

bool VxEntity::detach() {
  if (m_itemAttach.m_entity) m_itemAttach.m_entity->detach(m_itemAttach.m_itemIndex, this);
  return false;
}

bool VxEntity::hasAttach() const {
  if (!m_itemModifs) return false;
  for (int i = 0; i < getNumItems(); ++i)
    if (itemHasAttach(i)) return true;
  return false;
}

bool VxEntity::itemHasAttach(int index) const {
  const VxItemModif* record = getItemModif(index);
  return record && !record->getAttachedEntities().empty();
}

void VxEntity::initModifs() {
  // The array is sized once and then kept, so changes and links recorded earlier survive later
  // attaches.
  if (!m_itemModifs) m_itemModifs = new VxItemModif[std::max(getNumItems(), 1)];
}

void VxEntity::destroyModifs() {
  delete[] m_itemModifs;
  m_itemModifs = nullptr;
}

// Correspondences.

void VxExpandCorrespondence::fillModif(VxItemModif& modif, int oldCount, int) const {
  const QsArray<int>& map = m_correspondence;
  const int n = map.size();
  // With -1 the old count is taken from the map as its greatest entry plus one: {2, 0} gives 3.
  if (oldCount == -1) {
    oldCount = 0;
    for (int o : map) oldCount = std::max(oldCount, o + 1);
  }
  modif.m_newToOld = map;
  modif.m_elementLists.clear();
  // Entries outside [-1, oldCount) name no old element; they are taken as new ones.
  QsBoolArray used(std::max(oldCount, 0), false);
  QsBoolArray moved(std::max(oldCount, 0), false);
  int m = 0;
  for (int i = 0; i < n; ++i) {
    const int o = map[i];
    if (o < 0 || o >= oldCount) {
      modif.m_changeFlags |= 8;
    } else if (used.getNoSizeTest(o)) {
      modif.m_changeFlags |= 2;
      // A reused element no longer counts as moved. For {1, 1} m returns to 0 and bit 1 stays
      // unset; for {1, 0, 1} element 0 still counts, so with two old elements the flags are 1 + 2
      // + 16 = 19.
      if (moved.getNoSizeTest(o)) {
        moved.clear(o);
        --m;
      }
    } else {
      used.set(o);
      if (o != i) {
        moved.set(o);
        ++m;
      }
    }
  }
  if (n > 0 && m != 0) modif.m_changeFlags |= 1;
  if (oldCount != 0) modif.m_changeFlags |= 16;
}
