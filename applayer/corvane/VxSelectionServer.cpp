/*
 * Applies picks to the scene's selection and keeps the kernel's selection mode in step with a
 * string parameter. A pick runs from doSelection through combine, which works out the result
 * without changing either input, to setSelection on the current scene graph. The other editing
 * operations follow the same pattern: they build a new selection, usually a deep copy, and hand it
 * to the graph instead of altering the one in place. The parameter exists only between init and
 * exit.
 */
#include "applayer/corvane/VxSelectionServer.h"

#include "core/QsBoolArray.h"
#include "framework/foundation/Param.h"
#include "kernel/KSelectionModeServer.h"
#include "geometry/Data/Geometry/VxGeomModif.h"
#include "applayer/corvane/VxFaceSetGeom.h"
#include "applayer/corvane/VxGlobals.h"
#include "applayer/corvane/VxNode.h"
#include "applayer/corvane/VxNodePath.h"
#include "applayer/corvane/VxSceneGraph.h"
#include "applayer/corvane/VxSelection.h"
#include "applayer/corvane/VxShape.h"

#include <memory>

namespace {

struct ModeWord {
  int mode;
  const char* word;
};

// Read in both directions by modeToString and stringToMode, and by init for the parameter's
// choices. A mode without a row here is refused by changeSelectionMode.
const ModeWord kModeWords[] = {{KSelectionModeServer::e_objects, "selection-object"},
                               {KSelectionModeServer::e_points, "selection-point"},
                               {KSelectionModeServer::e_edges, "selection-edge"},
                               {KSelectionModeServer::e_faces, "selection-face"}};

std::unique_ptr<Param>& modeParam() {
  static std::unique_ptr<Param> param;
  return param;
}

void onModeParam(Param* param, void*) {
  const int mode = VxSelectionServer::stringToMode(param->getStringValue());
  // changeSelectionMode sets the kernel's mode before the parameter, so a callback arising from
  // that write finds both equal and stops here. An unknown word gives 0 and is ignored too.
  if (mode && mode != KSelectionModeServer::getSelectionMode()) KSelectionModeServer::setSelectionMode(mode);
}

// editBits leaves an array at its size even when it clears the last mark, so the size cannot tell
// whether marks remain.
bool anyBit(const QsBoolArray& bits) {
  for (int i = 0; i < bits.size(); ++i)
    if (bits.getNoSizeTest(i)) return true;
  return false;
}

// target ^= source or target &= ~source, growing target to source's size.
void editBits(QsBoolArray& target, const QsBoolArray& source, bool toggle) {
  // Growing lets a toggle set bits past the old end. With target marks 1 and 2 and source marks 2
  // and 5, toggling gives 1 and 5, removing gives 1.
  if (target.size() < source.size()) target.resize(source.size(), false);
  for (int i = 0; i < source.size(); ++i) {
    if (!source.getNoSizeTest(i)) continue;
    if (toggle)
      target.toggle(i);
    else
      target.clear(i);
  }
}

bool hasMarks(const VxSelectionContext& context) { return !context.isEmpty(); }

}  // namespace

void VxSelectionAddMode::setOperatorBinding(int none, int shift, int ctrl, int alt) {
  m_modes[0] = none;
  m_modes[1] = shift;
  m_modes[2] = ctrl;
  m_modes[3] = alt;
}

// One key wins when several are held: alt before ctrl before shift. Shift with ctrl gives
// m_modes[2].
int VxSelectionAddMode::getAddMode(bool shift, bool ctrl, bool alt) const {
  if (alt) return m_modes[3];
  if (ctrl) return m_modes[2];
  if (shift) return m_modes[1];
  return m_modes[0];
}

void VxSelectionServer::init() {
  auto& param = modeParam();
  // A repeated init keeps the existing parameter, so pointers from getSelectionModeParam stay
  // usable; the mode still goes back to objects.
  if (!param) {
    param = std::make_unique<Param>("selection-mode", Param::e_string, "", 0);
    for (const ModeWord& w : kModeWords) param->addString(w.word, -1);
    param->setCallback(&onModeParam, nullptr);
  }
  // Comes after the parameter is created, so that its text is set together with the mode.
  changeSelectionMode(KSelectionModeServer::e_objects);
  initDynamicLevels();
}

