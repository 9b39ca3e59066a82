#pragma once

#include "framework/widgets/FContainer.h"
#include "framework/widgets/FWidgetTypes.h"

#include <vector>

// One child of a layout: its container (one reference held), alignment and filling. Concrete
// layouts derive their own item classes where they need more per-child data.
class FLayoutItem : public virtual MultiRefObject {
public:
  FLayoutItem(FContainer* container, Alignment alignment, Filling filling);
  FLayoutItem(const FLayoutItem&) = delete;
  FLayoutItem& operator=(const FLayoutItem&) = delete;

  virtual void setContainer(FContainer* container);
  virtual FContainer* getContainer() const { return m_container; }
  virtual void setFilling(Filling filling) { m_filling = filling; }
  virtual Filling getFilling() const { return m_filling; }
  void setAlignment(Alignment alignment) { m_alignment = alignment; }
  Alignment getAlignment() const { return m_alignment; }

protected:
  ~FLayoutItem() override;

private:
  FContainer* m_container = nullptr;
  Alignment m_alignment;
  Filling m_filling;
};

// A container that places an ordered list of items (one reference held on each). The concrete
// layouts implement computePreferredSize and layout; layouts nest, since a layout is itself a
// container.
class FLayout : public FContainer {
public:
  FLayout() = default;

  void invalidatePreferredSize() override;
  // The container's (with its event), then every item's container.
  void setVisible(bool visible) override;

  virtual void removeAll();
  virtual void setTopMargin(int margin) { m_topMargin = margin; }
  virtual int getTopMargin() const { return m_topMargin; }
  virtual void setLeftMargin(int margin) { m_leftMargin = margin; }
  virtual int getLeftMargin() const { return m_leftMargin; }
  virtual void setBottomMargin(int margin) { m_bottomMargin = margin; }
  virtual int getBottomMargin() const { return m_bottomMargin; }
  virtual void setRightMargin(int margin) { m_rightMargin = margin; }
  virtual int getRightMargin() const { return m_rightMargin; }
  // Indices outside the list do nothing.
  virtual void removeItem(int index);
  virtual void removeItem(FLayoutItem* item);

  int getNumberOfContainers() const { return getNumberOfItems(); }
  int getNumberOfItems() const { return static_cast<int>(m_items.size()); }
  FContainer* getContainer(int index) const;
  FLayoutItem* getItem(int index) const;
  // The first item whose container is the one given.
  FLayoutItem* getItem(FContainer* container) const;
  bool remove(FContainer* container);
  void remove(int index) { removeItem(index); }
  // -1, or an index at or past the end, appends; below -1 inserts first; else before index.
  void addItem(FLayoutItem* item, int index = -1);

protected:
  ~FLayout() override;

private:
  std::vector<FLayoutItem*> m_items;
};

// A fixed-size spacer for layouts.
class FBlankContainer : public FContainer {
public:
  FBlankContainer(int width, int height) : m_blankWidth(width), m_blankHeight(height) {}
  bool computePreferredSize(int& w, int& h) override;

private:
  int m_blankWidth;
  int m_blankHeight;
};
