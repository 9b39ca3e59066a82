#pragma once

#include "core/QsArray.h"
#include "core/QsPtrDList.h"
#include "framework/views/Tool.h"

#include <wx/string.h>

#include <cstdint>

class BaseFeed;
class BaseTool;
class Feedback;
class FToolManager;
class FView;
class ToolDatabase;
class wxKeyEvent;
class wxMouseEvent;

// The record of the tool-stack operation in progress, readable by the tools' hooks.
struct ToolStackOpInfo {
  void clear() { *this = ToolStackOpInfo(); }

  int32_t kind = e_tsopNone;
  Tool* tool = nullptr;  // the master being replaced
  wxString id;           // its getId
  int32_t exitResult = -1;
};

// Keeps the record of the outermost operation: saves a copy (of saved, else of target) and
// writes it back into target when the operation ends, however it ends.
class TSOPCleaner {
public:
  TSOPCleaner(ToolStackOpInfo& target, bool flag, const ToolStackOpInfo* saved = nullptr)
      : m_target(target), m_saved(saved ? *saved : target), m_flag(flag) {}
  TSOPCleaner(const TSOPCleaner&) = delete;
  TSOPCleaner& operator=(const TSOPCleaner&) = delete;
  ~TSOPCleaner() { m_target = m_saved; }

private:
  ToolStackOpInfo& m_target;
  ToolStackOpInfo m_saved;
  [[maybe_unused]] bool m_flag;
};

// Counts one level of nesting while it lives.
class IncrDecrCounterObject {
public:
  explicit IncrDecrCounterObject(int32_t& counter) : m_counter(counter) { ++m_counter; }
  IncrDecrCounterObject(const IncrDecrCounterObject&) = delete;
  IncrDecrCounterObject& operator=(const IncrDecrCounterObject&) = delete;
  ~IncrDecrCounterObject() { --m_counter; }

private:
  int32_t& m_counter;
};

// An accessory to deliver to a tool after its next input callback.
struct FAccEvent {
  wxString accessoryName;
  Tool* tool = nullptr;
};

// Runs the tools: the tool stack (base tool at the bottom, the running tools above it; the last
// is the current tool) and the feed stack (base feed at the bottom, the feedback shapes of the
// running tools above it). Every change of the tool stack calls the tools' hooks in a fixed
// order, sends the tool signals, records itself in the operation record and redraws the views
// once at its end. Input goes first to the feedbacks, then to the tools, of the active segment:
// the tools from the top down to and including the current master tool.
//
// Ownership: one reference per stack entry, taken on push and released on pop or removal. The
// base tool and base feed come from the tool database and go back to it on destruction.
//
// A hook that refuses to let a tool end never makes reset, validateAllToolStack or
// abortAllToolStack loop: each stops at a round that ended nothing.
class ToolManager {
public:
  ToolManager() = default;
  ToolManager(const ToolManager&) = delete;
  ToolManager& operator=(const ToolManager&) = delete;
  // Aborts the current master tool and everything above it, then hands the base tool and base
  // feed back to the database.
  virtual ~ToolManager();

  virtual void keyboardCB(wxKeyEvent& event);
  virtual void keyboardUpCB(wxKeyEvent& event);
  virtual void motionCB(wxMouseEvent& event);
  virtual void buttonCB(wxMouseEvent& event);

  // The current tool manager of the workspace, or null.
  static ToolManager* getCurrent();
  // The form in which a tool manager is installed in the workspace server; manager must be an
  // FToolManager.
  static FToolManager* asInstalled(ToolManager* manager);

  bool init(ToolDatabase* database);
  BaseTool* getBaseTool();
  BaseFeed* getBaseFeed();
  Tool* getCurrentTool() const { return static_cast<Tool*>(m_toolStack.getLastData()); }
  Feedback* getCurrentFeed() const { return static_cast<Feedback*>(m_feedStack.getLastData()); }
  Tool* getCurrentMasterTool();
  QsPtrDList getToolStack() const { return m_toolStack; }
  QsPtrDList getFeedStack() const { return m_feedStack; }
  int getNumberOfTools() { return m_toolStack.size(); }
  int getNumberOfFeeds() { return m_feedStack.size(); }
  // The topmost tool whose id equals id, any case.
  Tool* findTool(const wxString& id);
  bool isActive(Tool* tool);
  bool isInSelectionTool() const;
  const wxString& getLastMasterToolId() const { return m_lastMasterToolId; }
  void setCallMode(const wxString& mode) { m_callMode = mode; }
  const wxString& getCallMode() const { return m_callMode; }
  ToolStackOpInfo& getToolStackOpInfo() { return m_opInfo; }
  static ToolStackOpInfo* getCurrentToolStackOpInfo();
  ToolDatabase* getToolDatabase() const { return m_database; }

  bool pushSubTool(Tool* tool);
  bool pushMasterTool(Tool* tool);
  bool replaceMasterTool(Tool* tool, bool validate);
  bool pushOrReplaceMasterTool(Tool* tool);
  bool popTool(bool validate);
  void popAllTools();
  bool validateTool(const wxString& command);
  bool abortTool(const wxString& command);
  bool exitTool(bool validate, bool& result);
  void validateAllToolStack();
  void abortAllToolStack();
  bool removeSubTool(Tool*) { return false; }

  bool pushFeed(Feedback* feedback);
  bool popFeed();
  bool removeFeed(Feedback* feedback);
  bool removeToolFeeds(Tool* tool);
  // Opaque feedbacks of the active tools first, then the transparent ones, top down.
  void drawFeed(FView* view);

  static void lockMouseCB() { m_mouseCBLocked = true; }
  static void unlockMouseCB() { m_mouseCBLocked = false; }
  static bool isMouseCBLocked() { return m_mouseCBLocked; }

  void pushAccEvent(const FAccEvent& event) { m_accEvents.push_back(event); }

  void printToolStack();
  void printFeedStack();

  static bool m_toolStackModified;
  static bool m_feedStackModified;

protected:
  // Ends the current master tool and everything above it; false when the base tool is the
  // master and validate is clear, or when a round of pops ended nothing.
  bool reset(bool validate);
  void releaseAccEvent(Tool* tool);

private:
  Tool* toolAt(int index) { return static_cast<Tool*>(m_toolStack.getData(index)); }
  Feedback* feedAt(int index) { return static_cast<Feedback*>(m_feedStack.getData(index)); }
  void finishIfOutermost();
  void appendTool(Tool* tool);
  // The feed pass of the input dispatch; answers whether a feedback handled the event.
  template <class Deliver>
  bool feedPass(Deliver deliver);
  template <class Deliver>
  void toolPass(Deliver deliver);

  wxString m_lastMasterToolId;
  ToolDatabase* m_database = nullptr;
  QsPtrDList m_toolStack;
  QsPtrDList m_feedStack;
  ToolStackOpInfo m_opInfo;
  wxString m_callMode;
  QsArray<FAccEvent> m_accEvents;
  int32_t m_nesting = 0;

  static bool m_mouseCBLocked;
};
