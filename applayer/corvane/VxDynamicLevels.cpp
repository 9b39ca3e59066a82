// The dynamic levels: the selection server's level and scope, the scene graph's range and
// automatic bracket, and the SDK's level queries.
#include "framework/foundation/Param.h"
#include "applayer/corvane/VxDynamicShape.h"
#include "applayer/corvane/VxFaceSetGeom.h"
#include "applayer/corvane/VxNodeBuilder.h"
#include "applayer/corvane/VxPolylineSetGeom.h"
#include "applayer/corvane/VxNodeLink.h"
#include "applayer/corvane/VxNodePath.h"
#include "applayer/corvane/VxPath.h"
#include "applayer/corvane/VxSDK.h"
#include "applayer/corvane/VxSceneGraph.h"
#include "applayer/corvane/VxSelection.h"
#include "applayer/corvane/VxSelectionServer.h"
#include "applayer/plugrite/VxFaceDomainManager.h"

#include <algorithm>
#include <memory>

namespace {

const char* const kResultWord = "dynamic-result";
const char* const kControlWord = "dynamic-control";
const char* const kSelectionScopeWord = "dynamic-selection";
const char* const kSceneScopeWord = "dynamic-scene";

// A function-local static is built on first use, so it does not depend on the order in which
// static objects are initialised. It holds null until initDynamicLevels and again after
// exitDynamicLevels.
std::unique_ptr<Param>& levelParam() {
  static std::unique_ptr<Param> param;
  return param;
}

std::unique_ptr<Param>& scopeParam() {
  static std::unique_ptr<Param> param;
  return param;
}

// The level word when no Param exists (before init, after exit).
wxString& levelWord() {
  static wxString word = kResultWord;
  return word;
}

// The scope lives outside its Param, so it can be read and changed while no Param exists.
bool& sceneScope() {
  static bool scene = true;
  return scene;
}

// The range the level Param offers now.
int& offeredRange() {
  static int range = 0;
  return range;
}

// "dynamic-intermediate-k": k, else -1.
int intermediateOf(const wxString& word) {
  static const wxString prefix = "dynamic-intermediate-";
  if (!word.StartsWith(prefix)) return -1;
  long k = 0;
  // The bounds keep the cast to int exact and refuse level 0, which has its own word. Text after
  // the digits makes ToLong fail, so such a word gives -1 as well.
  if (!word.Mid(prefix.length()).ToLong(&k) || k < 1 || k > 1000000) return -1;
  return static_cast<int>(k);
}

// The deepest nesting of dynamic shapes under node.
int rangeUnder(const VxNode* node) {
  // The walk stops at the topmost dynamic shape of a branch, since getDynamicDepth counts on from
  // there. Branches are not added up: depths of 1 and 3 side by side give a range of 3.
  if (VxSDK::isDynamic(node)) return VxDynamicShape::getDynamicDepth(node);
  int range = 0;
  for (int i = 0; i < node->getNumChildren(); ++i) range = std::max(range, rangeUnder(node->getChild(i)));
  return range;
}

// The lowest level of a topology-locked node under node, found at depth (dynamic shapes above).
int lockLevelUnder(const VxNode* node, int depth, int best) {
  // A node counts at the number of dynamic shapes strictly above it. A locked dynamic shape at the
  // top gives 0, while a lock on one of its inputs gives 1.
  if (node->isTopoLocked()) best = std::min(best, depth);
  const int below = VxSDK::isDynamic(node) ? depth + 1 : depth;
  for (int i = 0; i < node->getNumChildren(); ++i) best = lockLevelUnder(node->getChild(i), below, best);
  return best;
}

void rebuildLevelWords(Param& param, int range) {
  // Read before the list is emptied, because the choice has to outlive the rebuild.
  const wxString current = param.getStringValue();
  param.clearMultiString();
  param.addString(kResultWord, -1);
  // Range 3 offers the result, intermediate levels 1 and 2, and the controls; range 0 or 1 offers
  // only the result and the controls.
  for (int k = 1; k < range; ++k) param.addString(VxSelectionServer::dynamicLevelToString(k, range), -1);
  param.addString(kControlWord, -1);
  // An intermediate level the scene no longer has becomes the controls.
  const int k = intermediateOf(current);
  // The result and control words give k = -1, which is below every range, so they are kept.
  param.setStringValue(k >= range ? wxString(kControlWord) : current, nullptr);
}

// Copies the Param's word to levelWord, the one getDynamicLevel reads, so a change made directly
// on the Param takes effect too.
void onLevelParam(Param* param, void*) { levelWord() = param->getStringValue(); }

void onScopeParam(Param* param, void*) { sceneScope() = param->getStringValue() == kSceneScopeWord; }

int currentRange() {
  VxSceneGraph* graph = VxSceneGraph::getCurrentSceneGraph();
  return graph ? graph->getDynamicLevelRange() : 0;
}

}  // namespace

