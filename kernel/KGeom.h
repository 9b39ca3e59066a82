#pragma once

#include "core/MultiRefObject.h"
#include "kernel/KClass.h"

class KGeomData;

// A geometry object of the kernel: geometry data with the data derived from it, shared by
// reference count. The crease angle is, despite its name, the cosine threshold of corner-normal
// smoothing: cos(50.5 degrees) = 0.63607824 by default. Registered as "KGeom" (parent KClass);
// abstract, so the type system builds and clones none.
class KGeom : public virtual KClass, public virtual MultiRefObject {
  K_DECLARE_CLASS(KGeom)

  KGeom();
  // A copy is a new, unreferenced object with the same crease angle.
  KGeom(const KGeom& other) : KClass(other), MultiRefObject(), m_creaseAngle(other.m_creaseAngle) {}
  KGeom& operator=(const KGeom& other) {
    MultiRefObject::operator=(other);
    m_creaseAngle = other.m_creaseAngle;
    return *this;
  }
  ~KGeom() override = default;

  float getCreaseAngle() const { return m_creaseAngle; }
  void setCreaseAngle(float creaseCosine) { m_creaseAngle = creaseCosine; }

  virtual const KGeomData& getData() const = 0;
  // A new copy of the data, owned by the caller.
  virtual KGeomData* getDataCopy() const = 0;
  // Forgets all derived data.
  virtual void clearCaches() const = 0;

private:
  float m_creaseAngle;
};
