/*
 * Keeps a stack of tools and a stack of their feedbacks, and routes key and mouse input to them. A
 * push appends the tool and then calls the start hooks; validate, abort and exit first ask the
 * current master tool, then use reset to pop down to and including it, and each pop takes the
 * tool's feedbacks along. Input walks the feedbacks from the top, and key and button events go on
 * to the tools when no feedback handled them. Two static flags, cleared by each input callback and
 * set by stack changes, stop a walk whose snapshot is out of date. init has to run first, because
 * the bottom entry of each stack is reserved for the base tool or base feed.
 */
#include "framework/views/ToolManager.h"

#include "framework/foundation/CommandManager.h"
#include "framework/foundation/Framework.h"
#include "framework/foundation/MessageFunctions.h"
#include "framework/foundation/SignalManager.h"
#include "framework/services/FLocalizationServer.h"
#include "framework/services/FModifierServer.h"
#include "framework/services/FViewServer.h"
#include "framework/services/FWorkspaceServer.h"
#include "framework/views/FToolManager.h"
#include "framework/views/FView.h"
#include "framework/views/Feedback.h"
#include "framework/views/RedrawHold.h"
#include "framework/views/ToolDatabase.h"
#include "kernel/KMessageServer.h"

#include <wx/event.h>

#include <exception>

// Set by appendTool and popTool and cleared at the start of each input callback. Being static, it
// is shared by the managers, so toolPass also stops after a change made on another manager's
// stack.
bool ToolManager::m_toolStackModified = false;
// The same signal for the feed stack, read by feedPass after each delivery.
bool ToolManager::m_feedStackModified = false;
// Holds back motion and button events only; the keyboard callbacks do not look at it.
bool ToolManager::m_mouseCBLocked = false;

namespace {

// Logs the exception's own details, then reports the localized text found under key. The text is
// passed as an argument and not as the format, so a percent sign in a translation is printed as it
// stands.
void reportException(const std::exception& e, const char* key) {
  KMessageServer::displayLogException(e);
  printBug(L"%ls", FLocalizationServer::getText(key).wc_str());
}

void localizedError(const char* key) {
  printError(L"%ls", FLocalizationServer::getText(key).wc_str());
}

// Snapshot of a stack, current entry first: base, A, B comes out as B, A, base. Callers walk the
// array and not the list, so hooks may push or pop during a walk. The snapshot takes no
// references, so an entry may be gone by the time the walk reaches it; walks that run hooks have
// to check for that.
template <class T>
QsArray<T*> topDown(QsPtrDList stack) {
  QsArray<T*> items;
  for (bool more = stack.goToEnd(); more; more = stack.goToPrev())
    items.push_back(static_cast<T*>(stack.getCurrentData()));
  return items;
}

}  // namespace

ToolManager* ToolManager::getCurrent() {
  return FWorkspaceServer::getCurrentToolManager();
}

// The cast is not checked at run time and needs the full definition of FToolManager.
FToolManager* ToolManager::asInstalled(ToolManager* manager) {
  return static_cast<FToolManager*>(manager);
}

// Points at the live record inside the manager, not at a copy: its contents change as operations
// begin and end, and the pointer is good only while the manager lives.
ToolStackOpInfo* ToolManager::getCurrentToolStackOpInfo() {
  ToolManager* manager = getCurrent();
  return manager ? &manager->m_opInfo : nullptr;
}