// Destroys the parameter; a pointer from getSelectionModeParam must not be used after this.
void VxSelectionServer::exit() {
  modeParam().reset();
  exitDynamicLevels();
}

int VxSelectionServer::getSelectionMode() { return KSelectionModeServer::getSelectionMode(); }

bool VxSelectionServer::changeSelectionMode(int mode) {
  const wxString word = modeToString(mode);
  if (word.empty()) return false;
  KSelectionModeServer::setSelectionMode(mode);
  // Without a parameter, before init or after exit, the kernel's mode is changed all the same.
  if (Param* param = getSelectionModeParam()) param->setStringValue(word, nullptr);
  return true;
}

Param* VxSelectionServer::getSelectionModeParam() { return modeParam().get(); }

wxString VxSelectionServer::modeToString(int mode) {
  for (const ModeWord& w : kModeWords)
    if (w.mode == mode) return w.word;
  return wxString();
}

// 0 means an unknown word, which works only as long as no mode has the value 0.
int VxSelectionServer::stringToMode(const wxString& word) {
  for (const ModeWord& w : kModeWords)
    if (word == w.word) return w.mode;
  return 0;
}

bool VxSelectionServer::doSelection(int addMode) {
  VxSelection* picked = VxGlobals::pick(nullptr);
  if (!picked) return false;
  // Holds the pick while it is combined; picked must not be used after the matching unref.
  picked->ref();
  const bool done = doSelection(addMode, picked);
  picked->unref();
  return done;
}

bool VxSelectionServer::doSelection(int addMode, const VxSelection* picked) {
  VxSceneGraph* graph = VxGlobals::getCurrentSceneGraph();
  if (!graph || !picked) return false;
  // An add mode outside the known range gives null, and the scene's selection stays as it is.
  VxSelection* result = combine(*graph->getVxSelection(), *picked, addMode);
  if (!result) return false;
  graph->setSelection(result, true);
  return true;
}

VxSelection* VxSelectionServer::combine(const VxSelection& current, const VxSelection& picked, int addMode) {
  // Relies on e_remove being the lowest and e_replace the highest add mode.
  if (addMode < e_remove || addMode > e_replace) return nullptr;
  if (addMode == e_replace) {
    VxSelection* result = VxSelection::createCopy(&picked, VxSelection::e_deepCopy);
    // The copy takes items over unchecked, so dead paths are dropped here; in the other modes
    // picked items are added through addObject, which refuses them. An empty pick yields an empty
    // selection.
    result->removeInvalidItems();
    return result;
  }
  VxSelection* result = VxSelection::createCopy(&current, VxSelection::e_deepCopy);
  if (addMode == e_add) {
    result->mergeSelection(picked);
    return result;
  }
  for (int i = 0; i < picked.getNumItems(); ++i) {
    const VxSelectionItem* item = picked.getSelectionItem(i);
    const VxSelectionContext& marks = item->getObject()->getSelectionContext();
    const int index = result->findItem(item->getPath());
    if (!hasMarks(marks)) {
      // The whole object: toggled or removed.
      if (index >= 0)
        result->removeItem(index);
      else if (addMode == e_toggle)
        result->addObject(item->getPath(), nullptr, nullptr, nullptr);
      continue;
    }
    // An object that is not selected has no marks to remove; a toggle selects it with the picked
    // marks.
    if (index < 0) {
      if (addMode == e_toggle)
        result->addObject(item->getPath(), &marks.getSelectedPoints(), &marks.getSelectedEdges(),
                          &marks.getSelectedFaces());
      continue;
    }
    // The deep copy owns its objects: their marks are edited in place.
    VxSelectionContext& mine = result->getSelectionItem(index)->getObject()->getSelectionContext();
    const bool toggle = addMode == e_toggle;
    editBits(mine.getSelectedPoints(), marks.getSelectedPoints(), toggle);
    editBits(mine.getSelectedEdges(), marks.getSelectedEdges(), toggle);
    editBits(mine.getSelectedFaces(), marks.getSelectedFaces(), toggle);
    // An item without marks would stand for the whole object, so it is dropped: removing face 4
    // from an item that has only face 4 must not select the entire object.
    if (!anyBit(mine.getSelectedPoints()) && !anyBit(mine.getSelectedEdges()) && !anyBit(mine.getSelectedFaces()))
      result->removeItem(index);
  }
  return result;
}

