/*
 * Keeps an ordered list of selected objects with their point, edge and face marks. The marks live
 * in the selection context of an item's node path, not in the item, so items that share an object
 * share its marks. addObject checks path and marks against the geometry, and mergeSelection goes
 * through it, while copyFrom takes items over unchecked. addObject never edits an object already
 * listed but swaps in a joined copy; the clearing methods edit objects in place, so call them on a
 * deep copy when another selection must keep its marks.
 */
#include "applayer/corvane/VxSelection.h"

#include "core/QsBoolArray.h"
#include "applayer/corvane/VxFaceSetGeom.h"
#include "applayer/corvane/VxNodePath.h"
#include "applayer/corvane/VxPolylineSetGeom.h"
#include "applayer/corvane/VxShape.h"

K_DEFINE_CLASS(VxSelection, "VxSelection", KEventSource)

namespace {

// target |= source, growing target to source's size.
void orBits(QsBoolArray& target, const QsBoolArray& source) {
  // The loop sets bits up to source's size, so target must be at least that long; a longer target
  // keeps its tail.
  if (target.size() < source.size()) target.resize(source.size(), false);
  for (int i = 0; i < source.size(); ++i)
    if (source.getNoSizeTest(i)) target.set(i);
}

// Every bit of inner is set in outer.
bool containsBits(const QsBoolArray& outer, const QsBoolArray& inner) {
  // The loop bound covers inner, but outer may be shorter, so it is read through get rather than
  // getNoSizeTest.
  for (int i = 0; i < inner.size(); ++i)
    if (inner.getNoSizeTest(i) && !outer.get(i)) return false;
  return true;
}

// No mark at or beyond count.
bool marksInRange(const QsBoolArray* bits, int count) {
  if (!bits) return true;
  // Only bits from count on are examined, so an oversized array passes while its surplus is clear:
  // with 12 bits and a count of 8, only a mark in 8 to 11 is refused.
  for (int i = count; i < bits->size(); ++i)
    if (bits->getNoSizeTest(i)) return false;
  return true;
}

// The path's tail geometry has as many points, edges and faces as the marks name.
bool marksFit(const VxPath& path, const QsBoolArray* points, const QsBoolArray* edges, const QsBoolArray* faces,
              bool uv) {
  // A tail without matching geometry ends up with counts of 0: it can still be added as a whole
  // object, but any mark on it is refused.
  const VxShape* shape = VxShape::cast(path.getTailNode());
  VxGeom* geom = shape ? shape->getGeometry() : nullptr;
  auto* withPoints = VxGeomWithPoints::cast(geom);
  auto* faceSet = VxFaceSetGeom::cast(geom);
  auto* curves = VxPolylineSetGeom::cast(geom);
  int numPoints = withPoints ? withPoints->getNumPoints() : 0;
  int numEdges = faceSet ? faceSet->getEdges().size() : curves ? curves->getPolylineSetData().getNumEdges() : 0;
  // Under UV selection points and edges are counted in texture space, which only a face set has
  // here. Faces are the same in both spaces, so their count is left alone.
  if (uv) {
    numPoints = faceSet ? faceSet->getFaceSetData().getTexCoords().m_uv.size() : 0;
    numEdges = faceSet ? faceSet->getEdges(1).size() : 0;
  }
  const int numFaces = faceSet ? faceSet->getNumFaces() : 0;
  return marksInRange(points, numPoints) && marksInRange(edges, numEdges) && marksInRange(faces, numFaces);
}

// The list is emptied first, so a false result comes with an empty list.
bool indicesOf(const QsBoolArray& bits, QsArray<int>& out) {
  out.clear();
  bits.getIndexesSet(out);
  return !out.empty();
}

}  // namespace

// ---- VxSubSelection ----

void VxSubSelection::getPath(VxPath& out) const { m_item->getPath(out); }

bool VxSubSelection::hasSelectedPoints() const {
  return m_item->getObject()->getSelectionContext().hasSelectedPoints();
}