ToolManager::~ToolManager() {
  try {
    // Every master level, not only the top one: a tool left on the stack would never end.
    while (getCurrentMasterTool() && getCurrentMasterTool() != getBaseTool()) {
      const int before = getNumberOfTools();
      // Stops when a round ended nothing, so a tool that refuses cannot hang the destructor.
      if (!reset(false) || getNumberOfTools() >= before) break;
    }
  } catch (const std::exception& e) {
    reportException(e, "exception-abort-tool");
  }
  // What refused to end loses the stack's reference all the same: nothing else holds it.
  while (getNumberOfTools() > 1) {
    Tool* tool = getCurrentTool();
    m_toolStack.removeLastData();
    if (tool) tool->unref();
  }
  // Only references are given back here; closeFeed is not called for feedbacks still left at this
  // point.
  while (getNumberOfFeeds() > 1) {
    Feedback* feed = getCurrentFeed();
    m_feedStack.removeLastData();
    if (feed) feed->unref();
  }
  // The base entries were appended without a reference of ours, so they return to the database
  // instead of being unreferenced. This has to happen before removeAll, since they are looked up
  // at the bottom of the stacks.
  if (m_database) {
    m_database->deleteBaseTool(getBaseTool());
    m_database->deleteBaseFeed(getBaseFeed());
  }
  m_toolStack.removeAll();
  m_feedStack.removeAll();
  m_accEvents.clear();
}

// Creates the two base entries, links them to each other and only then starts the base tool, so
// startTool already finds its feed. On failure it returns false with a null entry possibly left at
// the bottom of either stack.
bool ToolManager::init(ToolDatabase* database) {
  m_database = database;
  BaseTool* baseTool = database ? database->createBaseTool() : nullptr;
  // Converted to Tool* before it is stored, because the entries are read back by a static cast to
  // Tool*. It is appended even when null, which keeps index 0 reserved for the base tool.
  m_toolStack.append(static_cast<Tool*>(baseTool));
  BaseFeed* baseFeed = database ? database->createBaseFeed() : nullptr;
  m_feedStack.append(static_cast<Feedback*>(baseFeed));
  if (!baseTool || !baseFeed) {
    printBug(L"can't create new base tool");
    return false;
  }
  baseFeed->setOwner(baseTool);
  baseTool->setBaseFeed(baseFeed);
  baseTool->startTool();
  return true;
}

// Gives null when the bottom entry is null or is not a BaseTool.
BaseTool* ToolManager::getBaseTool() {
  return dynamic_cast<BaseTool*>(static_cast<Tool*>(m_toolStack.getFirstData()));
}

BaseFeed* ToolManager::getBaseFeed() {
  return dynamic_cast<BaseFeed*>(static_cast<Feedback*>(m_feedStack.getFirstData()));
}

Tool* ToolManager::getCurrentMasterTool() {
  for (Tool* tool : topDown<Tool>(m_toolStack))
    if (tool && tool->isMaster()) return tool;
  return nullptr;
}

Tool* ToolManager::findTool(const wxString& id) {
  for (Tool* tool : topDown<Tool>(m_toolStack))
    if (tool && tool->getId().IsSameAs(id, false)) return tool;
  return nullptr;
}

// True for the tools from the top down to and including the first master. With base, A (master),
// s, B (master), t on the stack, t and B are active while s, A and base are not. Pointers are
// compared before anything is read from them, and a null tool is inactive, so a feedback without
// an owner is too.
bool ToolManager::isActive(Tool* tool) {
  if (!tool) return false;
  for (Tool* each : topDown<Tool>(m_toolStack)) {
    if (each == tool) return true;
    if (each && each->isMaster()) return false;
  }
  return false;
}

bool ToolManager::isInSelectionTool() const {
  // The cast only gets round getCurrentMasterTool not being const; that method reads a snapshot
  // and changes nothing.
  Tool* master = const_cast<ToolManager*>(this)->getCurrentMasterTool();
  return master && master->isSelectionTool();
}

// The nearest master below tool on this manager's stack.
static Tool* masterBelow(const QsPtrDList& stack, Tool* tool) {
  // With base, A (master), s, B (master) on the stack, B and s both give A, and A gives base if
  // base is a master. A tool that is not on the stack, or has no master under it, gives null.
  bool seen = false;
  for (Tool* each : topDown<Tool>(stack)) {
    if (seen && each && each->isMaster()) return each;
    if (each == tool) seen = true;
  }
  return nullptr;
}

