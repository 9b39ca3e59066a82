/*
 * Registers item classes under integer identifiers, records class-level attach and dependency
 * links, and inverts those links into per-slot lists for a set of live entities. VxDataEntity uses
 * the identifiers as row numbers in its link tables and follows their parent chain to match an
 * item by base class. buildGraph reads these process-wide tables, so links must be recorded before
 * it runs, and a later link or entity shows up only after another call.
 */
#include "geometry/Data/Geometry/VxDataEntity.h"

#include <algorithm>

// Item identifiers.

QsArray<int> VxDataItem::s_parentIds;
int32_t VxDataItem::s_numItemIds = 0;

int VxDataItem::initItemId() {
  if (s_parentIds.empty()) {
    // The root takes entry 0 with parent -1, so the first identifier createItemId hands out is 1.
    s_parentIds.push_back(-1);
    s_numItemIds = 1;
  }
  return 0;
}

int VxDataItem::initNumItemIds() {
  initItemId();
  return s_numItemIds;
}

int VxDataItem::createItemId(const char*, int parentId) {
  initItemId();
  s_parentIds.push_back(parentId);
  return s_numItemIds++;
}

int VxDataItem::getParentItemId(int id) {
  if (id < 0 || id >= s_parentIds.size()) return -1;
  return s_parentIds[id];
}

// Data entities.

int VxDataEntity::s_itemIds[32];
// Counts the entries of s_itemIds; it hides the base class member of the same name, which counts
// registered identifiers.
int VxDataEntity::s_numItemIds = 0;
int VxDataEntity::m_itemId = -1;
QsArray<VxDataEntity::AttachEntity> VxDataEntity::s_attachTable;
QsArray<int> VxDataEntity::s_dependOffsets;
QsArray<VxDataEntity::DependEntity> VxDataEntity::s_dependTable;

namespace {

constexpr int32_t s_targetMask = 0xffffff;

}  // namespace

int VxDataEntity::initEntityItems() {
  if (m_itemId < 0) {
    // Must be set before initEntity runs, because initIDependEntities sizes the offsets from it.
    m_itemId = createItemId("DataEntity", 0);
    std::fill(s_itemIds, s_itemIds + 32, -1);
    initEntity();
  }
  return s_numItemIds;
}

int VxDataEntity::getItemClassId() {
  initEntityItems();
  return m_itemId;
}

const int* VxDataEntity::getItemIds(int& count) const {
  count = initEntityItems();
  return s_itemIds;
}

// The caller keeps index inside the array, which has 32 entries for s_itemIds. Count 2 with index
// 4 gives 5.
int VxDataEntity::addItemId(int count, int* ids, int index, int id) {
  if (!ids || index < 0) return count;
  ids[index] = id;
  return std::max(count, index + 1);
}

int VxDataEntity::itemId2Index(int id) const {
  int count = 0;
  const int* ids = getItemIds(count);
  if (!ids) return -1;
  // The walk below stops before identifier 0, so the root needs its own answer.
  if (id == 0) return count > 0 ? 0 : -1;
  const int numIds = getNumItemIds();
  for (int i = 0; i < count; ++i) {
    // The item's identifier, then its ancestors up to the root (excluded); the walk is bounded
    // by the number of identifiers in case a table was filled wrongly.
    int x = ids[i];
    for (int steps = 0; x > 0 && steps < numIds; ++steps) {
      if (x == id) return i;
      x = getParentItemId(x);
    }
  }
  return -1;
}

int VxDataEntity::itemIndex2Id(int index) const {
  int count = 0;
  const int* ids = getItemIds(count);
  if (!ids || index < 0 || index >= count) return -1;
  return ids[index];
}

int VxDataEntity::itemMask2Index(unsigned mask) const {
  // Without a set bit the loop below would never end. Mask 12 gives index 2.
  if (mask == 0) return -1;
  int index = 0;
  while (!(mask & 1u)) {
    mask >>= 1;
    ++index;
  }
  return index;
}

VxDataEntity* VxDataEntity::get(const VxDataEntity* e) {
  if (!e) return nullptr;
  const int index = e->itemId2Index(getItemClassId());
  return index < 0 ? nullptr : e->getDataItem(index);
}

void VxDataEntity::attachTo(int classId, int targetId, int itemIndex) {
  if (classId < 0) return;
  // New entries are filled with -1, which buildGraph reads as no link. Target 5 with item 2 is
  // stored as 0x02000005.
  if (s_attachTable.size() < classId + 1) s_attachTable.resize(classId + 1, -1);
  s_attachTable[classId] = static_cast<int32_t>((static_cast<uint32_t>(itemIndex) << 24) |
                                                (static_cast<uint32_t>(targetId) & s_targetMask));
}

VxDataEntity::AttachEntity VxDataEntity::getAttachItem(int classId) {
  if (classId < 0 || classId >= s_attachTable.size()) return -1;
  return s_attachTable[classId];
}

