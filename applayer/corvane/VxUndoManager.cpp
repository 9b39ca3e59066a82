/*
 * Keeps the undo history as two stacks of steps in one shared state. A recorder first asks
 * wantsRecord, which opens a step if needed, then hands its record to addRecord. Undo and redo
 * move whole steps between the stacks while the records swap states with their targets. Rising
 * serial numbers let brackets and running tools find the steps opened since they began and merge
 * them.
 */
#include "applayer/corvane/VxUndoManager.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace {

struct Step {
  std::vector<std::unique_ptr<VxUndoRecord>> records;
  std::set<std::pair<const void*, int>> touched;
  bool toolPrivate = false;
  int64_t serial = 0;
};

struct RunningTool {
  const void* tool;
  int64_t firstSerial;  // steps with this serial or later were opened while it ran
};

struct History {
  std::vector<std::unique_ptr<Step>> undos;
  std::vector<std::unique_ptr<Step>> redos;
  bool open = false;  // the last undo step is still open
  int64_t nextSerial = 1;
  bool restoring = false;
  std::vector<int64_t> brackets;  // first serial of each open startUndo bracket
  std::vector<RunningTool> tools;
  int32_t suspended = 0;
  VxUndoManager::ChangeHandler changed = nullptr;
};

History& history() {
  static History h;
  return h;
}

Step* openStep() {
  History& h = history();
  return h.open && !h.undos.empty() ? h.undos.back().get() : nullptr;
}

void openNewStep() {
  History& h = history();
  auto step = std::make_unique<Step>();
  step->serial = h.nextSerial++;
  h.undos.push_back(std::move(step));
  h.open = true;
}

// Merges the closed steps whose serial is at least first into one step (records in order).
void mergeSince(int64_t first, bool clearPrivate) {
  History& h = history();
  // With first 4 and steps 2, 4 and 5, the records of step 5 go behind those of step 4, and step 2
  // stays apart.
  auto begin = std::find_if(h.undos.begin(), h.undos.end(),
                            [first](const std::unique_ptr<Step>& s) { return s->serial >= first; });
  if (begin == h.undos.end()) return;
  Step& target = **begin;
  for (auto it = begin + 1; it != h.undos.end(); ++it) {
    for (auto& record : (*it)->records) target.records.push_back(std::move(record));
    // One part open to the user's undo makes the whole merged step open to it.
    target.toolPrivate = target.toolPrivate && (*it)->toolPrivate;
  }
  if (clearPrivate) target.toolPrivate = false;
  h.undos.erase(begin + 1, h.undos.end());
}

void revert(Step& step) {
  History& h = history();
  // While this is set, wantsRecord refuses, so changes made by the restores are not recorded as
  // new edits.
  h.restoring = true;
  // Newest first matters once a merged step holds two records of one target: if it went 1, 2, 3,
  // the records keep 1 and 2, and reverting gives 2, then 1. The swaps leave them holding 2 and 3,
  // so reapply, going forward, returns to 3.
  for (auto it = step.records.rbegin(); it != step.records.rend(); ++it) (*it)->restore();
  h.restoring = false;
}

void reapply(Step& step) {
  History& h = history();
  h.restoring = true;
  for (auto& record : step.records) record->restore();
  h.restoring = false;
}

// Reverts the last step when allowed; false otherwise.
bool undoLast(bool userRules) {
  VxUndoManager::closeUndoStep();
  History& h = history();
  if (h.undos.empty()) return false;
  Step& last = *h.undos.back();
  if (!h.tools.empty()) {
    // Only the innermost tool counts: if it started at serial 7, step 6 is refused and stays in
    // the history.
    if (last.serial < h.tools.back().firstSerial) return false;
    if (userRules && last.toolPrivate) return false;
  }
  revert(last);
  const bool changed = !last.records.empty();
  h.redos.push_back(std::move(h.undos.back()));
  h.undos.pop_back();
  if (changed && h.changed) h.changed();
  return true;
}

}  // namespace

void VxUndoManager::nextUndo() {
  closeUndoStep();
  openNewStep();
}

bool VxUndoManager::isInUndoContext() { return openStep() != nullptr; }

void VxUndoManager::closeUndoStep() {
  History& h = history();
  if (!h.open) return;
  h.open = false;
  if (!h.undos.empty() && h.undos.back()->records.empty()) h.undos.pop_back();
}