// The reference taken here is the one popTool or the destructor releases. The signal goes out
// before the start hooks run, so its receivers see the tool on the stack but not yet started.
void ToolManager::appendTool(Tool* tool) {
  tool->ref();
  m_toolStack.append(tool);
  m_toolStackModified = true;
  SignalManager::signalToolPushed(tool);
}

// Tells the master now on top that the operation is over, but only at nesting level 1. If the
// command run by validateTool pushes a master tool, that push is at level 2 and stays silent;
// validateTool then reports once at level 1, to the newly pushed master.
void ToolManager::finishIfOutermost() {
  if (m_nesting != 1) return;
  if (Tool* master = getCurrentMasterTool()) master->toolStackOpFinished();
}

// Starts tool under the current master without making it a master itself. False means there was
// nothing to start or nowhere to start it; true is also returned when canStartInTool refuses or a
// hook throws, so it does not prove that the tool is running.
bool ToolManager::pushSubTool(Tool* tool) {
  // Declared outside the try block so that it also lives through the error report in the handler.
  RedrawHold hold;
  try {
    if (!tool) return false;
    tool->clearButtonMemory();
    Tool* master = getCurrentMasterTool();
    if (!getCurrentTool() || !master || !Framework::getSignalManager()) return false;
    tool->setCallMode(m_callMode);
    m_callMode.clear();
    // Puts the record back on every way out. The kind is filled in only when none is set, so a
    // push made by a hook during a validation still shows e_tsopValidate to the hooks.
    TSOPCleaner cleaner(m_opInfo, true);
    if (m_opInfo.kind == e_tsopNone) {
      m_opInfo.kind = e_tsopPushSub;
      m_opInfo.tool = nullptr;
      m_opInfo.id.clear();
    }
    if (!tool->canStartInTool(master)) return true;
    // Must be cleared before the tool is on the stack: a master there would end the active
    // segment, and the real master below would stop receiving input.
    tool->setMaster(false);
    appendTool(tool);
    tool->startInTool(master);
    return true;
  } catch (const std::exception& e) {
    reportException(e, "exception-start-in-tool");
    return true;
  }
}

// Starts tool above the current master, which stays on the stack but becomes inactive if the new
// tool is a master. As with pushSubTool, true also covers a refusal by canStartInTool and an
// exception from a hook.
bool ToolManager::pushMasterTool(Tool* tool) {
  RedrawHold hold;
  try {
    if (!tool) {
      m_callMode.clear();
      return false;
    }
    // The call mode is used up before the checks that can refuse the tool, so a refused push does
    // not leave it behind for the next one.
    tool->setCallMode(m_callMode);
    m_callMode.clear();
    // A UV view takes only the tools made for it; every other view only 3-D tools.
    const FView* selected = FViewServer::getSelectedView();
    // The whole condition before the question mark is false when no view is selected, so accept3D
    // decides in that case.
    if (selected && selected->isUV() ? !tool->acceptUV() : !tool->accept3D()) return false;
    IncrDecrCounterObject counted(m_nesting);
    tool->clearButtonMemory();
    Tool* master = getCurrentMasterTool();
    if (!getCurrentTool() || !master || !Framework::getSignalManager()) return false;
    TSOPCleaner cleaner(m_opInfo, true);
    if (m_opInfo.kind == e_tsopNone) {
      m_opInfo.kind = e_tsopPushMaster;
      m_opInfo.tool = nullptr;
      m_opInfo.id.clear();
    }
    if (!tool->canStartInTool(master)) return true;
    // Recorded before the hooks run, so they can already read the new id.
    if (tool->isMaster()) m_lastMasterToolId = tool->getId();
    appendTool(tool);
    // The master below hears of the new tool before the tool itself starts.
    master->startMasterTool(tool);
    tool->startInTool(master);
    finishIfOutermost();
    return true;
  } catch (const std::exception& e) {
    reportException(e, "exception-start-in-tool");
    return true;
  }
}

