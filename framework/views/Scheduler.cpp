/*
 * Holds the description of a tool that works in steps: each step has a help key, parameters and
 * accessories, while options sit in a separate list with the step numbers they apply to. Step
 * numbers are indices into the step list, so steps have to be added in order, and before the
 * parameters and accessories that refer to them. Parameters and options are created here, handed
 * out as plain pointers and deleted with the scheduler, so callers must not delete them. Name
 * lookups ignore case and return the first match.
 */
#include "framework/views/Scheduler.h"

#include "framework/foundation/MessageFunctions.h"
#include "framework/services/FLocalizationServer.h"

#include <new>

Scheduler::~Scheduler() {
  // A parameter listed in several steps (or twice in one) is deleted once: the scheduler marks
  // what it collected with itself as the parameter's extra data.
  QsArray<Param*> collected;
  for (s_StepInfo* step : m_steps) {
    for (Param* param : step->params) {
      // The mark works only if the extra data of these parameters is not set to this scheduler
      // elsewhere: such a parameter would be skipped and never deleted.
      if (param->getExtraData() == this) continue;
      param->setExtraData(this);
      collected.push_back(param);
    }
    delete step;
  }
  m_steps.clear();
  // Deletion waits until the steps have been walked, since testing the mark on a parameter already
  // deleted through an earlier step would read freed memory.
  for (Param* param : collected) delete param;
  for (Param* param : m_unlisted) delete param;
  m_unlisted.clear();
  for (s_OptionInfo& option : m_options) delete option.option;
  m_options.clear();
}

// The number only serves to refuse a step that exists already. The new step goes to the end of the
// list, so the number passed should be the current count.
bool Scheduler::addStep(int step, const wxString& helpKey) {
  if (checkStep(step)) {
    printWarning(L"%ls : %ls", FLocalizationServer::getText("bad-step").wc_str(),
                 helpKey.wc_str());
    return false;
  }
  s_StepInfo* info = new (std::nothrow) s_StepInfo;
  if (!info) return false;
  info->helpKey = helpKey;
  m_steps.push_back(info);
  return true;
}

Param* Scheduler::addParam(const wxString& name, Param::Type type, const wxString& displayName,
                           int s0, int s1, int s2, int s3, int s4, int s5, int s6, int s7, int s8,
                           int s9) {
  Param* param = new (std::nothrow) Param(name, type, displayName, 0);
  if (!param) return nullptr;
  bool attached = false;
  for (int step : {s0, s1, s2, s3, s4, s5, s6, s7, s8, s9}) {
    // Unused slots hold -1, and numbers of steps not yet added are skipped silently. The caller
    // gets the parameter in either case.
    if (step == -1 || !checkStep(step)) continue;
    m_steps[step]->params.push_back(param);
    attached = true;
  }
  // Listed nowhere, it would be lost: the scheduler keeps it to delete it all the same.
  if (!attached) m_unlisted.push_back(param);
  return param;
}

// The step numbers are copied unchecked, so unlike parameters, options may be created before their
// steps.
Param* Scheduler::newOption(const wxString& name, Param::Type type, const wxString& displayName,
                            const int32_t (&steps)[10]) {
  Param* param = new (std::nothrow) Param(name, type, displayName, 0);
  if (!param) return nullptr;
  param->setMultiStringAppearance(2);
  s_OptionInfo info;
  info.option = param;
  for (int i = 0; i < 10; ++i) info.steps[i] = steps[i];
  m_options.push_back(info);
  return param;
}

Param* Scheduler::addOption(const wxString& name, Param::Type type, const wxString& displayName,
                            int s0, int s1, int s2, int s3, int s4, int s5, int s6, int s7, int s8,
                            int s9) {
  const int32_t steps[10] = {s0, s1, s2, s3, s4, s5, s6, s7, s8, s9};
  return newOption(name, type, displayName, steps);
}

