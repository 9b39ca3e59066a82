/*
 * Ends the life of counted objects, either directly or through scope guards that settle at
 * construction what their destructor will release.
 */
#include "core/MultiRefObject.h"

void MultiRefObject::unref() const {
  if (--m_count == 0) delete this;
}

void MultiRefObject::deleteIfNotRef() const {
  if (m_count == 0) delete this;
}

RefGuardBase::RefGuardBase(const MultiRefObject* object, e_deleteMode mode, bool takeRef)
    : m_object(object), m_mode(mode) {
  if (!m_object) return;
  // Must precede ref(), which would make the count non-zero.
  if (m_mode == e_deleteIfReferenced) m_mode = m_object->m_count != 0 ? e_delete : e_noDelete;
  if (takeRef) m_object->ref();
}

RefGuardBase::~RefGuardBase() {
  if (!m_object) return;
  if (m_mode == e_noDelete)
    m_object->unrefNoDelete();
  else if (m_mode == e_delete)
    m_object->unref();
}
