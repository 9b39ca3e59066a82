#pragma once

#include <cstdint>
#include <memory>

// One node-level record of an undo step. restore exchanges the target's present state with the
// one kept, so the same record serves undo and redo.
class VxUndoRecord {
public:
  virtual ~VxUndoRecord() = default;
  virtual void restore() = 0;
};

// A record of a target's data as it was: it holds one reference on the target and gives the
// data back through the target's exchange (Restore), so that undo and redo swap the two states.
template <class Target, class Data, void (Target::*Restore)(Data&)>
class VxDataRecord : public VxUndoRecord {
public:
  VxDataRecord(Target* target, const Data& data) : m_target(target), m_data(data) { m_target->ref(); }
  ~VxDataRecord() override { m_target->unref(); }
  VxDataRecord(const VxDataRecord&) = delete;
  VxDataRecord& operator=(const VxDataRecord&) = delete;
  void restore() override { (m_target->*Restore)(m_data); }

private:
  Target* m_target;
  Data m_data;
};

// The application's undo history. A step holds the records taken at the first touch of each
// target while it is open; undo restores them in reverse order and moves the step to the redo
// list.
//
// - nextUndo closes the open step and opens an undoable one; a step stays open until the end of
//   the current top-level event (closeUndoStep) or the next nextUndo.
// - setUndoable(false) makes the open step private to the running tool: it is kept, but the
//   user's undo does not revert it while that tool runs. It covers that step only.
// - startUndo / endUndo(keep) bracket several steps; with keep they merge into one.
// - While a master tool runs (masterToolStarted .. masterToolEnded), undo reverts only steps
//   opened since it started; when it ends its steps merge into one undoable step.
class VxUndoManager {
public:
  enum RecordKind : int32_t {
    e_childLinks = 0,
    e_link = 1,
    e_selection = 2,
    e_geometry = 3,
    e_shapeData = 4
  };

  static void nextUndo();
  static bool isInUndoContext();
  // Closes the open step (the end of a top-level event); an empty step is dropped.
  static void closeUndoStep();
  static void setUndoable(bool undoable);
  // The open step (if any) is not private.
  static bool isUndoable();
  static void startUndo();
  static void endUndo(bool keep);

  // Reverts the last step (only one opened since the running master tool started, if one
  // runs); false when there is none.
  static bool undo();
  static bool redo();
  static bool canUndo();
  static bool canRedo();
  static void clearRedos();
  // Forgets the whole history and the running tools (releasing what the records hold).
  static void clearAll();
  static int getNumUndoSteps();
  static int getNumRedoSteps();

  // The user's undo of the last step: while a master tool runs, only a step opened after it
  // started and not private to it; false when nothing was reverted.
  static bool userUndo();

  // Recording: true once per target and kind in the open step (opening one when none is),
  // false while a record is being restored. The caller then adds its record.
  static bool wantsRecord(const void* target, RecordKind kind);
  static void addRecord(std::unique_ptr<VxUndoRecord> record);
  static bool isRestoring();

  // The base tool's hooks around each master tool.
  static void masterToolStarted(const void* tool);
  static void masterToolEnded(const void* tool);
  static bool hasRunningMasterTool();

  // While suspended (the calls nest) nothing is recorded: a document read builds its scene
  // aside, and that building is no step of the user's.
  static void suspendRecording();
  static void resumeRecording();
  // Called after each record joins a step and after each undo or redo that changed something:
  // the workspace marks the current document modified. Null: nobody.
  using ChangeHandler = void (*)();
  static void setChangeHandler(ChangeHandler handler);
};

// Suspends the undo recording for its scope.
class VxUndoSuspension {
public:
  VxUndoSuspension() { VxUndoManager::suspendRecording(); }
  ~VxUndoSuspension() { VxUndoManager::resumeRecording(); }
  VxUndoSuspension(const VxUndoSuspension&) = delete;
  VxUndoSuspension& operator=(const VxUndoSuspension&) = delete;
};
