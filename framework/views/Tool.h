#pragma once

#include "core/QsPtrList.h"
#include "framework/foundation/ParamListener.h"
#include "framework/views/FTool.h"

#include <wx/string.h>

#include <cstdint>

class BaseFeed;
class Feedback;
class FParamEditor;
class Param;
class Scheduler;

// What a current master tool does with a tool that is to be started (howToCallTool), and the
// kinds of the tool-stack operation records (ToolStackOpInfo) beyond 3.
enum ToolStackOpType : int32_t {
  e_tsopNone = 0,             // the new tool is ignored
  e_tsopPushMaster = 1,       // pushed as a further master above the current one
  e_tsopReplaceValidate = 2,  // replaces the current master after validating it
  e_tsopReplaceAbort = 3,     // replaces the current master after aborting it
  e_tsopPushSub = 4,
  e_tsopValidate = 5,
  e_tsopAbort = 6,
  e_tsopExitValidate = 7,
  e_tsopExitAbort = 8
};

// First argument of Tool::toolMgrCB.
enum ToolMgrCBID : int32_t {
  e_masterChildEnding = 0,  // the nearest master above this one is about to end
  e_replacingMaster = 1     // this tool is about to replace the current master
};

// The base of every interactive tool. A tool is built by its factory, pushed on the tool
// manager's stack (which then holds one reference) and driven through the protected hooks,
// which only the tool manager calls, in the order ToolManager documents. Steps, parameters and
// options come from the tool's Scheduler, shared by every instance of the tool.
class Tool : public FTool, public ParamListener {
public:
  Tool();
  // A copy starts as a newly constructed tool: nothing is taken from the tool copied.
  Tool(const Tool& other);
  ~Tool() override;

  virtual bool accessoryCB(const wxString&) { return false; }
  virtual bool toolMgrCB(ToolMgrCBID, const wxString* = nullptr) { return true; }
  virtual wxString getId() const { return "unknown-tool"; }
  virtual Scheduler* getScheduler() const { return nullptr; }
  virtual void applyParams() {}
  virtual void cancelParams() {}
  virtual bool undo() { return true; }
  virtual bool beforeUndo() { return true; }
  virtual bool redo() { return true; }
  virtual bool isCameraModifierTool() const { return false; }
  virtual bool isSelectionTool() const { return false; }
  virtual bool is2DPrimitiveTool() const { return false; }
  virtual bool is3DPrimitiveTool() const { return false; }
  // The tool's database record has the category "transformation" (any case).
  virtual bool isTransformationTool() const;
  virtual bool isRulerModifierTool() const { return false; }
  virtual bool isSceneModifierTool() const {
    return !isRulerModifierTool() && !isCameraModifierTool();
  }
  // The tool's database record has the category "master-accessory" (any case).
  virtual bool isMasterAccessory() const;
  virtual bool buildToolPropertiesWindow() { return false; }

  // Stack relations over the current tool manager's stack; null without one.
  Tool* child() const;
  Tool* parent() const;
  Tool* masterChild() const;
  Tool* masterParent() const;
  bool isActive() const;
  bool isMaster() const { return m_isMaster; }
  void setMaster(bool master) { m_isMaster = master; }
  bool isInToolStack() const { return m_isInToolStack; }

  // Button memory: bit 0 left, 1 middle, 2 right; every push clears it.
  bool LeftWasDown() const { return (m_buttonMemory & 1) != 0; }
  bool MiddleWasDown() const { return (m_buttonMemory & 2) != 0; }
  bool RightWasDown() const { return (m_buttonMemory & 4) != 0; }
  void clearButtonMemory() { m_buttonMemory = 0; }

  void setCallMode(const wxString& mode) { m_callMode = mode; }
  const wxString& getCallMode() const { return m_callMode; }