// Ends the current master through exitTool and starts tool in its place: base, A becomes base, B.
// The base tool is not exited; the new tool is then placed on top of it.
bool ToolManager::replaceMasterTool(Tool* tool, bool validate) {
  RedrawHold hold;
  try {
    if (!tool) return false;
    tool->clearButtonMemory();
    Tool* oldMaster = getCurrentMasterTool();
    if (!getCurrentTool() || !oldMaster || !Framework::getSignalManager()) return false;
    tool->setCallMode(m_callMode);
    m_callMode.clear();
    const bool signalled = tool->isMaster();
    if (signalled) SignalManager::signalBeforeReplaceTool(oldMaster, tool);
    TSOPCleaner cleaner(m_opInfo, true);
    // Unlike a push, a replacement overwrites the record even inside another operation; the
    // cleaner restores the outer one afterwards. exitTool finds the kind already set and leaves
    // it, so the ending hooks see a replacement and not a plain exit.
    m_opInfo.kind = validate ? e_tsopReplaceValidate : e_tsopReplaceAbort;
    m_opInfo.tool = oldMaster;
    m_opInfo.id = oldMaster->getId();
    m_opInfo.exitResult = -1;
    // The new tool is asked about the master it will end up under, not the one about to leave.
    // When the old master is the bottom entry this argument is null.
    if (!tool->canStartInTool(masterBelow(m_toolStack, oldMaster))) return false;
    // The new tool is not on the stack yet: it must outlive what the exit's hooks do.
    AutoRefUnref keep(tool, AutoRefUnref::e_noDelete);
    tool->toolMgrCB(e_replacingMaster, nullptr);
    if (oldMaster != getBaseTool()) {
      bool result = false;
      exitTool(validate, result);
      // The value -1 means no outcome has been noted yet. If onExit answers false, 0 is stored
      // here for the new tool's start hooks to read; a value already set by a hook is kept.
      if ((m_opInfo.kind == e_tsopReplaceValidate || m_opInfo.kind == e_tsopReplaceAbort) &&
          m_opInfo.exitResult == -1)
        m_opInfo.exitResult = result ? 1 : 0;
    }
    if (tool->isMaster()) m_lastMasterToolId = tool->getId();
    // Looked up again because the exit has changed the stack.
    Tool* newPrevious = getCurrentMasterTool();
    appendTool(tool);
    if (newPrevious) newPrevious->startMasterTool(tool);
    tool->startInTool(newPrevious);
    if (signalled) SignalManager::signalAfterReplaceTool(newPrevious, tool);
    finishIfOutermost();
    return true;
  } catch (const std::exception& e) {
    reportException(e, "exception-start-in-tool");
    return true;
  }
}

// Lets the current master decide how tool is started. A tool with the master's own id is turned
// down with false, whereas e_tsopNone returns true although nothing is started.
bool ToolManager::pushOrReplaceMasterTool(Tool* tool) {
  Tool* master = getCurrentMasterTool();
  if (!tool || !master) return false;
  if (tool->getId() == master->getId()) return false;
  const ToolStackOpType how = master->howToCallTool(tool);
  // A replacement would leave tool running under the next master down, so that one is asked too,
  // and its e_tsopNone cancels the call before the current master is ended.
  if (how == e_tsopReplaceValidate || how == e_tsopReplaceAbort) {
    Tool* below = masterBelow(m_toolStack, master);
    if (below && below->howToCallTool(tool) == e_tsopNone) return true;
  }
  switch (how) {
    case e_tsopNone:
      return true;
    case e_tsopPushMaster:
      return pushMasterTool(tool);
    case e_tsopReplaceValidate:
      return replaceMasterTool(tool, true);
    case e_tsopReplaceAbort:
      return replaceMasterTool(tool, false);
    default:
      return false;
  }
}

