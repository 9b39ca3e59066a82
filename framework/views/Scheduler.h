#pragma once

#include "core/QsArray.h"
#include "framework/foundation/Param.h"

#include <wx/string.h>

#include <cstdint>

// A named action that a step offers; reported to the tool through accessoryCB.
struct s_AccessoryInfo {
  wxString name;
  wxString helpKey;
  wxString displayNameKey;
  wxString secondHelpKey;
  bool enabled = true;
};

struct s_StepInfo {
  wxString helpKey;
  QsArray<Param*> params;  // in attachment order; a parameter may be listed twice
  QsArray<s_AccessoryInfo> accessories;
};

struct s_OptionInfo {
  Param* option = nullptr;  // owned by the scheduler
  int32_t steps[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};  // -2: every step
};

// What a tool offers step by step: numbered steps with a help key, the parameters shown in each
// step, the options (each shown in some steps or all) and the accessories. One scheduler per
// registered tool, shared by all its instances, so values carry over between runs. The
// scheduler owns every Param it made.
class Scheduler {
public:
  Scheduler() = default;
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;
  virtual ~Scheduler();

  // A taken number is refused with the "bad-step" warning; otherwise the step is appended (so
  // its number is the next position whatever was asked).
  bool addStep(int step, const wxString& helpKey);
  // Attached to every listed existing step, in argument order; -1 and unknown steps ignored.
  Param* addParam(const wxString& name, Param::Type type, const wxString& displayName, int s0,
                  int s1 = -1, int s2 = -1, int s3 = -1, int s4 = -1, int s5 = -1, int s6 = -1,
                  int s7 = -1, int s8 = -1, int s9 = -1);
  // The step entries are kept exactly as passed.
  Param* addOption(const wxString& name, Param::Type type, const wxString& displayName, int s0,
                   int s1 = -1, int s2 = -1, int s3 = -1, int s4 = -1, int s5 = -1, int s6 = -1,
                   int s7 = -1, int s8 = -1, int s9 = -1);
  Param* addGlobalOption(const wxString& name, Param::Type type, const wxString& displayName);
  // step -1: every step that exists now; an unknown step: none. Always true.
  bool addAccessory(const wxString& name, const wxString& helpKey, int step,
                    const wxString& displayNameKey, const wxString& secondHelpKey);

  bool checkStep(int step) const { return step >= 0 && step < m_steps.size(); }
  // Index of the first option of that name (any case), or -1.
  int checkOption(const wxString& name) const;
  bool checkAccessory(const wxString&) const { return true; }
  Param* getActiveOption(int step) const;
  Param* getOption(int index) const;
  Param* getOption(const wxString& name) const;
  Param* getParam(int step, int index) const;
  Param* getParam(const wxString& name) const;
  s_AccessoryInfo* getAccessory(int step, int index);
  s_AccessoryInfo* getAccessory(const wxString& name);
  void setAccessoryState(const wxString& name, bool enabled, int step);
  void enableAccessory(const wxString& name, int step) { setAccessoryState(name, true, step); }
  void disableAccessory(const wxString& name, int step) { setAccessoryState(name, false, step); }
  // The localised help of an existing step, else " ".
  wxString getHelp(int step) const;
  int getNumberOfSteps() const { return m_steps.size(); }
  int getNumberOfOptions() const { return m_options.size(); }
  int getNumberOfParams(int step) const;
  int getNumberOfAccessories(int step) const;

  // The flag word: set once by the registering plug-in while it fills the scheduler; only the
  // application library reads it, the tool machinery only stores it.
  uint32_t toolFlags = 0;

private:
  Param* newOption(const wxString& name, Param::Type type, const wxString& displayName,
                   const int32_t (&steps)[10]);

  QsArray<s_StepInfo*> m_steps;
  QsArray<s_OptionInfo> m_options;
  QsArray<Param*> m_unlisted;  // parameters attached to no step, owned all the same
};
