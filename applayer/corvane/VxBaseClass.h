#pragma once

#include "core/MultiRefObject.h"
#include "kernel/KClass.h"

#include <cstdint>

// The root of the scene's run-time classes: reference counted, registered with the kernel's
// types, and edited inside a change bracket. Brackets nest; the outermost close tells the
// object once (onEditionEnd) when that close or any close nested in it asked to notify.
class VxBaseClass : public virtual KClass, public virtual MultiRefObject {
  K_DECLARE_CLASS(VxBaseClass)

  VxBaseClass() = default;
  VxBaseClass(const VxBaseClass&) : KClass(), MultiRefObject() {}
  VxBaseClass& operator=(const VxBaseClass&) { return *this; }

  void startEdition() { ++m_editionLevel; }
  // A close without a matching open is ignored.
  void endEdition(bool notify);
  bool isInEdition() const { return m_editionLevel > 0; }
  int getEditionLevel() const { return m_editionLevel; }

protected:
  ~VxBaseClass() override = default;
  // The outermost bracket closed with a notification asked for.
  virtual void onEditionEnd() {}
  // The outermost bracket closed, with or without a notification (called before onEditionEnd).
  virtual void onEditionClosed() {}

private:
  int32_t m_editionLevel = 0;
  bool m_notifyPending = false;
};

// A change bracket for one scope: opens on construction, closes with notification at the end.
class VxInEdition {
public:
  explicit VxInEdition(VxBaseClass* object, bool notify = true);
  ~VxInEdition();
  VxInEdition(const VxInEdition&) = delete;
  VxInEdition& operator=(const VxInEdition&) = delete;

private:
  VxBaseClass* m_object;
  bool m_notify;
};