void VxDataEntity::dependOn(int classId, int targetId, int itemMask) {
  if (classId < 0) return;
  initIDependEntities();
  // The offsets are still empty here while m_itemId is not positive, and back() below needs an
  // element.
  if (s_dependOffsets.empty()) s_dependOffsets.push_back(0);
  if (s_dependOffsets.size() < classId + 2) s_dependOffsets.resize(classId + 2, s_dependOffsets.back());
  const int32_t word = static_cast<int32_t>((static_cast<uint32_t>(itemMask) << 24) |
                                            (static_cast<uint32_t>(targetId) & s_targetMask));
  // Row classId spans offsets[classId] to offsets[classId + 1], so the word goes at the end of its
  // row and every later boundary moves up by one. With offsets 0, 0, 0, 0, a link for class 1
  // gives 0, 0, 1, 1.
  s_dependTable.insert(s_dependTable.vbegin() + s_dependOffsets[classId + 1], word);
  for (int k = classId + 1; k < s_dependOffsets.size(); ++k) ++s_dependOffsets[k];
}

const VxDataEntity::DependEntity* VxDataEntity::getDependancies(int classId, int& count) {
  if (classId < 0 || classId + 1 >= s_dependOffsets.size()) {
    count = 0;
    return s_dependTable.data() + s_dependTable.size();
  }
  count = s_dependOffsets[classId + 1] - s_dependOffsets[classId];
  return s_dependTable.data() + s_dependOffsets[classId];
}

void VxDataEntity::initIDependEntities() {
  if (s_dependOffsets.empty()) s_dependOffsets.assign(std::max(m_itemId, 0), 0);
}

// The graph.

void VxDataEntityGraph::buildGraph() {
  const int numEntities = m_entities.size();
  const int numIds = VxDataItem::initNumItemIds();
  QsArray<int> owner(numIds, -1);
  m_itemOffsets.assign(numEntities + 1, 0);
  for (int i = 0; i < numEntities; ++i) {
    VxDataEntity* entity = m_entities[i];
    // A null entity gets no slots but keeps its place: item counts 2, null, 3 give offsets 0, 2,
    // 2, 5.
    m_itemOffsets[i + 1] = m_itemOffsets[i] + (entity ? std::max(entity->getNumDataItems(), 0) : 0);
    if (!entity) continue;
    const int id = entity->getItemId();
    if (id < 0 || id >= numIds) continue;
    // An entity's own class overrides an earlier claim, so among entities of one class the last
    // wins. Ancestors are claimed only while free.
    owner[id] = i;
    for (int up = VxDataItem::getParentItemId(id), steps = 0; up >= 0 && steps < numIds;
         up = VxDataItem::getParentItemId(up), ++steps) {
      // Whoever claimed this ancestor has already walked the rest of the chain.
      if (owner[up] != -1) break;
      owner[up] = i;
      if (up == 0) break;
    }
  }
  const int numSlots = m_itemOffsets[numEntities];

  // The slot a link word names, -1 when no entity claims its target or the item is past the
  // target entity's items.
  auto slotOf = [&](int32_t word, int item) {
    const int target = word & s_targetMask;
    if (target >= numIds || owner[target] < 0) return -1;
    const int t = owner[target];
    if (item < 0 || item >= m_itemOffsets[t + 1] - m_itemOffsets[t]) return -1;
    return m_itemOffsets[t] + item;
  };
  // Calls visit(entity, slot, isAttach) for every valid link, in entity order, the attach link
  // first, then the dependency bits from the lowest up.
  auto forEachLink = [&](auto&& visit) {
    for (int i = 0; i < numEntities; ++i) {
      if (!m_entities[i]) continue;
      const int id = m_entities[i]->getItemId();
      const int32_t attach = VxDataEntity::getAttachItem(id);
      if (attach != -1) {
        // The unsigned shift keeps item indices of 128 and above from turning negative.
        const int s = slotOf(attach, static_cast<int>(static_cast<uint32_t>(attach) >> 24));
        if (s >= 0) visit(i, s, true);
      }
      int count = 0;
      const int32_t* words = VxDataEntity::getDependancies(id, count);
      for (int k = 0; k < count; ++k) {
        const uint32_t mask = static_cast<uint32_t>(words[k]) >> 24;
        for (int b = 0; b < 8; ++b) {
          if (!(mask & (1u << b))) continue;
          const int s = slotOf(words[k], b);
          if (s >= 0) visit(i, s, false);
        }
      }
    }
  };

  m_attachedOffsets.assign(numSlots + 2, 0);
  m_dependentOffsets.assign(numSlots + 2, 0);
  // Counts go two places up so that, after the sums, entry s + 1 holds the start of slot s and can
  // serve as its write cursor.
  forEachLink([&](int, int s, bool attach) { ++(attach ? m_attachedOffsets : m_dependentOffsets)[s + 2]; });
  for (int k = 2; k < numSlots + 2; ++k) {
    m_attachedOffsets[k] += m_attachedOffsets[k - 1];
    m_dependentOffsets[k] += m_dependentOffsets[k - 1];
  }
  m_attached.assign(m_attachedOffsets[numSlots + 1], 0);
  m_dependents.assign(m_dependentOffsets[numSlots + 1], 0);
  // The same links are visited as in the counting pass, so the lists fill exactly. Each cursor
  // ends at the start of the next slot: for slots with 2 and 1 links, 0, 0, 2, 3 becomes 0, 2, 3,
  // 3, and dropping the last entry leaves ordinary offsets.
  forEachLink([&](int i, int s, bool attach) {
    if (attach)
      m_attached[m_attachedOffsets[s + 1]++] = i;
    else
      m_dependents[m_dependentOffsets[s + 1]++] = i;
  });
  m_attachedOffsets.resize(numSlots + 1);
  m_dependentOffsets.resize(numSlots + 1);
}