// The filter is ignored, unlike the kind of getEdges and getFaces, which is why getSelectedPoints
// can pass 0.
bool VxSubSelection::getPoints(QsArray<int>& points, int) const {
  return indicesOf(m_item->getObject()->getSelectionContext().getSelectedPoints(), points);
}

void VxSubSelection::unselectAllPoints() { m_item->getObject()->getSelectionContext().getSelectedPoints().clearArray(); }

bool VxSubSelection::getEdges(QsArray<int>& edges, int kind) const {
  // Cleared before the kind test, so a refused kind leaves no stale indices behind.
  edges.clear();
  if (kind != 2 && kind != 4) return false;
  return indicesOf(m_item->getObject()->getSelectionContext().getSelectedEdges(), edges);
}

bool VxSubSelection::getFaces(QsArray<int>& faces, int kind) const {
  faces.clear();
  if (kind != 2 && kind != 4) return false;
  return indicesOf(m_item->getObject()->getSelectionContext().getSelectedFaces(), faces);
}

// ---- VxSelectionItem ----

VxSelectionItem::VxSelectionItem(VxNodePath* object) : m_object(object), m_sub(this) { m_object->ref(); }

// Gives back the reference taken by the constructor; an object shared with another selection lives
// on.
VxSelectionItem::~VxSelectionItem() { m_object->unref(); }

void VxSelectionItem::getPath(VxPath& out) const { m_object->getPath(out); }

const VxPath& VxSelectionItem::getPath() const { return m_object->getPath(); }

// ---- VxSelection ----

VxSelection::VxSelection(const VxSelection& other) : KClass(), MultiRefObject(), KSelection(other) { copyFrom(other, e_deepCopy); }

VxSelection::VxSelection(const VxSelection& other, int copyMode)
    : KClass(), MultiRefObject(), KSelection(other) { copyFrom(other, copyMode); }

VxSelection* VxSelection::createCopy(const VxSelection* sel, int copyMode) {
  auto* copy = new VxSelection;
  if (sel) copy->copyFrom(*sel, copyMode);
  return copy;
}

void VxSelection::copyFrom(const VxSelection& other, int copyMode) {
  if (&other == this) return;
  // The new list is built aside and swapped in, so old items let go of their objects only after
  // the new ones hold theirs. An object in both lists therefore never runs out of references.
  std::vector<std::unique_ptr<VxSelectionItem>> items;
  for (const auto& item : other.m_items) {
    VxNodePath* object = item->getObject();
    // In a deep copy the new item holds its own object, so later edits of the marks do not reach
    // other. In the remaining modes both selections refer to the same object.
    if (copyMode == e_deepCopy) object = new VxNodePath(*object);
    items.push_back(std::make_unique<VxSelectionItem>(object));
  }
  m_items.swap(items);
  m_dynamicMode = other.m_dynamicMode;
  // Has to travel with the marks, since addObject uses it to choose between mesh and UV counts.
  m_uvSelection = other.m_uvSelection;
}

bool VxSelection::addObject(const VxPath& path, const QsBoolArray* points, const QsBoolArray* edges,
                            const QsBoolArray* faces, void*) {
  // Marks are judged by the m_uvSelection in force now, so setUVSelection has to come before
  // adding UV marks.
  if (!path.isValid() || !marksFit(path, points, edges, faces, m_uvSelection)) return false;
  VxNodePath* object = nullptr;
  const int index = findItem(path);
  if (index >= 0) {
    // Objects may be shared with shallow copies (an undo record's among them): marks are joined
    // into a copy of the object.
    object = new VxNodePath(*m_items[index]->getObject());
    // Assigning destroys the old item and drops its reference, so the copy above must be made
    // first. The item keeps its place in the order.
    m_items[index] = std::make_unique<VxSelectionItem>(object);
  } else {
    object = path.getObject();
    m_items.push_back(std::make_unique<VxSelectionItem>(object));
  }
  VxSelectionContext& context = object->getSelectionContext();
  // Joining only adds: an item with points 1 and 2 that is given point 4 ends with 1, 2 and 4.
  if (points) orBits(context.getSelectedPoints(), *points);
  if (edges) orBits(context.getSelectedEdges(), *edges);
  if (faces) orBits(context.getSelectedFaces(), *faces);
  return true;
}

