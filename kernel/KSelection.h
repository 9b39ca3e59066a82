#pragma once

#include "core/MultiRefObject.h"
#include "kernel/KEventSource.h"

// The selection of objects and sub-objects (faces, edges, points) as the kernel sees it: the
// application implements it, and selection events name it as their source. By default nothing
// is selected and nothing is done. Reference counted; its run-time type is KEventSource's.
class KSelection : public KEventSource, public virtual KClass, public virtual MultiRefObject {
public:
  KSelection() = default;
  KSelection(const KSelection& other) : KClass(other), MultiRefObject(other), KEventSource(other) {}
  KSelection& operator=(const KSelection&) { return *this; }

  virtual void clear() {}
  virtual bool hasSelectedFaces() const { return false; }
  virtual bool hasSelectedEdges() const { return false; }
  virtual bool hasSelectedPoints() const { return false; }
  virtual bool hasSelectedPrimitives() const { return false; }
  // The meaning of the flag belongs to the implementation.
  virtual void clearSelectedPoints(bool) {}
  virtual void clearSelectedEdges(bool) {}
  virtual void clearSelectedFaces(bool) {}
  virtual void clearSelectedPrimitives(bool) {}

protected:
  ~KSelection() override = default;
};
