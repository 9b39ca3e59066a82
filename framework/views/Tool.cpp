/*
 * Gives a tool its default behaviour and its access to the tool stack, the scheduler and the tool
 * database. Stack relations are worked out from the current tool manager at each call and not
 * stored, so they follow pushes and pops. The current and previous step belong to the instance,
 * while help texts, parameters and options come from the scheduler its instances share. A missing
 * manager, scheduler or database leads to a failure answer or a message, depending on the call.
 */
#include "framework/views/Tool.h"

#include "framework/foundation/Framework.h"
#include "framework/foundation/MessageFunctions.h"
#include "framework/services/CursorServer.h"
#include "framework/services/FLocalizationServer.h"
#include "framework/views/FWorkspaceViewWindow.h"
#include "framework/views/Feedback.h"
#include "framework/views/Scheduler.h"
#include "framework/views/ToolDatabase.h"
#include "framework/views/ToolManager.h"

bool Tool::m_reissueMode = false;

Tool::Tool() : ParamListener("") {}

// Members not named here take their defaults, so the copy is at step 0, is a master, is in no
// stack and has an empty call mode.
Tool::Tool(const Tool& other) : MultiRefObject(), FTool(other), ParamListener("") {}

Tool::~Tool() { m_paramEditors.removeAll(); }

namespace {

// The stack as an array of tools, bottom first; empty without a tool manager.
QsArray<Tool*> stackOf(ToolManager* manager) {
  QsArray<Tool*> tools;
  if (!manager) return tools;
  QsPtrDList stack = manager->getToolStack();
  for (bool more = stack.goToStart(); more; more = stack.goToNext())
    tools.push_back(static_cast<Tool*>(stack.getCurrentData()));
  return tools;
}

void invalidToolStack() {
  printBug(L"%ls", FLocalizationServer::getText("toolmgr-invalid-toolstack").wc_str());
}

}  // namespace

// With the stack [base, A, B], the child of A is B and the child of B is null. A tool outside the
// stack has index -1 and also gets null.
Tool* Tool::child() const {
  const QsArray<Tool*> tools = stackOf(ToolManager::getCurrent());
  const int i = tools.find(const_cast<Tool*>(this), 0);
  return i >= 0 && i + 1 < tools.size() ? tools[i + 1] : nullptr;
}

Tool* Tool::parent() const {
  const QsArray<Tool*> tools = stackOf(ToolManager::getCurrent());
  const int i = tools.find(const_cast<Tool*>(this), 0);
  // The test i > 0 covers both the bottom tool (0) and a tool outside the stack (-1).
  return i > 0 ? tools[i - 1] : nullptr;
}

Tool* Tool::masterChild() const {
  const QsArray<Tool*> tools = stackOf(ToolManager::getCurrent());
  const int i = tools.find(const_cast<Tool*>(this), 0);
  // Without this exit a tool outside the stack would start the search at index 0 and get the
  // lowest master as its child. masterParent needs no such test: from -1 its loop starts at -2 and
  // does not run.
  if (i < 0) return nullptr;
  for (int j = i + 1; j < tools.size(); ++j)
    if (tools[j] && tools[j]->isMaster()) return tools[j];
  return nullptr;
}

Tool* Tool::masterParent() const {
  const QsArray<Tool*> tools = stackOf(ToolManager::getCurrent());
  const int i = tools.find(const_cast<Tool*>(this), 0);
  for (int j = i - 1; j >= 0; --j)
    if (tools[j] && tools[j]->isMaster()) return tools[j];
  return nullptr;
}

bool Tool::isActive() const {
  ToolManager* manager = ToolManager::getCurrent();
  return manager && manager->isActive(const_cast<Tool*>(this));
}

int Tool::goToStep(int step) {
  if (!getScheduler() || step == m_currentStep) return -1;
  // One step of history is kept: going from 0 to 2 and then to 5 leaves 2 as the previous step. A
  // refused call changes neither field.
  m_previousStep = m_currentStep;
  m_currentStep = step;
  return step;
}

bool Tool::isStep(int step, bool announce) {
  Scheduler* scheduler = getScheduler();
  if (!scheduler || step != m_currentStep) return false;
  // The help goes in as an argument, not as the format, so a percent sign in a localised text
  // stays literal.
  if (announce) printMessage(L"%ls", scheduler->getHelp(step).wc_str());
  return true;
}

wxString Tool::getCurrentHelp() const {
  Scheduler* scheduler = getScheduler();
  return scheduler ? scheduler->getHelp(m_currentStep) : wxString();
}

// A refused push prints the stack and then the error; without a manager the error alone appears.
// pushMasterTool reports the same way, whereas popSubTool fails silently.
bool Tool::pushSubTool(Tool* tool) {
  ToolManager* manager = ToolManager::getCurrent();
  if (manager && manager->pushSubTool(tool)) return true;
  if (manager) manager->printToolStack();
  invalidToolStack();
  return false;
}