// ---- VxSelectionServer ----

void VxSelectionServer::initDynamicLevels() {
  if (!levelParam()) {
    levelParam() = std::make_unique<Param>("dynamic-level", Param::e_string, "", 0);
    offeredRange() = 0;
    rebuildLevelWords(*levelParam(), 0);
    levelParam()->setStringValue(kResultWord, nullptr);
    // Attached last, so that filling in the words and the first value does not run the callback.
    levelParam()->setCallback(&onLevelParam, nullptr);
  }
  if (!scopeParam()) {
    scopeParam() = std::make_unique<Param>("dynamic-level-scope", Param::e_string, "", 0);
    scopeParam()->addString(kSelectionScopeWord, -1);
    scopeParam()->addString(kSceneScopeWord, -1);
    scopeParam()->setStringValue(kSceneScopeWord, nullptr);
    scopeParam()->setCallback(&onScopeParam, nullptr);
  }
  levelWord() = kResultWord;
  sceneScope() = true;
}

// Only the Params go; the level word and the scope are kept apart from them and stay readable.
void VxSelectionServer::exitDynamicLevels() {
  levelParam().reset();
  scopeParam().reset();
}

// Answers 0 for the result without walking the scene. The control word, and an intermediate level
// the scene does not reach, give the whole range: with range 3, intermediate level 2 gives 2 and
// the controls give 3.
int VxSelectionServer::getDynamicLevel() {
  const wxString& word = levelWord();
  if (word == kResultWord) return 0;
  const int range = currentRange();
  const int k = intermediateOf(word);
  return k >= 0 && k < range ? k : range;
}

Param* VxSelectionServer::getDynamicLevelParam() { return levelParam().get(); }

Param* VxSelectionServer::getDynamicLevelScopeParam() { return scopeParam().get(); }

bool VxSelectionServer::changeDynamicLevel(const wxString& word) {
  const int k = intermediateOf(word);
  // The offered range can lag behind the scene until the words are rebuilt, so an intermediate
  // level passes when it is below the larger of the two.
  if (word != kResultWord && word != kControlWord && (k < 0 || k >= std::max(currentRange(), offeredRange())))
    return false;
  if (Param* param = levelParam().get()) {
    // The word can be missing when the scene has grown deeper since the last rebuild. The
    // assignment in the argument also records the new offered range.
    if (param->findString(word, true) < 0) rebuildLevelWords(*param, offeredRange() = currentRange());
    if (param->findString(word, true) < 0) return false;
    param->setStringValue(word, nullptr);
  }
  // Set here as well, so that the level changes when there is no Param.
  levelWord() = word;
  return true;
}

bool VxSelectionServer::changeDynamicLevel(int level) {
  const int range = currentRange();
  // The range itself is a valid level, the controls. With range 0 only level 0 passes.
  if (level < 0 || level > range) return false;
  return changeDynamicLevel(dynamicLevelToString(level, range));
}

bool VxSelectionServer::changeDynamicLevelScope(const wxString& word) {
  if (word != kSelectionScopeWord && word != kSceneScopeWord) return false;
  if (Param* param = scopeParam().get()) param->setStringValue(word, nullptr);
  sceneScope() = word == kSceneScopeWord;
  return true;
}

bool VxSelectionServer::isDynamicLevelScopeScene() { return sceneScope(); }

wxString VxSelectionServer::dynamicLevelToString(int level, int range) {
  // Tested before the range, so that level 0 remains the result when the range is 0 too.
  if (level <= 0) return kResultWord;
  if (level >= range) return kControlWord;
  return wxString::Format("dynamic-intermediate-%d", level);
}

// Brings the offered words in line with the scene after its nesting has changed, and costs only
// the walk for the range when it has not.
int VxSelectionServer::updateNumDynamicLevels() {
  const int range = currentRange();
  if (range != offeredRange()) {
    offeredRange() = range;
    if (Param* param = levelParam().get()) {
      rebuildLevelWords(*param, range);
      // Read back because the rebuild may have put the controls in place of a vanished
      // intermediate level.
      levelWord() = param->getStringValue();
    } else if (intermediateOf(levelWord()) >= range) {
      // Without a Param the same fallback is applied to the bare word.
      levelWord() = kControlWord;
    }
  }
  return range;
}

// ---- VxSceneGraph ----

