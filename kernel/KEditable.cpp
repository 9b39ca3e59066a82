#include "kernel/KEditable.h"

KEditable::KEditable(const KEditable& other)
    : MultiRefObject(other),
      m_modified(other.m_modified),
      m_editionDepth(other.m_editionDepth),
      m_modificationSource(other.m_modificationSource) {}

KEditable& KEditable::operator=(const KEditable& other) {
  MultiRefObject::operator=(other);
  m_modified = other.m_modified;
  m_editionDepth = other.m_editionDepth;
  m_modificationSource = other.m_modificationSource;
  return *this;
}

void KEditable::startEdition() { ++m_editionDepth; }

void KEditable::endEdition(bool validate) {
  --m_editionDepth;
  tryValidateModification(validate);
}

void KEditable::endConstruction(bool /*validate*/) { endEdition(true); }

void KEditable::forceModification(bool validate) {
  if (validate) validateModification();
  m_modified = false;
}

void KEditable::tryValidateModification(bool validate) {
  if (!m_modified || m_editionDepth != 0) return;
  // A listener reached from validateModification may drop the last outside reference: keep the
  // object alive until the end, and delete it then only if someone referenced it before.
  MultiRefObject::AutoRefUnref keep(this, RefGuardBase::e_deleteIfReferenced);
  // Validation runs as an edition, so modifications it makes are not validated recursively;
  // they are cleared with the pending one.
  ++m_editionDepth;
  if (validate) validateModification();
  clearModification();
  --m_editionDepth;
}

void KEditable::clearModification() {
  m_modificationSource = nullptr;
  m_modified = false;
}

void KEditable::setModified(KEventSource* source) {
  m_modificationSource = source;
  m_modified = true;
  tryValidateModification(true);
}

KInEdition::KInEdition(KEditable* editable, bool validate) : m_editable(editable), m_validate(validate) {
  if (m_editable) m_editable->startEdition();
}

KInEdition::~KInEdition() {
  if (m_editable) m_editable->endEdition(m_validate);
}
