#pragma once

#include "core/QsArray.h"
#include "core/QsBoolArray.h"

#include <cstdint>

// A set of element numbers held in the form it was given (a bit array or an index list); the
// other form is built on the first request. An index list given by the caller is kept exactly
// as given, order and repeats included.
class KFlagsOrIndices {
public:
  KFlagsOrIndices();
  explicit KFlagsOrIndices(const QsBoolArray& flags);
  explicit KFlagsOrIndices(const QsArray<int>& indices);
  KFlagsOrIndices(int count, const int* indices);
  KFlagsOrIndices(const KFlagsOrIndices& other);
  ~KFlagsOrIndices();

  void set(const KFlagsOrIndices& other);
  void set(const QsBoolArray& flags);
  void set(const QsArray<int>& indices);
  void set(int count, const int* indices);
  const KFlagsOrIndices& operator=(const KFlagsOrIndices& other);
  const KFlagsOrIndices& operator=(const QsBoolArray& flags);
  const KFlagsOrIndices& operator=(const QsArray<int>& indices);

  void swap(KFlagsOrIndices& other);
  void swap(QsBoolArray& flags);
  void swap(QsArray<int>& indices);
  void clear();

  const QsBoolArray& getFlags() const;
  const QsArray<int>& getIndices() const;
  bool flagsValid() const { return (m_validForms & e_flags) != 0; }
  bool indicesValid() const { return (m_validForms & e_indices) != 0; }
  // With only the bit array valid this tests its size, not its bits: a sized array without a
  // set bit is not empty until getIndices() has listed it.
  bool empty() const;

private:
  enum : int32_t { e_flags = 1, e_indices = 2, e_both = 3 };

  mutable int32_t m_validForms;
  mutable QsBoolArray m_flags;
  mutable QsArray<int> m_indices;
};
