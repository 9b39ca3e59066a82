/*
 * Closes nested change brackets and delivers their notification once, at the outermost level.
 */
#include "applayer/corvane/VxBaseClass.h"

K_DEFINE_CLASS(VxBaseClass, "VxBaseClass", KClass)

void VxBaseClass::endEdition(bool notify) {
  if (m_editionLevel <= 0) return;
  if (notify) m_notifyPending = true;
  if (--m_editionLevel > 0) return;
  onEditionClosed();
  if (!m_notifyPending) return;
  // Cleared before the call, so a bracket opened inside onEditionEnd starts without an old
  // request.
  m_notifyPending = false;
  onEditionEnd();
}

VxInEdition::VxInEdition(VxBaseClass* object, bool notify) : m_object(object), m_notify(notify) {
  if (m_object) {
    // The reference keeps the object alive until its bracket is closed.
    m_object->ref();
    m_object->startEdition();
  }
}

VxInEdition::~VxInEdition() {
  if (!m_object) return;
  m_object->endEdition(m_notify);
  m_object->unref();
}
