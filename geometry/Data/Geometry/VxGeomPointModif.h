#pragma once

#include "core/QsArray.h"
#include "core/QsBoolArray.h"

#include <cstdint>

// State of the point part of a change record.
enum VxGeomPointModifType : int32_t {
  e_pointModifNone = 0,      // no point moved
  e_pointModifDefined = 1,   // the moved points are listed
  e_pointModifUndefined = 2  // points moved, which ones is not recorded
};

// Which points of a record moved (positions changed, numbering kept): a list of indices or one
// bit per point, each form built from the other on demand (also on a const record). In state 1
// at least one form is current; a stale form is empty.
class VxGeomPointModif {
public:
  VxGeomPointModif();
  VxGeomPointModif(const VxGeomPointModif& other) = default;
  VxGeomPointModif& operator=(const VxGeomPointModif& other) = default;

  bool isNone() const { return m_modifType == e_pointModifNone; }
  bool isUndefined() const { return m_modifType == e_pointModifUndefined; }
  VxGeomPointModifType getModifType() const { return m_modifType; }
  void setModifType(VxGeomPointModifType type) { m_modifType = type; }

  void clearModif();
  void setUndefinedModif();

  // Replace one form (the other becomes stale); the state is kept.
  void setModifIndices(const QsArray<int>& indices);
  void setModifIndices(int n, const int* indices);
  void setModifFlags(const QsBoolArray& flags);
  // State 1, then the matching form.
  void setModif(const QsArray<int>& indices);
  void setModif(int n, const int* indices);
  void setModif(const QsBoolArray& flags);
  void setModif(const VxGeomPointModif& other) { *this = other; }
  void swapModif(VxGeomPointModif& other);

  const QsArray<int>& getModifIndices() const;
  const QsBoolArray& getModifFlags() const;

  // Union with the points a later edit moved.
  void addModif(const VxGeomPointModif& later);

protected:
  bool buildModifIndices() const;
  bool buildModifFlags() const;
  void invalidModifIndices();
  void invalidModifFlags();

private:
  friend class VxGeomModif;

  VxGeomPointModifType m_modifType = e_pointModifNone;
  mutable bool m_modifIndicesValid = true;
  mutable QsArray<int> m_modifIndices;
  mutable bool m_modifFlagsValid = true;
  mutable QsBoolArray m_modifFlags;
};
