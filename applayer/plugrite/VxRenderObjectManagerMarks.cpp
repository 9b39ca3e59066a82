// The render-object manager's markers: selection boxes, the selection's centre and symmetry
// planes.

#include "applayer/plugrite/VxRenderObjectManager.h"

#include "core/BoundingBox.h"
#include "core/BoundingBoxAlgo.h"
#include "kernel/KSelectionModeServer.h"
#include "applayer/corvane/VxNodePath.h"
#include "applayer/corvane/VxPath.h"
#include "applayer/corvane/VxSceneGraph.h"
#include "applayer/corvane/VxSelection.h"
#include "applayer/corvane/VxSelectionServer.h"
#include "applayer/corvane/VxShape.h"
#include "applayer/plugrite/VxRenderObjectCreator.h"
#include "applayer/plugrite/VxRenderObjectMarks.h"
#include "applayer/plugrite/VxSymmetryServer.h"

#include <algorithm>

namespace {

// Marker colours: boxes white, the selection's centre yellow.
const Color kSelectionBoxColor(1.0f, 1.0f, 1.0f, 1.0f);
const Color kSelectionCenterColor(1.0f, 1.0f, 0.0f, 1.0f);

// A new object of the kind from the creator's slot, or null (and the object deleted) when the
// factory answers another kind or nothing.
template <class Kind>
Kind* makeMark(VxRenderObject* made) {
  auto* kind = dynamic_cast<Kind*>(made);
  // Deleting null is harmless, so a factory that answers nothing takes the same path as one that
  // answers an object of another kind.
  if (!kind) delete made;
  return kind;
}

}  // namespace

// The markers of one path, held by m_markers through a plain pointer. The entry owns both objects,
// so deleting it is enough to drop them, and either may be null when that marker is off or the
// factory made none.
struct VxRenderObjectManager::MarkEntry {
  ~MarkEntry() {
    delete box;
    delete symmetry;
  }
  VxRenderObjectBBox* box = nullptr;
  VxRenderObjectSymmetry* symmetry = nullptr;
  // Cleared by beginMarks and set by showMarks; an entry still false in endMarks belongs to a path
  // the walk did not show and is deleted there.
  bool seen = false;
};

// Must run before the walk: showMarks reads the selected paths gathered here and grows the
// selection box that is reset here.
void VxRenderObjectManager::beginMarks() {
  for (auto& [path, entry] : m_markers) entry->seen = false;
  m_hasSelectionBox = false;
  m_selectedPaths.clear();
  // Boxes show the objects selected as wholes; in the other modes the sub-selection shows.
  const VxSelection* selection = m_graph ? m_graph->getVxSelection() : nullptr;
  // Leaving with the set empty makes showMarks treat each path as unselected, so boxes left from
  // object mode are deleted during the walk.
  if (!selection || VxSelectionServer::getSelectionMode() != KSelectionModeServer::e_objects) return;
  for (int i = 0; i < selection->getNumItems(); ++i) {
    const VxSelectionItem* item = selection->getSelectionItem(i);
    if (!item) continue;
    // The key has the same form as the path the walk passes to showMarks, its links root first, so
    // a plain set lookup matches them. A path selected twice counts once.
    m_selectedPaths.insert(pathKey(item->getPath()));
  }
}

