#pragma once

#include "core/QsArray.h"
#include "kernel/KSelection.h"
#include "applayer/corvane/VxPath.h"

#include <memory>
#include <vector>

class QsBoolArray;
class VxNodePath;
class VxSelectionItem;

// The sub-selection of one item: its object's marked points, edges and faces as index lists.
// Kinds 2 and 4 ask for the indices of the marked elements; other kinds give nothing.
class VxSubSelection {
public:
  explicit VxSubSelection(VxSelectionItem* item) : m_item(item) {}

  void getPath(VxPath& out) const;
  bool hasSelectedPoints() const;
  bool getSelectedPoints(QsArray<int>& points) const { return getPoints(points, 0); }
  bool getPoints(QsArray<int>& points, int filter = 0) const;
  void unselectAllPoints();
  bool getEdges(QsArray<int>& edges, int kind) const;
  bool getFaces(QsArray<int>& faces, int kind) const;

private:
  VxSelectionItem* m_item;
};

// One selected object (its node path, one reference) with its single sub-selection.
class VxSelectionItem {
public:
  explicit VxSelectionItem(VxNodePath* object);
  ~VxSelectionItem();
  VxSelectionItem(const VxSelectionItem&) = delete;
  VxSelectionItem& operator=(const VxSelectionItem&) = delete;

  VxNodePath* getObject() const { return m_object; }
  void getPath(VxPath& out) const;
  const VxPath& getPath() const;
  // Sub-selection 0; null for any other index.
  VxSubSelection* getSubSelection(int i) { return i == 0 ? &m_sub : nullptr; }

private:
  VxNodePath* m_object;
  VxSubSelection m_sub;
};

// The selection of a scene: items in order, each an object with point, edge and face marks (no
// marks: the whole object). Paths that no longer lead to a node in a scene are refused.
class VxSelection : public KSelection {
  K_DECLARE_CLASS(VxSelection)

  // Copy modes: 3 copies the objects and their marks (deep); others share the objects.
  enum CopyMode : int32_t { e_shallowCopy = 0, e_deepCopy = 3 };

  VxSelection() = default;
  // A deep copy (copy mode 3).
  VxSelection(const VxSelection& other);
  VxSelection(const VxSelection& other, int copyMode);
  VxSelection& operator=(const VxSelection&) = delete;

  // A new selection (count 0) copying sel, or an empty one for null.
  static VxSelection* createCopy(const VxSelection* sel, int copyMode);
  void copyFrom(const VxSelection& other, int copyMode);

  // Adds the object of path with the given marks (null: none), joining the marks of an item that
  // has the same path. False, nothing changed, for a path that is not valid or a mark beyond the
  // tail geometry's points, edges or faces.
  bool addObject(const VxPath& path, const QsBoolArray* points, const QsBoolArray* edges,
                 const QsBoolArray* faces, void* brepInfo = nullptr);
  int getNumItems() const { return static_cast<int>(m_items.size()); }
  // Null out of range.
  VxSelectionItem* getSelectionItem(int i) const;
  int findItem(const VxPath& path) const;
  bool removeItem(int i);
  // Items whose paths are no longer valid are dropped; true when some were.
  bool removeInvalidItems();

  // Adds every item of other (marks joined).
  void mergeSelection(const VxSelection& other);
  // Every object of other is here with at least its marks.
  bool containsSelection(const VxSelection& other) const;
  // Keeps only the items whose tail geometry is of the given type or derives from it; the
  // count of items dropped.
  int keepAllItemWithGeom(const KType& geomType);
  // Whether the point and edge marks are UV elements (texture points and the face set's edges in
  // texture space, as the UV editor selects) rather than mesh elements. addObject checks marks
  // against the counts of the kind in force.
  bool isUVSelection() const { return m_uvSelection; }
  void setUVSelection(bool uv) { m_uvSelection = uv; }
  void enableDynamicMode(bool enable) { m_dynamicMode = enable; }
  bool isDynamicModeEnabled() const { return m_dynamicMode; }

  void clear() override;
  bool hasSelectedFaces() const override;
  bool hasSelectedEdges() const override;
  bool hasSelectedPoints() const override;
  bool hasSelectedPrimitives() const override;
  void clearSelectedPoints(bool) override;
  void clearSelectedEdges(bool) override;
  void clearSelectedFaces(bool) override;
  void clearSelectedPrimitives(bool) override;

protected:
  ~VxSelection() override = default;

private:
  std::vector<std::unique_ptr<VxSelectionItem>> m_items;
  bool m_dynamicMode = false;
  bool m_uvSelection = false;
};