VxSelectionItem* VxSelection::getSelectionItem(int i) const {
  return i >= 0 && i < getNumItems() ? m_items[i].get() : nullptr;
}

// Linear search by path equality. addObject relies on it to keep a single item per path.
int VxSelection::findItem(const VxPath& path) const {
  for (int i = 0; i < getNumItems(); ++i)
    if (m_items[i]->getPath() == path) return i;
  return -1;
}

// Later items move down by one, so an index obtained from findItem before this call may no longer
// fit.
bool VxSelection::removeItem(int i) {
  if (i < 0 || i >= getNumItems()) return false;
  m_items.erase(m_items.begin() + i);
  return true;
}

bool VxSelection::removeInvalidItems() {
  const size_t before = m_items.size();
  std::erase_if(m_items, [](const std::unique_ptr<VxSelectionItem>& item) { return !item->getPath().isValid(); });
  return m_items.size() != before;
}

void VxSelection::mergeSelection(const VxSelection& other) {
  // Merging with itself would add no marks, and addObject would replace items in the list being
  // walked.
  if (&other == this) return;
  // An item that addObject refuses, for a dead path or marks that do not fit, is skipped without
  // notice and the others still join.
  for (const auto& item : other.m_items) {
    const VxSelectionContext& context = item->getObject()->getSelectionContext();
    addObject(item->getPath(), &context.getSelectedPoints(), &context.getSelectedEdges(),
              &context.getSelectedFaces());
  }
}

// An item of other without marks only asks for its path to be present here, whatever marks this
// side has. An empty other is contained in any selection.
bool VxSelection::containsSelection(const VxSelection& other) const {
  for (const auto& item : other.m_items) {
    const int index = findItem(item->getPath());
    if (index < 0) return false;
    const VxSelectionContext& mine = m_items[index]->getObject()->getSelectionContext();
    const VxSelectionContext& theirs = item->getObject()->getSelectionContext();
    if (!containsBits(mine.getSelectedPoints(), theirs.getSelectedPoints()) ||
        !containsBits(mine.getSelectedEdges(), theirs.getSelectedEdges()) ||
        !containsBits(mine.getSelectedFaces(), theirs.getSelectedFaces()))
      return false;
  }
  return true;
}

void VxSelection::clear() { m_items.clear(); }

bool VxSelection::hasSelectedFaces() const {
  for (const auto& item : m_items)
    if (item->getObject()->getSelectionContext().hasSelectedFaces()) return true;
  return false;
}

bool VxSelection::hasSelectedEdges() const {
  for (const auto& item : m_items)
    if (item->getObject()->getSelectionContext().hasSelectedEdges()) return true;
  return false;
}

bool VxSelection::hasSelectedPoints() const {
  for (const auto& item : m_items)
    if (item->getObject()->getSelectionContext().hasSelectedPoints()) return true;
  return false;
}

// False when only whole objects are selected, although the list is not empty.
bool VxSelection::hasSelectedPrimitives() const {
  return hasSelectedPoints() || hasSelectedEdges() || hasSelectedFaces();
}

// The flag is not used. Items stay in the list, and one left without marks of any kind then stands
// for the whole object.
void VxSelection::clearSelectedPoints(bool) {
  for (auto& item : m_items) item->getObject()->getSelectionContext().getSelectedPoints().clearArray();
}

void VxSelection::clearSelectedEdges(bool) {
  for (auto& item : m_items) item->getObject()->getSelectionContext().getSelectedEdges().clearArray();
}

void VxSelection::clearSelectedFaces(bool) {
  for (auto& item : m_items) item->getObject()->getSelectionContext().getSelectedFaces().clearArray();
}

void VxSelection::clearSelectedPrimitives(bool flag) {
  clearSelectedPoints(flag);
  clearSelectedEdges(flag);
  clearSelectedFaces(flag);
}
