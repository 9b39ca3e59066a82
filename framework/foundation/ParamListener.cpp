#include "framework/foundation/ParamListener.h"

#include "framework/foundation/Param.h"

ParamListener::ParamListener(const wxString& registeredName) : m_registeredName(registeredName) {}

ParamListener::~ParamListener() {
  // Each call takes the first Param out of this list, whatever the Param's own list held.
  while (!m_params.isEmpty()) stopListening(m_params.getFirstData());
}

bool ParamListener::startListening(Param* param) {
  if (!param) return false;
  param->addListener(this);
  m_params.append(param);
  return true;
}

bool ParamListener::stopListening(Param* param) {
  if (!param) return false;
  // Both removals are always attempted.
  const bool paramSide = param->removeListener(this);
  const bool listenerSide = m_params.removeData(param);
  return paramSide && listenerSide;
}
