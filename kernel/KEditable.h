#pragma once

#include "core/MultiRefObject.h"

#include <cstdint>

class KEventSource;

// An object whose modifications are validated once per series of edits: a modification made
// outside any edition is validated at once, one made inside editions when the outermost edition
// ends. Subclasses act on a completed modification in validateModification.
class KEditable : public virtual MultiRefObject {
public:
  KEditable() = default;
  KEditable(const KEditable& other);
  KEditable& operator=(const KEditable& other);

  virtual void startEdition();
  virtual void endEdition(bool validate);

  void startConstruction() { startEdition(); }
  // Always validates, whatever its argument.
  void endConstruction(bool validate);
  bool isInEdition() const { return m_editionDepth > 0; }
  bool isInConstruction() const { return m_editionDepth > 0; }

  bool isModified() const { return m_modified; }
  void setModificationSource(KEventSource* source) { m_modificationSource = source; }
  KEventSource* getModificationSource() const { return m_modificationSource; }
  bool canValidateModification() const { return m_modified && m_editionDepth == 0; }
  // Validates (when asked) and drops the pending modification, editions or not; keeps the source.
  void forceModification(bool validate);
  void touch(KEventSource* source) { setModified(source); }

protected:
  virtual void tryValidateModification(bool validate);
  virtual void validateModification() {}
  virtual void clearModification();
  void setModified(KEventSource* source);

private:
  bool m_modified = false;
  int32_t m_editionDepth = 0;
  KEventSource* m_modificationSource = nullptr;  // not owned
};

// Scope of one edition of a KEditable: started at construction, ended at destruction.
class KInEdition {
public:
  explicit KInEdition(KEditable* editable, bool validate = true);
  ~KInEdition();
  KInEdition(const KInEdition&) = delete;
  // Copies both fields; starts and ends no edition.
  KInEdition& operator=(const KInEdition& other) = default;

private:
  KEditable* m_editable;  // not owned
  bool m_validate;
};