Param* Scheduler::addGlobalOption(const wxString& name, Param::Type type,
                                  const wxString& displayName) {
  // A first entry of -2 makes getActiveOption() return the option for whatever step is asked.
  const int32_t steps[10] = {-2, -2, -2, -2, -2, -2, -2, -2, -2, -2};
  return newOption(name, type, displayName, steps);
}

// With -1, each step existing at that moment gets its own copy, and steps added later get none.
// The result is true even when the step is unknown and nothing was stored.
bool Scheduler::addAccessory(const wxString& name, const wxString& helpKey, int step,
                             const wxString& displayNameKey, const wxString& secondHelpKey) {
  const s_AccessoryInfo info{name, helpKey, displayNameKey, secondHelpKey, true};
  if (step == -1) {
    for (s_StepInfo* each : m_steps) each->accessories.push_back(info);
  } else if (checkStep(step)) {
    m_steps[step]->accessories.push_back(info);
  }
  return true;
}

int Scheduler::checkOption(const wxString& name) const {
  for (int i = 0; i < m_options.size(); ++i)
    if (m_options[i].option->getName().IsSameAs(name, false)) return i;
  return -1;
}

// The order of creation decides: a global option hides those created after it, while a step's own
// option created earlier still wins.
Param* Scheduler::getActiveOption(int step) const {
  for (const s_OptionInfo& info : m_options) {
    if (info.steps[0] == -2) return info.option;
    for (int32_t entry : info.steps)
      if (entry == step) return info.option;
  }
  return nullptr;
}

Param* Scheduler::getOption(int index) const {
  return index >= 0 && index < m_options.size() ? m_options[index].option : nullptr;
}

// An unknown name gives index -1, which the index version turns into null.
Param* Scheduler::getOption(const wxString& name) const { return getOption(checkOption(name)); }

Param* Scheduler::getParam(int step, int index) const {
  if (!checkStep(step)) return nullptr;
  const QsArray<Param*>& params = m_steps[step]->params;
  return index >= 0 && index < params.size() ? params[index] : nullptr;
}

Param* Scheduler::getParam(const wxString& name) const {
  for (const s_StepInfo* step : m_steps)
    for (Param* param : step->params)
      if (param->getName().IsSameAs(name, false)) return param;
  return nullptr;
}

// The pointer leads into the step's own array, so it should not be kept while accessories are
// still being added.
s_AccessoryInfo* Scheduler::getAccessory(int step, int index) {
  if (!checkStep(step)) return nullptr;
  QsArray<s_AccessoryInfo>& accessories = m_steps[step]->accessories;
  return index >= 0 && index < accessories.size() ? &accessories[index] : nullptr;
}

// Finds only the copy in the earliest step. To switch an accessory that was added to several
// steps, use setAccessoryState() with -1.
s_AccessoryInfo* Scheduler::getAccessory(const wxString& name) {
  for (s_StepInfo* step : m_steps)
    for (s_AccessoryInfo& accessory : step->accessories)
      if (accessory.name.IsSameAs(name, false)) return &accessory;
  return nullptr;
}

// A step of -1 reaches the copies in every step; an unknown step or name changes nothing.
void Scheduler::setAccessoryState(const wxString& name, bool enabled, int step) {
  for (int i = 0; i < m_steps.size(); ++i) {
    if (step != -1 && i != step) continue;
    for (s_AccessoryInfo& accessory : m_steps[i]->accessories)
      if (accessory.name.IsSameAs(name, false)) accessory.enabled = enabled;
  }
}

// An unknown step gives a single space, not an empty text.
wxString Scheduler::getHelp(int step) const {
  return checkStep(step) ? FLocalizationServer::getText(m_steps[step]->helpKey) : wxString(" ");
}

// -1 tells an unknown step apart from one without parameters, which gives 0.
int Scheduler::getNumberOfParams(int step) const {
  return checkStep(step) ? m_steps[step]->params.size() : -1;
}

int Scheduler::getNumberOfAccessories(int step) const {
  return checkStep(step) ? m_steps[step]->accessories.size() : -1;
}