  int getCurrentStep() const { return m_currentStep; }
  int getPreviousStep() const { return m_previousStep; }
  // -1 without a scheduler or for the current step; otherwise moves and answers the step. The
  // step is not checked against the scheduler's steps.
  int goToStep(int step);
  // The tool has a scheduler and step is the current one; with announce, shows its help.
  bool isStep(int step, bool announce);
  wxString getCurrentHelp() const;

  bool pushSubTool(Tool* tool);
  bool pushMasterTool(Tool* tool);
  bool popSubTool();
  // Pops, validating, until this tool is on top; false at the first refused pop.
  bool popAllSubTools();
  bool removeSubTool(Tool* tool);

  void openFeedback(Feedback* feedback);
  void closeCurrentFeedback();
  void closeFeeds();

  bool canStart(unsigned long what, int value);
  bool updateAppObjects();

  // The step parameter or the option of that name (any case); with listen, this tool starts
  // listening to it. Null without a scheduler or such a parameter.
  Param* getParam(const wxString& name, bool listen);
  Param* getOption(const wxString& name, bool listen);

  bool onMouseButton(wxMouseEvent& event) { return buttonCB(event); }

  static void getCompatibilityVersion(int&, int&, int&, bool&) {}
  static bool checkCompatibilityVersion(int, int, int, bool) { return false; }
  // Shows "TOOL NOT COMPATIBLE".
  static void badCompatibilityVersion();

  static void setReissueMode(bool mode) { m_reissueMode = mode; }
  static bool getReissueMode() { return m_reissueMode; }

protected:
  friend class ToolManager;

  virtual bool canStartInTool(Tool* /*master*/) { return true; }
  virtual bool canEndInTool(Tool* /*masterBelow*/) { return true; }
  virtual ToolStackOpType howToCallTool(Tool* other);
  virtual bool canEndSubTool(Tool* /*ending*/) { return true; }
  virtual void startInTool(Tool* /*master*/) { schedule(); }
  // Closes every feedback the tool owns.
  virtual void endInTool(Tool* masterBelow, bool validate);
  virtual void startMasterTool(Tool* /*newMaster*/) {}
  virtual void endMasterTool(Tool* /*endingMaster*/) {}
  virtual void endSubTool(Tool* /*endingSubTool*/) {}
  virtual void toolStackOpFinished() {}
  // Shows the current step's help.
  virtual void schedule() { isStep(m_currentStep, true); }
  virtual bool onAbort() { return true; }
  virtual bool onValidate() { return true; }
  // Validating stores onValidate's answer; otherwise stores false and calls onAbort.
  virtual void onExit(bool validate, bool& result);

private:
  bool hasCategory(const char* category) const;
  Param* listenTo(Param* param, bool listen);

  bool m_isMaster = true;
  int32_t m_currentStep = 0;
  bool m_isInToolStack = false;
  uint32_t m_buttonMemory = 0;
  int32_t m_previousStep = 0;
  wxString m_callMode;
  QsPtrList<FParamEditor> m_paramEditors;  // not owned

  static bool m_reissueMode;
};

// The tool at the bottom of every tool stack: it never starts inside or ends inside another
// tool, refuses validation and abortion, and accepts every sub-tool. Its base feed stays.
class BaseTool : public Tool {
public:
  BaseTool() = default;

  virtual void removeTemporarySubtool() {}
  virtual bool canStartSubTool(Tool*) { return true; }
  virtual void startSubTool(Tool*) {}
  virtual void startTool() { schedule(); }

  BaseFeed* getBaseFeed() const { return m_baseFeed; }
  void setBaseFeed(BaseFeed* feed) { m_baseFeed = feed; }

protected:
  bool canStartInTool(Tool*) override { return false; }
  bool canEndInTool(Tool*) override { return false; }
  void endInTool(Tool*, bool) override {}
  bool canEndSubTool(Tool*) override { return true; }
  bool onValidate() override { return false; }
  bool onAbort() override { return false; }
  // The first step with its help announced; the workspace view window shows the arrow.
  void schedule() override;

private:
  BaseFeed* m_baseFeed = nullptr;  // not referenced
};