void VxRenderObjectManager::showMarks(VxShape* shape, const float* boxMin, const float* boxMax,
                                      const MatAff4f& world, const std::vector<VxNodeLink*>& path) {
  const bool selected = m_selectedPaths.count(path) != 0;
  const bool symmetric = VxSymmetryServer::isSymmetryEnabled(shape);
  auto found = m_markers.find(path);
  // A path with an existing entry goes on even when both markers are off, so that its old objects
  // are deleted below. The emptied entry then stays until the path is no longer shown.
  if (!selected && !symmetric && found == m_markers.end()) return;
  // The reference is to the map's own pointer, so the new entry assigned through it is stored in
  // m_markers.
  MarkEntry*& slot = m_markers[path];
  if (!slot) slot = new MarkEntry;
  MarkEntry& me = *slot;
  me.seen = true;

  const Vector3f lo(boxMin[0], boxMin[1], boxMin[2]);
  const Vector3f hi(boxMax[0], boxMax[1], boxMax[2]);
  if (!selected) {
    delete me.box;
    me.box = nullptr;
  } else {
    // The object is made once and reused at later renders; its box, colour, transform and renderer
    // are set afresh each time.
    if (!me.box) me.box = makeMark<VxRenderObjectBBox>(m_creator->createBBox());
    if (me.box) {
      me.box->setBox(lo, hi);
      me.box->setWholeBox(false);
      me.box->setColor(kSelectionBoxColor);
      // A local copy, because world is const and the setter is given the matrix through
      // getValue().
      MatAff4f transform = world;
      me.box->setTransformationMatrix(transform.getValue());
      me.box->setCurrentRenderer(m_renderer);
      m_groups[e_bbox].push_back(me.box);
    }
    // The selection's world box takes this object's box carried into the world.
    BoundingBox worldBox;
    // This stands outside the test for me.box, so a selected path still counts towards the centre
    // when the factory made no box object.
    BoundingBoxAlgo::transformBBox(worldBox, BoundingBox(lo, hi), world);
    for (int i = 0; i < 3; ++i) {
      // The first selected box replaces the old bounds and later ones widen them. Boxes spanning 0
      // to 2 and 6 to 10 on x give a minimum of 0 and a maximum of 10.
      m_selectionMin[i] = m_hasSelectionBox ? std::min(m_selectionMin[i], worldBox.getMin()[i]) : worldBox.getMin()[i];
      m_selectionMax[i] = m_hasSelectionBox ? std::max(m_selectionMax[i], worldBox.getMax()[i]) : worldBox.getMax()[i];
    }
    m_hasSelectionBox = true;
  }

  if (!symmetric) {
    delete me.symmetry;
    me.symmetry = nullptr;
  } else {
    if (!me.symmetry) {
      me.symmetry = makeMark<VxRenderObjectSymmetry>(m_creator->createSymmetry());
      if (me.symmetry) {
        // The node path is built only when the object is made. It needs no later update, since the
        // entry is keyed by these same links.
        VxPath links;
        for (VxNodeLink* link : path) links.pushLink(link);
        auto* nodePath = new VxNodePath;
        nodePath->setPath(links);
        me.symmetry->setNodePath(nodePath);
      }
    }
    // The drawer applies the path's transform itself: the object keeps the identity.
    if (me.symmetry) {
      me.symmetry->setCurrentRenderer(m_renderer);
      m_groups[e_symmetry].push_back(me.symmetry);
    }
  }
}

// Runs after the walk, when the seen flags and the selection's world box are complete.
void VxRenderObjectManager::endMarks() {
  for (auto it = m_markers.begin(); it != m_markers.end();) {
    if (it->second->seen) {
      ++it;
      continue;
    }
    delete it->second;
    // erase returns the next entry, which keeps the loop valid after the removal; the entry is
    // deleted first, as the map holds only a plain pointer.
    it = m_markers.erase(it);
  }
  if (!m_hasSelectionBox) {
    delete m_selectionCenter;
    m_selectionCenter = nullptr;
    return;
  }
  if (!m_selectionCenter) m_selectionCenter = makeMark<VxRenderObjectCenter>(m_creator->createCenter());
  if (!m_selectionCenter) return;
  // The middle of the joined box, not the mean of the objects' centres: x bounds of 0 and 10 give
  // 5, however many objects lie between them.
  m_selectionCenter->setCenter(Vector3f(0.5f * (m_selectionMin[0] + m_selectionMax[0]),
                                        0.5f * (m_selectionMin[1] + m_selectionMax[1]),
                                        0.5f * (m_selectionMin[2] + m_selectionMax[2])));
  m_selectionCenter->setColor(kSelectionCenterColor);
  m_selectionCenter->setCurrentRenderer(m_renderer);
  m_groups[e_center].push_back(m_selectionCenter);
}

// Frees the entries with their objects and the centre, and leaves everything empty, so a second
// call does nothing and later renders can make new markers.
void VxRenderObjectManager::deleteMarks() {
  for (auto& [path, entry] : m_markers) delete entry;
  m_markers.clear();
  delete m_selectionCenter;
  m_selectionCenter = nullptr;
}
