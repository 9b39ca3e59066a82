/*
 * Holds a scene's root group, selection and highlight, and turns changes to them into render
 * flags, undo records and listener calls. Adding, removing and replacing nodes run between
 * startEdition and endEdition. Changed nodes arrive in nodeChanged, which marks what is stale,
 * then tells the renderer if there is one, then the graph listeners at once. Selection events pass
 * through selectionChanged, which holds them back while a bracket is open; onEditionClosed then
 * sends a single one. The render flags gather until renderCachesUpdated clears them and stores the
 * state that needUpdateRenderObjects compares against.
 */
#include "applayer/corvane/VxSceneGraph.h"

#include "core/BoundingBox.h"
#include "kernel/KSelectionModeServer.h"
#include "applayer/corvane/VxNode.h"
#include "applayer/corvane/VxNodeLink.h"
#include "applayer/corvane/VxPath.h"
#include "applayer/corvane/VxSGTreeLock.h"
#include "applayer/corvane/VxSceneListeners.h"
#include "applayer/corvane/VxSelection.h"
#include "applayer/corvane/VxShape.h"
#include "applayer/corvane/VxUndoManager.h"
#include "applayer/plugrite/VxRenderObjectManager.h"
#include "applayer/plugrite/VxRenderSettings.h"
#include "applayer/plugrite/VxSymmetryServer.h"

#include <algorithm>

K_DEFINE_CLASS(VxSceneGraph, "VxSceneGraph", VxBaseClass)

namespace {

// The scene graph's selection as it was at the first touch in a step.
class SelectionRecord : public VxUndoRecord {
public:
  explicit SelectionRecord(VxSceneGraph* graph) : m_graph(graph), m_selection(graph->getVxSelection()) {
    m_graph->ref();
    m_selection->ref();
  }
  ~SelectionRecord() override {
    m_selection->unref();
    m_graph->unref();
  }
  // The swap leaves the replaced selection in the record, so a further restore brings that one
  // back. The two references change hands with the pointers, and no count is touched.
  void restore() override { m_graph->swapSelection(m_selection); }

private:
  VxSceneGraph* m_graph;
  VxSelection* m_selection;  // one reference
};

// Counts links, not distinct nodes: a node reached through two visible links counts twice. A
// hidden link cuts off its whole subtree. A visible group holding two visible shapes gives 1 + 2 =
// 3.
int countVisible(const VxNode* node) {
  int count = 0;
  for (int i = 0; i < node->getNumChildren(); ++i) {
    VxNodeLink* link = node->getChildLink(i);
    if (!link->isVisible() || !link->getChild()) continue;
    count += 1 + countVisible(link->getChild());
  }
  return count;
}

}  // namespace

VxSceneGraph::VxSceneGraph() : m_root(new VxGroupNode), m_selection(new VxSelection) {
  m_root->ref();
  m_root->m_sceneGraph = this;
  m_root->setName("root");
  m_selection->ref();
}

VxSceneGraph::~VxSceneGraph() {
  // The render objects and primitives go first: they hold references on the shapes.
  m_renderer.reset();
  if (KScene::getCurrentScene() == this) KScene::setCurrentScene(nullptr);
  // The root can outlive the graph when someone else holds a reference, so its back pointer is
  // cleared before the release.
  m_root->m_sceneGraph = nullptr;
  m_root->unref();
  m_selection->unref();
  if (m_hilight) m_hilight->unref();
}

VxSceneGraph* VxSceneGraph::getCurrentSceneGraph() {
  KScene* scene = KScene::getCurrentScene();
  return scene ? VxSceneGraph::cast(static_cast<KClass*>(scene)) : nullptr;
}

// The bracket is closed even when the root refuses the node; out is then left as it was.
bool VxSceneGraph::addObject(VxNode* node, const MatAff4f& transform, VxPath* out, bool notify) {
  if (!node) return false;
  startEdition();
  VxNodeLink* link = m_root->addChild(node, transform);
  if (link) {
    link->setIDGenerator(&m_ids);
    link->setID(m_ids.generateID());
    if (out) {
      out->clear();
      out->pushLink(link);
    }
  }
  endEdition(notify);
  return link != nullptr;
}