bool VxSelectionServer::selectAll() {
  VxSceneGraph* graph = VxGlobals::getCurrentSceneGraph();
  if (!graph) return false;
  auto* all = new VxSelection;
  // Each child link of the root makes a path of one link; nodes further down get no item of their
  // own.
  for (int i = 0; i < graph->getRoot()->getNumChildren(); ++i) {
    VxPath path;
    path.pushLink(graph->getRoot()->getChildLink(i));
    all->addObject(path, nullptr, nullptr, nullptr);
  }
  graph->setSelection(all, true);
  return true;
}

bool VxSelectionServer::checkEmptySelection() {
  VxSceneGraph* graph = VxGlobals::getCurrentSceneGraph();
  if (!graph) return true;
  VxSelection* sel = graph->getVxSelection();
  VxSelection* kept = VxSelection::createCopy(sel, VxSelection::e_deepCopy);
  // The graph gets a new selection only when something was dropped. Otherwise the copy, which
  // starts with a count of 0, has no owner and must be disposed of here.
  if (kept->removeInvalidItems())
    graph->setSelection(kept, true);
  else
    kept->deleteIfNotRef();
  // Asks the graph again, because sel may have been replaced above.
  return graph->getVxSelection()->getNumItems() == 0;
}

void VxSelectionServer::deselectAllEdges() {
  VxSceneGraph* graph = VxGlobals::getCurrentSceneGraph();
  if (!graph) return;
  VxSelection* copy = VxSelection::createCopy(graph->getVxSelection(), VxSelection::e_deepCopy);
  // The objects stay selected; an item that had only edge marks now stands for its whole object.
  copy->clearSelectedEdges(false);
  graph->setSelection(copy, true);
}

bool VxSelectionServer::deleteSelectedFaces(const VxPath& path, bool) {
  VxSceneGraph* graph = VxGlobals::getCurrentSceneGraph();
  VxFaceSetGeom* geom = nullptr;
  if (auto* shape = VxShape::cast(path.isValid() ? path.getTailNode() : nullptr))
    geom = VxFaceSetGeom::cast(shape->getGeometry());
  if (!graph || !geom) return false;
  VxSelection* copy = VxSelection::createCopy(graph->getVxSelection(), VxSelection::e_deepCopy);
  // The reference keeps the copy valid until the end of the method, past setSelection, and lets
  // the early return release it through unref.
  copy->ref();
  const int index = copy->findItem(path);
  QsArray<int> faces;
  if (index >= 0) copy->getSelectionItem(index)->getSubSelection(0)->getFaces(faces, 4);
  // Also covers a path that is not selected: faces is then still empty, so index is valid below.
  if (faces.empty()) {
    copy->unref();
    return false;
  }
  // These numbers name faces about to be erased. With 6 faces and face 5 erased, a kept mark 5
  // would lie beyond the last face.
  copy->getSelectionItem(index)->getObject()->getSelectionContext().getSelectedFaces().clearArray();
  // Faces are erased in a copy of the data, which is then swapped into the geometry in one step.
  VxFaceSetData data(geom->getFaceSetData());
  data.quickEraseFaces(faces, nullptr);
  VxGeomModif modif;
  modif.setUndefinedModif();
  // The new geometry and the selection that fits it are set within one edition.
  graph->startEdition();
  geom->swapData(data, modif);
  graph->setSelection(copy, true);
  graph->endEdition(true);
  copy->unref();
  return true;
}

// One instance shared by all callers, so a setOperatorBinding through it changes the key bindings
// for everyone.
VxSelectionAddMode& VxSelectionServer::getSelectionAddMode() {
  static VxSelectionAddMode mode;
  return mode;
}