bool Tool::pushMasterTool(Tool* tool) {
  ToolManager* manager = ToolManager::getCurrent();
  if (manager && manager->pushMasterTool(tool)) return true;
  if (manager) manager->printToolStack();
  invalidToolStack();
  return false;
}

bool Tool::popSubTool() {
  ToolManager* manager = ToolManager::getCurrent();
  return manager && manager->popTool(true);
}

bool Tool::popAllSubTools() {
  ToolManager* manager = ToolManager::getCurrent();
  if (!manager) {
    invalidToolStack();
    return false;
  }
  // This tool has to be in the stack. The loop looks at the top alone, so for a tool that is not
  // there it would go on ending others until a pop is refused or the count stops falling.
  while (manager->getCurrentTool() != this) {
    // A pop that ended nothing (a hook that threw before the pop) would never finish.
    const int before = manager->getNumberOfTools();
    if (!manager->popTool(true) || manager->getNumberOfTools() >= before) return false;
  }
  return true;
}

bool Tool::removeSubTool(Tool* tool) {
  ToolManager* manager = ToolManager::getCurrent();
  return manager && manager->removeSubTool(tool);
}

void Tool::openFeedback(Feedback* feedback) {
  ToolManager* manager = ToolManager::getCurrent();
  // The owner is set after the push succeeded, so a refused feedback is not tied to this tool.
  if (manager && manager->pushFeed(feedback))
    feedback->setOwner(this);
  else
    printError(L"Can't open feedback");
}

void Tool::closeCurrentFeedback() {
  ToolManager* manager = ToolManager::getCurrent();
  if (!manager || !manager->popFeed()) printError(L"Can't close feedback");
}

void Tool::closeFeeds() {
  ToolManager* manager = ToolManager::getCurrent();
  if (!manager || !manager->removeToolFeeds(this)) printError(L"Can't close feedback");
}

bool Tool::canStart(unsigned long what, int value) {
  ToolDatabase* database = Framework::getToolDatabase();
  // ToolDatabase::checkStart accepts everything, so a restriction has to come from an override in
  // a derived database.
  return database && database->checkStart(this, what, value);
}

bool Tool::updateAppObjects() {
  ToolDatabase* database = Framework::getToolDatabase();
  return database && database->updateAppObjects();
}

Param* Tool::listenTo(Param* param, bool listen) {
  if (!param || !listen) return param;
  // With listen, null can also mean that the parameter exists but startListening failed.
  return startListening(param) ? param : nullptr;
}

Param* Tool::getParam(const wxString& name, bool listen) {
  Scheduler* scheduler = getScheduler();
  return scheduler ? listenTo(scheduler->getParam(name), listen) : nullptr;
}

Param* Tool::getOption(const wxString& name, bool listen) {
  Scheduler* scheduler = getScheduler();
  return scheduler ? listenTo(scheduler->getOption(name), listen) : nullptr;
}

void Tool::badCompatibilityVersion() { printInfo(L"TOOL NOT COMPATIBLE"); }

bool Tool::hasCategory(const char* category) const {
  // The category is read from the record registered under getId, so an unregistered tool belongs
  // to no category.
  const ToolInfo* info = ToolDatabase::getToolInfo(getId());
  return info && info->category.IsSameAs(category, false);
}

bool Tool::isTransformationTool() const { return hasCategory("transformation"); }

bool Tool::isMasterAccessory() const { return hasCategory("master-accessory"); }

// Selection tools, camera modifiers and master accessories are stacked above this tool, which
// stays in place beneath them. Anything else, null included, answers replacement after validation.
ToolStackOpType Tool::howToCallTool(Tool* other) {
  if (other && (other->isSelectionTool() || other->isCameraModifierTool() ||
                other->isMasterAccessory()))
    return e_tsopPushMaster;
  return e_tsopReplaceValidate;
}

// An override that does not call this one has to close the tool's feedbacks itself.
void Tool::endInTool(Tool*, bool) { closeFeeds(); }

void Tool::onExit(bool validate, bool& result) {
  if (validate) {
    result = onValidate();
  } else {
    // Stored before onAbort runs; the answer of onAbort is dropped, so an abort reports false
    // whatever the hook returns.
    result = false;
    onAbort();
  }
}

void BaseTool::schedule() {
  // isStep both tests and announces. A tool without a scheduler, as BaseTool is unless a derived
  // class supplies one, leaves here and the cursor stays as it was.
  if (!isStep(0, true)) return;
  // Without the workspace's window there is no view to show the arrow in.
  if (FWindow* window = FWorkspaceViewWindow::getWorkspaceViewWindow())
    CursorServer::setStandardCursor(CursorServer::CURSOR_ARROW, window);
}
