#pragma once

#include "core/QsArray.h"

#include <cstdint>

class VxEntity;

// The run-time description of an item class: its parent class (null for the root VxItem).
// Descriptions register themselves in construction order and are freed at program exit.
class VxItemInfo {
public:
  explicit VxItemInfo(const VxItemInfo* parent);
  VxItemInfo(const VxItemInfo&) = delete;
  VxItemInfo& operator=(const VxItemInfo&) = delete;
  ~VxItemInfo() = default;

  // This description or one of its ancestors; null is never matched.
  bool isDerivedFrom(const VxItemInfo* info) const;
  const VxItemInfo* getParent() const { return m_parent; }

  static int getNumItemInfos() { return m_numItemInfos; }

private:
  static void onExit();

  const VxItemInfo* m_parent;

  static VxItemInfo** m_allItemInfos;
  static int32_t m_numItemInfos;
};

// The run-time description of an entity class: the item class of each item index, the item class
// an entity of the class may attach to and the item classes it depends on. A derived class starts
// with copies of its parent's lists.
class VxEntityInfo {
public:
  explicit VxEntityInfo(const VxEntityInfo* parent);
  VxEntityInfo(const VxEntityInfo&) = delete;
  VxEntityInfo& operator=(const VxEntityInfo&) = delete;
  ~VxEntityInfo() { destroy(); }

  void addItem(const VxItemInfo* item);
  void attachTo(const VxItemInfo* item) { m_attach = item; }
  void dependOn(const VxItemInfo* item);

  int getNumItems() const { return m_numItems; }
  bool isValidItemIndex(int i) const { return i >= 0 && i < m_numItems; }
  // Null for an invalid index.
  const VxItemInfo* getItemInfo(int i) const { return isValidItemIndex(i) ? m_items[i] : nullptr; }
  // The first index whose item class is info itself; -1 when none.
  int findItemIndex(const VxItemInfo* info) const;
  bool isDerivedFrom(const VxEntityInfo* info) const;

  const VxItemInfo* getAttach() const { return m_attach; }
  // item derives from the attach class; false when the class attaches to nothing.
  bool canAttachTo(const VxItemInfo* item) const { return m_attach && item && item->isDerivedFrom(m_attach); }
  int getNumDependencies() const { return m_numDependencies; }
  // The first dependency from which item derives; -1 when none.
  int isDependentOn(const VxItemInfo* item) const;
  const VxEntityInfo* getParent() const { return m_parent; }

  // Frees the lists; the parent link is cut.
  void destroy();

  static int getNumEntityInfos() { return m_numEntityInfos; }

private:
  static void onExit();

  int32_t m_numItems = 0;
  const VxItemInfo** m_items = nullptr;
  const VxItemInfo* m_attach = nullptr;
  int32_t m_numDependencies = 0;
  const VxItemInfo** m_dependencies = nullptr;
  const VxEntityInfo* m_parent = nullptr;

  static VxEntityInfo** m_allEntityInfos;
  static int32_t m_numEntityInfos;
};

// Where an entity is attached: the owner and the index of the owner's item.
struct VxItemAttach {
  VxEntity* m_entity = nullptr;
  int32_t m_itemIndex = -1;
};

// A typed view on one array of its owner's data (points, edges, faces...). The owner sets m_data.
class VxItem {
public:
  virtual const VxItemInfo* getInfo() const { return getClassInfo(); }
  static const VxItemInfo* getClassInfo();

  void* m_data = nullptr;

protected:
  VxItem() = default;
  VxItem(const VxItem&) = default;
  VxItem& operator=(const VxItem&) = default;
  ~VxItem() = default;

private:
  static VxItemInfo* m_itemInfo;
};

// How an edit changed the array behind an item: for every element after the change the element
// it was before (-1 for a new one; values below -1 refer to lists of former elements in
// m_elementLists, each ended by -1, list at position q referred to as -2 - q), and change bits
// (0: unchanged; 1 renumbered, 2 an element reused, 8 new elements, 16 elements before the
// change). It also lists the entities attached to the item, which it does not own.
class VxItemModif {
public:
  VxItemModif() = default;
  // The attached entities are never copied: a copy has none, an assigned record keeps its own.
  VxItemModif(const VxItemModif& other)
      : m_newToOld(other.m_newToOld), m_elementLists(other.m_elementLists), m_changeFlags(other.m_changeFlags) {}
  VxItemModif& operator=(const VxItemModif& other) {
    copy(other);
    return *this;
  }
  // Detaches every attached entity, last first.
  ~VxItemModif();

  void copy(const VxItemModif& other);
  void swap(VxItemModif& other);
  // Flags 0, map and lists emptied with their storage released.
  void clear();
  bool hasModifs() const { return m_changeFlags != 0; }
  // Makes this record describe its change followed by the later one.
  void applyModif(const VxItemModif& later);
  // Sets the record to a plain map and flags, the lists emptied.
  void set(QsArray<int>& newToOld, uint32_t flags);

  const QsArray<VxEntity*>& getAttachedEntities() const { return m_attachedEntities; }

  QsArray<int> m_newToOld;
  QsArray<int> m_elementLists;
  uint32_t m_changeFlags = 0;

protected:
  friend class VxEntity;
  void attach(VxEntity* entity);
  void detach(VxEntity* entity);

  QsArray<VxEntity*> m_attachedEntities;
};

// The owner of a set of items, described by its class's VxEntityInfo. Another entity may attach
// to one item; the owner then keeps a change record per item, which edits fill, and the list of
// entities attached to it. Both sides of a link always agree; neither side owns the other.
class VxEntity {
public:
  VxEntity() = default;
  VxEntity(const VxEntity&) = delete;
  VxEntity& operator=(const VxEntity&) = delete;
  // Detaches from the owner and detaches every entity attached to this one.
  virtual ~VxEntity();

  virtual const VxEntityInfo* getInfo() const { return getClassInfo(); }
  // The item at that index or null.
  virtual VxItem* getItem(int index) const;
  int getNumItems() const { return getInfo()->getNumItems(); }

  // Null when no entity was ever attached or the index is not valid.
  VxItemModif* getItemModif(int index);
  const VxItemModif* getItemModif(int index) const;

  const VxItemAttach& getItemAttach() const { return m_itemAttach; }
  // Also gives the owner and the owner's item (null both when not attached); either may be null.
  const VxItemAttach& getItemAttach(VxItem** item, VxEntity** owner) const;

  // Attaches other to item index of this entity, detaching it from where it was. False for a
  // null entity, an invalid index or a class that cannot attach to that item.
  bool attach(int index, VxEntity* other);
  bool attachTo(const VxItemAttach& where);
  // Both always return false.
  bool detach(int index, VxEntity* other);
  bool detach();

  bool needAttach() const { return getInfo()->getAttach() && !m_itemAttach.m_entity; }
  bool hasAttach() const;
  bool itemHasAttach(int index) const;

  static const VxEntityInfo* getClassInfo();

protected:
  virtual void updateFromItem(const VxItemModif&) {}
  void initModifs();
  void destroyModifs();
  static void initEntityInfo() {}

private:
  VxItemAttach m_itemAttach;
  VxItemModif* m_itemModifs = nullptr;

  static VxEntityInfo* m_entityInfo;
};