bool VxSceneGraph::removeObject(const VxPath& path) {
  if (!path.isValid() || path.getSceneGraph() != this) return false;
  VxNodeLink* link = path.getTailLink();
  startEdition();
  link->getParent()->removeChildLink(link);
  // Items of objects that left the scene go with them. A deep copy: the undo record keeps the
  // selection as it was, and nothing may edit its objects' marks.
  VxSelection* kept = VxSelection::createCopy(m_selection, VxSelection::e_deepCopy);
  kept->ref();
  // setSelection takes its own reference, so the unref below gives up only the local one. When no
  // item was dropped, that unref discards the copy and the selection stays the same object.
  if (kept->removeInvalidItems()) setSelection(kept, true);
  kept->unref();
  // Unlike the selection, the highlight is edited in place and gets no undo record.
  if (m_hilight && m_hilight->removeInvalidItems()) renderChanged(false, true);
  endEdition(true);
  return true;
}

bool VxSceneGraph::replaceNode(VxNode* oldNode, VxNode* newNode) {
  if (!oldNode || !newNode) return false;
  // The links are gathered before any is changed, so the walk over oldNode's parent links is
  // finished when replaceChild starts to work on them. Links of oldNode that belong to another
  // graph are left out.
  std::vector<VxNodeLink*> links;
  for (int i = 0; i < oldNode->getNumParents(); ++i) {
    VxNodeLink* link = oldNode->getParentLink(i);
    if (link->getParent() && link->getParent()->getSceneGraph() == this) links.push_back(link);
  }
  if (links.empty()) return false;
  // Replacing the last link could drop the last reference on oldNode, so one is held here until
  // the method returns.
  AutoRefUnref keepOld(oldNode, AutoRefUnref::e_delete);
  startEdition();
  bool all = true;
  // The call stands before "&& all" so that a failed link does not short-circuit the rest: the
  // others are still tried, and the result is false.
  for (VxNodeLink* link : links) all = link->replaceChild(newNode) && all;
  endEdition(true);
  return all;
}

KSelection* VxSceneGraph::getSelection() const { return m_selection; }

void VxSceneGraph::setSelection(VxSelection* sel, bool notify) {
  // Setting the same object again makes no undo record and marks nothing for rendering; it can
  // only send the event.
  if (sel == m_selection) {
    if (notify) selectionChanged();
    return;
  }
  // The record must be made before m_selection is replaced, because its constructor reads and
  // references the current selection.
  if (VxUndoManager::wantsRecord(this, VxUndoManager::e_selection))
    VxUndoManager::addRecord(std::make_unique<SelectionRecord>(this));
  VxSelection* next = sel ? sel : new VxSelection;
  next->ref();
  m_selection->unref();
  m_selection = next;
  renderChanged(false, true);
  if (notify) selectionChanged();
}

void VxSceneGraph::swapSelection(VxSelection*& sel) {
  std::swap(m_selection, sel);
  renderChanged(false, true);
  selectionChanged();
}

void VxSceneGraph::setLastHilight(VxSelection* sel) {
  // Referenced before the old one is released, so that passing the current highlight again cannot
  // free it in between.
  if (sel) sel->ref();
  if (m_hilight) m_hilight->unref();
  m_hilight = sel;
  renderChanged(false, true);
}

void VxSceneGraph::addSelectionListener(VxSelectionListener* listener) {
  if (listener && std::find(m_selectionListeners.begin(), m_selectionListeners.end(), listener) ==
                      m_selectionListeners.end())
    m_selectionListeners.push_back(listener);
}

void VxSceneGraph::removeSelectionListener(VxSelectionListener* listener) {
  m_selectionListeners.erase(std::remove(m_selectionListeners.begin(), m_selectionListeners.end(), listener),
                             m_selectionListeners.end());
}

void VxSceneGraph::addNodeGraphListener(VxNodeGraphListener* listener) {
  if (listener && std::find(m_graphListeners.begin(), m_graphListeners.end(), listener) == m_graphListeners.end())
    m_graphListeners.push_back(listener);
}

