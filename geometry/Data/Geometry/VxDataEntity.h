#pragma once

#include "core/QsArray.h"

#include <cstdint>

// The root of the identifier-based item classes that users outside the library derive their
// entities from. Every item class registers an integer identifier with its parent's identifier
// (single inheritance, rooted at identifier 0, this class); names given at registration are not
// kept. The tables are process-wide and never cleared.
class VxDataItem {
public:
  static int getItemClassId() { return 0; }
  virtual int getItemId() const { return 0; }
  virtual ~VxDataItem() = default;

protected:
  static void initItem() {}
  // Makes sure the root's entry exists; 0.
  static int initItemId();
  // A new identifier under parentId: the count before it was added.
  static int createItemId(const char* name, int parentId);
  // -1 for the root and for an identifier that was never registered.
  static int getParentItemId(int id);
  static int getNumItemIds() { return initNumItemIds(); }

private:
  friend class VxDataEntityGraph;
  static int initNumItemIds();

  static QsArray<int> s_parentIds;
  static int32_t s_numItemIds;
};

// A composite of items (each itself a data entity) with class-level links: a class may attach to
// one item of another class and depend on items of other classes. A link word holds a target
// class identifier in its low 24 bits and, in its high 8 bits, the item index (attach) or an item
// bit mask (dependency).
class VxDataEntity : public VxDataItem {
public:
  using AttachEntity = int32_t;
  using DependEntity = int32_t;

  static int getItemClassId();
  int getItemId() const override { return getItemClassId(); }
  virtual VxDataEntity* getDataItem(int index) const = 0;
  virtual int getNumDataItems() const = 0;

  // The first item whose identifier is id or derives from it (id 0: the first item); -1 when
  // none.
  int itemId2Index(int id) const;
  // -1 for an index outside the item table.
  int itemIndex2Id(int index) const;
  unsigned itemIndex2Mask(int index) const { return 1u << (static_cast<unsigned>(index) % 32u); }
  // The lowest set bit; -1 for 0.
  int itemMask2Index(unsigned mask) const;

  // The item of e that is a data entity; null when there is none.
  static VxDataEntity* get(const VxDataEntity* e);

protected:
  virtual const int* getItemIds(int& count) const;

  static int initEntityItems();
  static void initEntity() { initIDependEntities(); }
  // ids[index] = id; the larger of count and index + 1.
  static int addItemId(int count, int* ids, int index, int id);

  static void attachTo(int classId, int targetId, int itemIndex);
  // -1 for a class beyond the table.
  static AttachEntity getAttachItem(int classId);
  static void dependOn(int classId, int targetId, int itemMask);
  static const DependEntity* getDependancies(int classId, int& count);

  static int s_itemIds[32];
  static int s_numItemIds;

private:
  friend class VxDataEntityGraph;
  static void initIDependEntities();

  static int m_itemId;
  static QsArray<AttachEntity> s_attachTable;
  static QsArray<int> s_dependOffsets;
  static QsArray<DependEntity> s_dependTable;
};

// The attach and dependency index of a set of live entities: for every item slot of every
// entity, the entities attached to it and those depending on it. Entities are not owned.
class VxDataEntityGraph {
public:
  void addEntity(VxDataEntity* entity) { m_entities.push_back(entity); }
  // Recomputes every array from the current entity list. Links to a class no entity of the
  // graph claims, or to an item the target entity does not have, are skipped.
  void buildGraph();

  QsArray<VxDataEntity*> m_entities;
  QsArray<int> m_itemOffsets;
  QsArray<int> m_dependentOffsets;
  QsArray<int> m_attachedOffsets;
  QsArray<int> m_dependents;
  QsArray<int> m_attached;
};