void VxUndoManager::setUndoable(bool undoable) {
  Step* step = openStep();
  if (!step) {
    // Steps are undoable by default, so only the private mark needs a step opened to carry it.
    if (undoable) return;
    openNewStep();
    step = openStep();
  }
  step->toolPrivate = !undoable;
}

bool VxUndoManager::isUndoable() {
  Step* step = openStep();
  return !step || !step->toolPrivate;
}

void VxUndoManager::startUndo() {
  History& h = history();
  closeUndoStep();
  // The next serial marks the bracket's start: a step opened from here on gets that number or a
  // higher one.
  h.brackets.push_back(h.nextSerial);
}

void VxUndoManager::endUndo(bool keep) {
  History& h = history();
  if (h.brackets.empty()) return;
  const int64_t first = h.brackets.back();
  h.brackets.pop_back();
  closeUndoStep();
  if (keep) mergeSince(first, false);
}

bool VxUndoManager::undo() { return undoLast(false); }

bool VxUndoManager::userUndo() { return undoLast(true); }

bool VxUndoManager::redo() {
  closeUndoStep();
  History& h = history();
  if (h.redos.empty()) return false;
  reapply(*h.redos.back());
  const bool changed = !h.redos.back()->records.empty();
  h.undos.push_back(std::move(h.redos.back()));
  h.redos.pop_back();
  if (changed && h.changed) h.changed();
  return true;
}

bool VxUndoManager::canUndo() {
  const History& h = history();
  // The open step may still be empty, so a non-empty list alone proves nothing.
  for (const auto& step : h.undos)
    if (!step->records.empty()) return true;
  return false;
}

bool VxUndoManager::canRedo() { return !history().redos.empty(); }

void VxUndoManager::clearRedos() { history().redos.clear(); }

void VxUndoManager::clearAll() {
  History& h = history();
  // Records may release nodes whose destruction touches nothing here, but move them out first.
  std::vector<std::unique_ptr<Step>> undos;
  std::vector<std::unique_ptr<Step>> redos;
  undos.swap(h.undos);
  redos.swap(h.redos);
  // The change handler, the suspension count and the serial counter outlive the clearing.
  h.open = false;
  h.brackets.clear();
  h.tools.clear();
}

int VxUndoManager::getNumUndoSteps() {
  const History& h = history();
  return static_cast<int>(std::count_if(h.undos.begin(), h.undos.end(),
                                        [](const std::unique_ptr<Step>& s) { return !s->records.empty(); }));
}

int VxUndoManager::getNumRedoSteps() { return static_cast<int>(history().redos.size()); }

bool VxUndoManager::wantsRecord(const void* target, RecordKind kind) {
  History& h = history();
  if (h.restoring || h.suspended > 0 || !target) return false;
  Step* step = openStep();
  if (!step) {
    openNewStep();
    step = openStep();
  }
  // The insertion reports false for a pair already present; the same target under another kind
  // still gets its own record.
  return step->touched.insert({target, kind}).second;
}

void VxUndoManager::addRecord(std::unique_ptr<VxUndoRecord> record) {
  Step* step = openStep();
  if (!record || !step) return;
  History& h = history();
  // After a new change the undone steps no longer follow from the present state, so they go.
  h.redos.clear();
  step->records.push_back(std::move(record));
  if (h.changed) h.changed();
}

void VxUndoManager::suspendRecording() { ++history().suspended; }

void VxUndoManager::resumeRecording() {
  if (history().suspended > 0) --history().suspended;
}

void VxUndoManager::setChangeHandler(ChangeHandler handler) { history().changed = handler; }

bool VxUndoManager::isRestoring() { return history().restoring; }

void VxUndoManager::masterToolStarted(const void* tool) {
  History& h = history();
  closeUndoStep();
  h.tools.push_back({tool, h.nextSerial});
}

void VxUndoManager::masterToolEnded(const void* tool) {
  History& h = history();
  auto it = std::find_if(h.tools.rbegin(), h.tools.rend(), [tool](const RunningTool& t) { return t.tool == tool; });
  if (it == h.tools.rend()) return;
  const int64_t first = it->firstSerial;
  // The base of the next reverse iterator points at the found tool itself. Ending B among A, B, C
  // thus removes B and C and leaves A.
  h.tools.erase(std::next(it).base(), h.tools.end());
  closeUndoStep();
  // The tool's work becomes one step of the user's history, undoable again.
  mergeSince(first, true);
}

bool VxUndoManager::hasRunningMasterTool() { return !history().tools.empty(); }
