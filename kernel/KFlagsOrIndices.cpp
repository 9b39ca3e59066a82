/*
 * Keeps a set of element numbers as a bit array, an index list or both, converting only when the
 * missing form is asked for. Setters and swaps that take one form store it, empty the other and
 * mark in m_validForms which one holds. The getters build the missing form and add its mark, so
 * later calls return the stored result; the members are mutable for this. An empty set counts as
 * valid in both forms.
 */
#include "kernel/KFlagsOrIndices.h"

KFlagsOrIndices::KFlagsOrIndices() : m_validForms(e_both) {}

KFlagsOrIndices::KFlagsOrIndices(const QsBoolArray& flags)
    : m_validForms(e_flags), m_flags(flags) {}

KFlagsOrIndices::KFlagsOrIndices(const QsArray<int>& indices)
    : m_validForms(e_indices), m_indices(indices) {}

KFlagsOrIndices::KFlagsOrIndices(int count, const int* indices) : m_validForms(e_both) {
  if (count > 0 && indices) {
    m_validForms = e_indices;
    m_indices.assign(indices, indices + count);
  }
}

KFlagsOrIndices::KFlagsOrIndices(const KFlagsOrIndices& other)
    : m_validForms(other.m_validForms), m_flags(other.m_flags), m_indices(other.m_indices) {}

KFlagsOrIndices::~KFlagsOrIndices() = default;

void KFlagsOrIndices::set(const KFlagsOrIndices& other) {
  if (&other == this) return;
  m_validForms = other.m_validForms;
  m_flags.copy(other.m_flags, false);
  m_indices = other.m_indices;
}

void KFlagsOrIndices::set(const QsBoolArray& flags) {
  m_validForms = e_flags;
  m_flags.copy(flags, false);
  m_indices.clear();
}

void KFlagsOrIndices::set(const QsArray<int>& indices) {
  m_validForms = e_indices;
  m_indices = indices;
  m_flags.clearArray();
}

void KFlagsOrIndices::set(int count, const int* indices) {
  if (count <= 0 || !indices) {
    clear();
    return;
  }
  m_validForms = e_indices;
  m_indices.assign(indices, indices + count);
  m_flags.clearArray();
}

const KFlagsOrIndices& KFlagsOrIndices::operator=(const KFlagsOrIndices& other) {
  set(other);
  return *this;
}

const KFlagsOrIndices& KFlagsOrIndices::operator=(const QsBoolArray& flags) {
  set(flags);
  return *this;
}

const KFlagsOrIndices& KFlagsOrIndices::operator=(const QsArray<int>& indices) {
  set(indices);
  return *this;
}

void KFlagsOrIndices::swap(KFlagsOrIndices& other) {
  std::swap(m_validForms, other.m_validForms);
  m_flags.swap(other.m_flags);
  m_indices.swap(other.m_indices);
}

// The caller receives the bit array as stored, without any conversion: if only the index list was
// valid, the set's old elements are lost.
void KFlagsOrIndices::swap(QsBoolArray& flags) {
  m_validForms = e_flags;
  m_flags.swap(flags);
  m_indices.clear();
}

void KFlagsOrIndices::swap(QsArray<int>& indices) {
  m_validForms = e_indices;
  m_flags.clearArray();
  m_indices.swap(indices);
}

void KFlagsOrIndices::clear() {
  m_validForms = e_both;
  m_flags.clearArray();
  m_indices.clear();
}

const QsBoolArray& KFlagsOrIndices::getFlags() const {
  // The marks go from 2 (indices only) to 3 (both). The list stays as it is, so {5, 2, 5} keeps
  // its order and its repeat.
  if (m_validForms == e_indices) {
    m_flags.set(m_indices);
    m_validForms |= e_flags;
  }
  return m_flags;
}

const QsArray<int>& KFlagsOrIndices::getIndices() const {
  // The list is built only when bits alone are valid, so a caller's own list is never replaced by
  // one derived from the bits.
  if (m_validForms == e_flags) {
    m_flags.getIndexesSet(m_indices);
    m_validForms |= e_indices;
  }
  return m_indices;
}

bool KFlagsOrIndices::empty() const {
  if (indicesValid()) return m_indices.empty();
  return m_flags.size() == 0;
}
