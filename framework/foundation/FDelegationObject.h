#pragma once

#include "core/MultiRefObject.h"

class wxObject;

// Reference-counted base of every framework object that stands for a toolkit object (windows,
// images, threads, timers). The toolkit object is borrowed, never deleted here.
class FDelegationObject : public virtual MultiRefObject {
public:
  // Each derived class makes its toolkit object here.
  virtual void build() = 0;

  void setWxObject(wxObject* object) { m_wxObject = object; }
  wxObject* getWxObject() const { return m_wxObject; }
  void setDelegationEnabled(bool enabled) { m_delegationEnabled = enabled; }
  bool isDelegationEnabled() const { return m_delegationEnabled; }

protected:
  ~FDelegationObject() override = default;

private:
  wxObject* m_wxObject = nullptr;
  bool m_delegationEnabled = true;
};