// Ends the top tool. It needs a master below, so the bottom entry cannot be popped. Both sides are
// asked before anything changes, and a refusal leaves the stack as it was.
bool ToolManager::popTool(bool validate) {
  RedrawHold hold;
  try {
    Tool* tool = getCurrentTool();
    Tool* below = tool ? masterBelow(m_toolStack, tool) : nullptr;
    if (!Framework::getSignalManager() || !below || !below->canEndSubTool(tool) ||
        !tool->canEndInTool(below)) {
      printToolStack();
      printBug(L"%ls", FLocalizationServer::getText("toolmgr-tool-no-pop").wc_str());
      return false;
    }
    // Taken off before the ending hooks run, so they see the stack without the tool, while release
    // keeps its reference until the inner block closes.
    m_toolStack.removeLastData();
    m_toolStackModified = true;
    {
      // The stack's reference, released however the hooks end.
      AutoUnref release(tool, AutoUnref::e_delete);
      tool->endInTool(below, validate);
      if (tool->isMaster())
        below->endMasterTool(tool);
      else
        below->endSubTool(tool);
      // The feedbacks are found by comparing their owner with tool, so this comes while the tool
      // is still held.
      removeToolFeeds(tool);
      SignalManager::signalBeforeDeleteTool(tool, validate);
      if (tool->isMaster())
        SignalManager::signalMasterToolPop();
      else
        SignalManager::signalSubToolPop();
      // The record may point at the tool whose reference is about to be released; clearing it
      // avoids a dangling pointer. The id stays readable.
      m_opInfo.tool = nullptr;
    }
    SignalManager::signalAfterDeleteTool();
    return true;
  } catch (const std::exception& e) {
    reportException(e, "exception-pop-tool");
    return true;
  }
}

// Pops directly, without asking onAbort. The number of attempts is fixed beforehand, three tools
// giving two, so a refusing tool cannot make this loop forever.
void ToolManager::popAllTools() {
  const int count = getNumberOfTools() - 1;
  for (int i = 0; i < count; ++i) popTool(false);
}

// With only the base tool as master there is nothing to pop: validating removes its temporary
// subtool and succeeds, aborting answers false.
bool ToolManager::reset(bool validate) {
  Tool* master = getCurrentMasterTool();
  if (!master) return false;
  if (master == getBaseTool()) {
    if (!validate) return false;
    getBaseTool()->removeTemporarySubtool();
    return true;
  }
  // The master below is told before the first pop, while the ending tools are still on the stack.
  if (Tool* below = masterBelow(m_toolStack, master)) below->toolMgrCB(e_masterChildEnding);
  // The position of the master: popping is done once the stack is no higher than that. A pop
  // that ends nothing (refused, or undone by a hook) ends the reset with false.
  const int masterIndex = topDown<Tool>(m_toolStack).size() - 1 -
                          topDown<Tool>(m_toolStack).find(master, 0);
  while (getNumberOfTools() > masterIndex) {
    const int before = getNumberOfTools();
    if (!popTool(validate) || getNumberOfTools() >= before) return false;
  }
  Framework::redrawViews(true);
  return true;
}

// Asks the master first, then ends it, and runs command only if both succeeded. The command runs
// while the record and nesting level of the validation still stand, so tools it starts count as
// part of this operation.
bool ToolManager::validateTool(const wxString& command) {
  IncrDecrCounterObject counted(m_nesting);
  try {
    TSOPCleaner cleaner(m_opInfo, true);
    if (m_opInfo.kind == e_tsopNone) {
      m_opInfo.kind = e_tsopValidate;
      m_opInfo.tool = nullptr;
      m_opInfo.id.clear();
    }
    Tool* master = getCurrentMasterTool();
    if (!master || !master->onValidate() || !reset(true)) return false;
    if (!command.empty()) CommandManager::eval(command, false);
    finishIfOutermost();
    return true;
  } catch (const std::exception& e) {
    reportException(e, "exception-validate-tool");
    return false;
  }
}

