#pragma once

#include "core/QsPtrList.h"

#include <wx/string.h>

class Param;

// The observer side of Param. The link is kept on both sides (the Param's listener list, this
// listener's list of Params), so whichever dies first unlinks itself from the other. There is no
// duplicate check: listening twice means hearing each event twice and stopping twice.
//
// A listener registered as "ParamEditor" (any case) still hears value changes of a Param whose
// value notification is off.
class ParamListener {
public:
  explicit ParamListener(const wxString& registeredName);
  ParamListener(const ParamListener&) = delete;
  ParamListener& operator=(const ParamListener&) = delete;
  // Stops listening to every Param; no callback runs.
  virtual ~ParamListener();

  virtual void paramChangeCB(Param*) {}
  virtual void paramStateCB(Param*) {}
  virtual void paramEditableCB(Param*) {}
  virtual void paramCommandCB(Param*, const wxString& /*command*/) {}
  virtual void paramUpdateCB(Param*) {}

  bool startListening(Param* param);
  // True only when both sides held the link.
  bool stopListening(Param* param);
  int getNumberOfListenedParams() const { return m_params.size(); }
  Param* getListenedParam(int index) const { return m_params.getData(index); }

  wxString getRegisteredName() const { return m_registeredName; }
  void setRegisteredName(const wxString& name) { m_registeredName = name; }

private:
  wxString m_registeredName;
  QsPtrList<Param> m_params;
};
