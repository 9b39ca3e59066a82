#pragma once

#include "applayer/corvane/VxBaseClass.h"

#include <cstdint>

// An item of the material servers: an image or a texture. Its server numbers its items densely
// (getIndexInManager, renumbered when an item leaves) and the renderer keeps its mirrors in a
// table by those numbers. The modification time is a process-wide clock in seconds that never
// goes back: touch() gives the item at least the present, and more than any time given or
// recorded before, so a later change always compares greater (unsigned) and compares with the
// times of files.
class VxMaterialItem : public virtual VxBaseClass {
  K_DECLARE_CLASS(VxMaterialItem)

  VxMaterialItem();
  VxMaterialItem(const VxMaterialItem& other);
  VxMaterialItem& operator=(const VxMaterialItem& other);

  // Position in the item's server; -1 while in none.
  int32_t getIndexInManager() const { return m_index; }
  void setIndexInManager(int32_t index) { m_index = index; }
  // Unique for the process, never reused.
  uint32_t getId() const { return m_id; }
  // True while something (a material, a texture) refers to the item.
  bool isUsed() const { return getRefCount() > 0; }

  uint32_t getModificationTime() const { return m_modificationTime; }
  // A recorded time (a file's, in seconds) moves the counter on to it, so that a change after it
  // still compares greater.
  void setModificationTime(uint32_t time);
  // Marks the item changed now.
  void touch() { m_modificationTime = nextTime(); }
  static uint32_t nextTime();

protected:
  ~VxMaterialItem() override;

private:
  int32_t m_index = -1;
  uint32_t m_id;
  uint32_t m_modificationTime;
};