// Mirrors validateTool, with one difference: with the base tool as master reset(false) answers
// false, so the command is not run.
bool ToolManager::abortTool(const wxString& command) {
  IncrDecrCounterObject counted(m_nesting);
  try {
    TSOPCleaner cleaner(m_opInfo, true);
    if (m_opInfo.kind == e_tsopNone) {
      m_opInfo.kind = e_tsopAbort;
      m_opInfo.tool = nullptr;
      m_opInfo.id.clear();
    }
    Tool* master = getCurrentMasterTool();
    if (!master || !master->onAbort() || !reset(false)) return false;
    if (!command.empty()) CommandManager::eval(command, false);
    finishIfOutermost();
    return true;
  } catch (const std::exception& e) {
    reportException(e, "exception-abort-tool");
    return false;
  }
}

// validate is only the request; onExit writes its answer to result, and that answer decides
// whether the tools end validated or aborted. The caller reads it back from result.
bool ToolManager::exitTool(bool validate, bool& result) {
  IncrDecrCounterObject counted(m_nesting);
  try {
    Tool* master = getCurrentMasterTool();
    if (!master) return false;
    TSOPCleaner cleaner(m_opInfo, true);
    if (m_opInfo.kind == e_tsopNone) {
      m_opInfo.kind = validate ? e_tsopExitValidate : e_tsopExitAbort;
      m_opInfo.tool = nullptr;
      m_opInfo.id.clear();
    }
    master->onExit(validate, result);
    if (!reset(result)) return false;
    finishIfOutermost();
    return true;
  } catch (const std::exception& e) {
    reportException(e, "exception-abort-tool");
    return false;
  }
}

void ToolManager::validateAllToolStack() {
  while (getCurrentTool() && getCurrentTool() != getBaseTool()) {
    const int before = getNumberOfTools();
    // A tool that cannot be validated is aborted instead, so one invalid tool does not keep those
    // below it running.
    if (!validateTool("")) abortTool("");
    if (getNumberOfTools() >= before) return;  // nothing ended: a tool refuses
  }
}

void ToolManager::abortAllToolStack() {
  while (getCurrentTool() && getCurrentTool() != getBaseTool()) {
    const int before = getNumberOfTools();
    abortTool("");
    if (getNumberOfTools() >= before) return;
  }
}

// If openFeed throws, the feedback stays on the stack with its reference and true is returned.
bool ToolManager::pushFeed(Feedback* feedback) {
  if (!feedback) return false;
  try {
    feedback->ref();
    m_feedStack.append(static_cast<Feedback*>(feedback));
    m_feedStackModified = true;
    feedback->openFeed();
    return true;
  } catch (const std::exception& e) {
    reportException(e, "exception-push-feed");
    return true;
  }
}

bool ToolManager::popFeed() {
  Feedback* feedback = getCurrentFeed();
  if (m_feedStack.size() == 0) {
    localizedError("toolmgr-invalid-feedstack");
    return false;
  }
  try {
    // Off the stack before closeFeed runs, so the hook sees the stack without it; release holds
    // the reference until the hook is done.
    m_feedStack.removeLastData();
    m_feedStackModified = true;
    AutoUnref release(feedback, AutoUnref::e_delete);
    if (feedback) feedback->closeFeed();
    return true;
  } catch (const std::exception& e) {
    reportException(e, "exception-pop-feed");
    return true;
  }
}

bool ToolManager::removeFeed(Feedback* feedback) {
  // A feedback that is not on the stack holds no reference of ours to give back.
  if (!feedback || feedback == getBaseFeed() || !m_feedStack.goToData(feedback)) {
    localizedError("toolmgr-feed-no-close");
    return false;
  }
  try {
    m_feedStack.removeData(static_cast<const void*>(feedback));
    m_feedStackModified = true;
    AutoUnref release(feedback, AutoUnref::e_delete);
    feedback->closeFeed();
    return true;
  } catch (const std::exception& e) {
    reportException(e, "exception-remove-feed");
    return false;
  }
}