int VxSceneGraph::getDynamicLevel() const { return VxSelectionServer::getDynamicLevel(); }

// Walks the graph afresh on each call, so the range needs no notice of scene changes.
int VxSceneGraph::getDynamicLevelRange() const { return rangeUnder(m_root); }

void VxSceneGraph::startDynLevelAutoFromSelection() {
  // The word is saved rather than the number, so that the controls come back as the controls even
  // if the range changes in between. It is pushed even for an empty selection, which keeps each
  // start paired with one end; pairs can nest.
  m_savedDynamicLevels.push_back(levelWord());
  if (m_selection->getNumItems() > 0) VxSDK::goToDynamicLevelFromPath(m_selection->getSelectionItem(0)->getPath());
}

void VxSceneGraph::endDynLevelAutoFromSelection() {
  if (m_savedDynamicLevels.empty()) return;
  const wxString word = m_savedDynamicLevels.back();
  m_savedDynamicLevels.pop_back();
  // A saved intermediate level may have vanished since the start; the controls then take its
  // place, as in rebuildLevelWords.
  if (!VxSelectionServer::changeDynamicLevel(word)) VxSelectionServer::changeDynamicLevel(kControlWord);
}

VxShape* VxSceneGraph::collapseDynamicShape(VxDynamicShape* shape, bool notify) {
  if (!shape || shape->getSceneGraph() != this) return nullptr;
  VxShape* plain = VxSDK::getCollapsedShape(shape, true);
  if (!plain) return nullptr;
  // Holds plain while the nodes are exchanged. On success the pointer returned is to a node that
  // now stands in the scene.
  AutoRefUnref keep(plain, AutoRefUnref::e_delete);
  if (!replaceNode(shape, plain)) return nullptr;
  if (notify) selectionChanged();
  return plain;
}

// ---- VxSDK ----

VxShape* VxSDK::getCollapsedShape(VxShape* shape, bool withDomains) {
  // The result is built from a copy of the computed geometry, so it no longer follows the inputs.
  // Geometry that is neither a face set nor a polyline set gives null.
  if (!shape || !shape->isDynamic()) return nullptr;
  VxShape* plain = nullptr;
  if (const auto* faces = VxFaceSetGeom::cast(shape->getGeometry())) {
    VxFaceSetData copy;
    copy.copyData(faces->getFaceSetData());
    plain = VxNodeBuilder::createFaceSet(copy, false);
    if (withDomains) plain->getFaceDomainManager()->assignFrom(*shape->getFaceDomainManager(), nullptr);
  } else if (const auto* curves = VxPolylineSetGeom::cast(shape->getGeometry())) {
    VxPolylineSetData copy(curves->getPolylineSetData());
    plain = VxNodeBuilder::createPolylineSet(copy, false);
  }
  if (plain) plain->setName(shape->getName());
  return plain;
}

bool VxSDK::isDynamic(const VxNode* node) {
  const auto* shape = VxShape::cast(node);
  return shape && shape->isDynamic();
}

bool VxSDK::isUnderDynamicShape(const VxNodePath* object) {
  if (!object || !object->isValid()) return false;
  VxPath path;
  object->getPath(path);
  // The last link leads to the object itself and is left out: a dynamic shape is not under itself.
  for (int i = 0; i + 1 < path.getLength(); ++i)
    if (isDynamic(path.getLink(i)->getChild())) return true;
  return false;
}

bool VxSDK::goToDynamicLevelFromObject(const VxNodePath* object) {
  if (!object || !object->isValid()) return false;
  VxPath path;
  object->getPath(path);
  return goToDynamicLevelFromPath(path);
}

bool VxSDK::goToDynamicLevelFromPath(const VxPath& path) {
  if (!path.isValid()) return false;
  // Counts the dynamic shapes above the end of the path, not the end itself. A top dynamic shape
  // gives 0, the result, and an input below two of them gives 2.
  int level = 0;
  for (int i = 0; i + 1 < path.getLength(); ++i)
    if (isDynamic(path.getLink(i)->getChild())) ++level;
  return VxSelectionServer::changeDynamicLevel(level);
}

int VxSDK::getTopoLockLevel() {
  VxSceneGraph* graph = VxSceneGraph::getCurrentSceneGraph();
  if (!graph) return 0;
  const int range = graph->getDynamicLevelRange();
  // Starting from the range makes a scene without locks answer the controls' level. The walk
  // begins at the root's children, so a lock on the root is not looked at.
  int best = range;
  for (int i = 0; i < graph->getRoot()->getNumChildren(); ++i) best = lockLevelUnder(graph->getRoot()->getChild(i), 0, best);
  return best;
}