void VxSceneGraph::removeNodeGraphListener(VxNodeGraphListener* listener) {
  m_graphListeners.erase(std::remove(m_graphListeners.begin(), m_graphListeners.end(), listener),
                         m_graphListeners.end());
}

// Both lists are swapped out first, so from is empty before any listener is called. Adding them
// one by one skips those that already listen here. The graph event goes out at once, while the
// selection event waits if this graph is in a bracket.
void VxSceneGraph::takeListeners(VxSceneGraph& from) {
  if (&from == this) return;
  std::vector<VxSelectionListener*> selection;
  std::vector<VxNodeGraphListener*> graph;
  selection.swap(from.m_selectionListeners);
  graph.swap(from.m_graphListeners);
  for (VxSelectionListener* listener : selection) addSelectionListener(listener);
  for (VxNodeGraphListener* listener : graph) addNodeGraphListener(listener);
  nodeChanged(m_root);
  selectionChanged();
}

int VxSceneGraph::getNumVisible() const { return countVisible(m_root); }

bool VxSceneGraph::getBBox(BoundingBox& box) const { return m_root->getNodeBoundingBox(box, true, true); }

VxRenderObjectManager* VxSceneGraph::getRenderer() {
  if (!m_renderer) m_renderer = std::make_unique<VxRenderObjectManager>(this);
  return m_renderer.get();
}

void VxSceneGraph::setRenderMode(int mode) {
  if (mode == m_renderMode) return;
  m_renderMode = mode;
  renderChanged(false, true);
}

void VxSceneGraph::invalidRenderCaches() {
  if (m_renderer) m_renderer->invalidateChangedPrimitives();
}

// Settings, selection mode and symmetry do not report their changes here; they are found by
// comparing with the values stored at the last rebuild.
bool VxSceneGraph::needUpdateRenderObjects() const {
  return m_objectsDirty || m_objectSettingsGeneration != VxRenderSettings::getObjectSettingsGeneration() ||
         m_objectsSelectionMode != KSelectionModeServer::getSelectionMode() ||
         m_objectsSymmetryGeneration != VxSymmetryServer::getGeneration();
}

void VxSceneGraph::renderCachesUpdated() {
  m_cachesDirty = false;
  m_objectsDirty = false;
  m_objectSettingsGeneration = VxRenderSettings::getObjectSettingsGeneration();
  m_objectsSelectionMode = KSelectionModeServer::getSelectionMode();
  m_objectsSymmetryGeneration = VxSymmetryServer::getGeneration();
}

// A flag is only ever raised here, so a call with false keeps an earlier true until
// renderCachesUpdated.
void VxSceneGraph::renderChanged(bool caches, bool objects) {
  m_cachesDirty = m_cachesDirty || caches;
  m_objectsDirty = m_objectsDirty || objects;
  VxSGTreeLock::noteModified();
}

void VxSceneGraph::nodeChanged(VxNode* node) {
  // A shape's change is its geometry's; any other node's is one of structure.
  renderChanged(true, !VxShape::cast(node));
  if (m_renderer) m_renderer->nodeChanged(node);
  // A copy: a listener may leave the list from its call.
  const std::vector<VxNodeGraphListener*> listeners = m_graphListeners;
  for (VxNodeGraphListener* listener : listeners) listener->onNodeGraphChanged(this, node);
}

void VxSceneGraph::selectionChanged() {
  if (isInEdition()) {
    m_selectionPending = true;
    return;
  }
  fireSelectionChanged();
}

void VxSceneGraph::fireSelectionChanged() {
  // Cleared before the calls, so that an event held back by a listener's own bracket is not lost.
  m_selectionPending = false;
  const std::vector<VxSelectionListener*> listeners = m_selectionListeners;
  for (VxSelectionListener* listener : listeners) listener->onSelectionChanged(this);
}

void VxSceneGraph::onEditionEnd() { renderChanged(false, true); }

// Several selection changes in one bracket set the same flag and so end in one event.
void VxSceneGraph::onEditionClosed() {
  if (m_selectionPending) fireSelectionChanged();
}