// Removes the feedbacks owned by tool wherever they lie above the base feed. Having nothing to do,
// for the base tool or with only the base feed left, counts as success.
bool ToolManager::removeToolFeeds(Tool* tool) {
  Feedback* current = getCurrentFeed();
  if (tool && tool == getBaseTool()) return true;
  if (current && current == getBaseFeed()) return true;
  if (!tool || !current) {
    localizedError("toolmgr-feed-no-close");
    return false;
  }
  BaseFeed* base = getBaseFeed();
  for (Feedback* feed : topDown<Feedback>(m_feedStack)) {
    if (feed == base) break;
    // A closing hook may have taken further feedbacks off meanwhile.
    if (!m_feedStack.goToData(feed) || feed->getOwner() != tool) continue;
    if (!removeFeed(feed)) {
      localizedError("toolmgr-feed-no-close");
      return false;
    }
  }
  return true;
}

void ToolManager::drawFeed(FView* view) {
  try {
    const QsArray<Feedback*> feeds = topDown<Feedback>(m_feedStack);
    // Two walks over one snapshot, so transparent shapes blend over opaque ones already drawn.
    for (bool transparent : {false, true}) {
      for (Feedback* feed : feeds) {
        // Ends the walk, not just this entry: feedbacks below the first one with an inactive owner
        // are not drawn.
        if (!feed || !isActive(feed->getOwner())) break;
        if (feed->isVisible() && feed->isTransparent() == transparent) feed->draw(view);
      }
    }
  } catch (const std::exception& e) {
    reportException(e, "exception-draw-feed");
  }
}

// Offers an event to the feedbacks of the active tools from the top down and tells whether one of
// them handled it. A hidden feedback is not offered the event.
template <class Deliver>
bool ToolManager::feedPass(Deliver deliver) {
  bool handled = false;
  for (Feedback* feed : topDown<Feedback>(m_feedStack)) {
    if (!feed || !isActive(feed->getOwner())) break;
    // Held while it runs: its own handler may take it off the stack.
    AutoRefUnref keep(feed, AutoRefUnref::e_delete);
    // Read before delivery, so a feedback that hides itself in its handler still has its grab
    // respected.
    const bool visible = feed->isVisible();
    if (visible && deliver(feed)) handled = true;
    // Being handled does not end the walk, so several feedbacks may see one event. A grabbing
    // feedback ends it, and so does a changed stack, since the rest of the snapshot may no longer
    // exist.
    if (m_feedStackModified || (visible && feed->isGrabbing())) break;
  }
  return handled;
}

// Offers an event to the active tools from the top until one handles it. The flag is tested before
// each tool, so if a handler pushes or pops, the tools below get nothing.
template <class Deliver>
void ToolManager::toolPass(Deliver deliver) {
  for (Tool* tool : topDown<Tool>(m_toolStack)) {
    if (m_toolStackModified || !isActive(tool)) break;
    AutoRefUnref keep(tool, AutoRefUnref::e_delete);
    const bool handled = deliver(tool);
    // Waiting accessories are delivered after the input callback whether or not it handled the
    // event; the extra reference keeps the tool alive for this.
    releaseAccEvent(tool);
    if (handled) break;
  }
}

