#pragma once

#include "core/QsArray.h"
#include "core/Vector3f.h"
#include "kernel/KClass.h"
#include "kernel/KTexCoords.h"

#include <cstdint>

// Geometry data that has points; a registered kernel class ("KGeomData").
class KGeomData : public virtual KClass {
  K_DECLARE_CLASS(KGeomData)

  KGeomData() = default;
  KGeomData(const KGeomData& other) : KClass(other), m_points(other.m_points) {}
  KGeomData& operator=(const KGeomData& other) {
    m_points = other.m_points;
    return *this;
  }
  ~KGeomData() override = default;

  int getNumPoints() const { return m_points.size(); }
  QsArray<Vector3f>& getPoints() { return m_points; }
  const QsArray<Vector3f>& getPoints() const { return m_points; }

protected:
  QsArray<Vector3f> m_points;
};

// The kernel's polygon mesh as nested offset tables: face f owns the loops faces[f] to
// faces[f+1] - 1 (the first its outline, the others holes), loop l owns the corners loops[l]
// to loops[l+1] - 1, and every corner names a point. Texture coordinates run parallel to the
// corners. A new face set has empty tables and so reports -1 faces and -1 loops. Face and loop
// numbers passed to the accessors must be valid: the tables are read without checks.
// A registered kernel class ("KFSData").
class KFSData : public KGeomData {
  K_DECLARE_CLASS(KFSData)

  KFSData() = default;
  KFSData(const KFSData& other);
  KFSData& operator=(const KFSData& other);
  ~KFSData() override = default;

  virtual void clear();
  void copy(const KFSData& other);
  // With steal, the tables are taken from `other` (which gets this face set's old ones);
  // otherwise they are copied.
  void copy(KFSData& other, bool steal);
  void swap(KFSData& other);

  int getNumFaces() const { return m_faces.size() - 1; }
  int getNumLoops() const { return m_loops.size() - 1; }
  int getNumIndices() const { return m_indices.size(); }
  int getNumLoops(int f) const { return m_faces[f + 1] - m_faces[f]; }
  bool hasHoles(int f) const { return getNumLoops(f) > 1; }
  // The first corner of loop i of face f, and its number of corners.
  int getIndIndices(int f, int i) const { return m_loops[m_faces[f] + i]; }
  int getNumIndices(int f, int i) const {
    return m_loops[m_faces[f] + i + 1] - m_loops[m_faces[f] + i];
  }
  int* getPtrLoop(int f) { return &m_loops[m_faces[f]]; }
  int* getPtrIndex(int c) { return &m_indices[c]; }
  int* getPtrIndices(int f, int i) { return &m_indices[getIndIndices(f, i)]; }
  int* getPtrUVindices(int f, int i) { return &m_texCoords.getIndices()[getIndIndices(f, i)]; }

  QsArray<int>& getFaces() { return m_faces; }
  const QsArray<int>& getFaces() const { return m_faces; }
  QsArray<int>& getLoops() { return m_loops; }
  const QsArray<int>& getLoops() const { return m_loops; }
  QsArray<int>& getIndices() { return m_indices; }
  const QsArray<int>& getIndices() const { return m_indices; }
  KTexCoords& getTexCoords() { return m_texCoords; }
  const KTexCoords& getTexCoords() const { return m_texCoords; }

private:
  QsArray<int> m_faces;
  QsArray<int> m_loops;
  QsArray<int> m_indices;
  // Application data that the kernel carries along without reading it.
  int32_t m_reserved1 = 0;
  QsArray<Vector3f> m_reservedVectors;
  KTexCoords m_texCoords;
  KTexCoords m_reservedTexCoords;
  int32_t m_reserved2 = 0;
};