void ToolManager::keyboardCB(wxKeyEvent& event) {
  RedrawHold hold;
  try {
    // Cleared before the Return and Escape handling below: if that ends a tool, the flag is set
    // again and toolPass does not hand the same key to the tools that remain.
    m_toolStackModified = false;
    m_feedStackModified = false;
    if (!FModifierServer::isCameraModifier(event)) {
      // 13 is Return and 27 is Escape. The event still goes on to the passes below afterwards.
      if (event.GetKeyCode() == 13)
        validateTool("");
      else if (event.GetKeyCode() == 27)
        abortTool("");
    }
    if (!feedPass([&](Feedback* feed) { return feed->keyboardCB(event); }))
      toolPass([&](Tool* tool) { return tool->keyboardCB(event); });
  } catch (const std::exception& e) {
    reportException(e, "exception-keyboard");
  }
}

void ToolManager::keyboardUpCB(wxKeyEvent& event) {
  RedrawHold hold;
  try {
    m_toolStackModified = false;
    m_feedStackModified = false;
    if (!feedPass([&](Feedback* feed) { return feed->keyboardUpCB(event); }))
      toolPass([&](Tool* tool) { return tool->keyboardUpCB(event); });
  } catch (const std::exception& e) {
    reportException(e, "exception-keyboard");
  }
}

void ToolManager::motionCB(wxMouseEvent& event) {
  RedrawHold hold;
  try {
    m_toolStackModified = false;
    m_feedStackModified = false;
    // Motion is offered to feedbacks only; tools are not called.
    if (!m_mouseCBLocked) feedPass([&](Feedback* feed) { return feed->motionCB(event); });
  } catch (const std::exception& e) {
    reportException(e, "exception-mouse-motion");
  }
}

void ToolManager::buttonCB(wxMouseEvent& event) {
  if (m_mouseCBLocked) return;
  RedrawHold hold;
  try {
    m_toolStackModified = false;
    m_feedStackModified = false;
    if (!feedPass([&](Feedback* feed) { return feed->onMouseButton(event); }))
      toolPass([&](Tool* tool) { return tool->onMouseButton(event); });
  } catch (const std::exception& e) {
    reportException(e, "exception-mouse-button");
  }
}

void ToolManager::releaseAccEvent(Tool* tool) {
  for (int i = 0; i < m_accEvents.size();) {
    if (m_accEvents[i].tool != tool) {
      ++i;
      continue;
    }
    // The name is copied and the entry erased before the call, since accessoryCB may itself queue
    // events. The index stays put because the next entry moves into the gap: for T, U, T releasing
    // T leaves just U.
    const wxString name = m_accEvents[i].accessoryName;
    m_accEvents.erase(i);
    tool->accessoryCB(name);
  }
}

// Logs from the bottom up, so index 0 is the base tool; popTool calls it when a pop is refused.
void ToolManager::printToolStack() {
  printLog(L"******** TOOL STACK *********");
  const int count = getNumberOfTools();
  for (int i = 0; i < count; ++i) {
    Tool* tool = toolAt(i);
    if (!tool) {
      printLog(L"****** Tool %d = NULL", i);
      continue;
    }
    printLog(L"****** Tool %d = %ls", i, tool->getId().wc_str());
    printLog(L"  isActive= %d", isActive(tool) ? 1 : 0);
    printLog(L"  isMaster = %d", tool->isMaster() ? 1 : 0);
    printLog(L"  CurrentStep  = %d", tool->getCurrentStep());
    printLog(L"  NumListenedParams = %d", tool->getNumberOfListenedParams());
  }
}

void ToolManager::printFeedStack() {
  printLog(L"******** FEED STACK *********");
  const int count = getNumberOfFeeds();
  for (int i = 0; i < count; ++i) {
    Feedback* feed = feedAt(i);
    if (!feed) {
      printLog(L"****** Feed %d = NULL", i);
      continue;
    }
    printLog(L"****** Feed %d = ?", i);
    const Tool* owner = feed->getOwner();
    printLog(L"  TOOL = %ls", owner ? owner->getId().wc_str() : L"");
    printLog(L"  IsGrabbing = %d", feed->isGrabbing() ? 1 : 0);
    printLog(L"  IsVisible = %d", feed->isVisible() ? 1 : 0);
  }
}
