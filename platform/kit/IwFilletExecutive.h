#pragma once

#include "platform/kit/IwContext.h"
#include "platform/kit/IwExtent.h"
#include "platform/kit/IwObject.h"
#include "platform/kit/IwStatus.h"
#include "platform/kit/IwTA.h"

#include <cstdint>

// Fillets and chamfers of chosen edges of a b-rep solid.
//
// A solver names one edge use, the law of its cross-section size and the fit tolerance and
// angles (accepted as passed); a cross-section generator names the cross-section's shape. The
// executive collects solvers and, in DoFilleting, rounds all their edges at once through
// OpenCASCADE, replacing the b-rep's faces by the result. Circular and Eiffel-tower cross-sections
// are circular arcs; a linear cross-section, like a constant-distance solver, makes a chamfer
// whose contact lines lie at the solver's size from the edge.

class IwBrep;
class IwEdgeuse;

// Shape of a cross-section; one generator may serve many solvers (borrowed by them).
class IwCrossSectionFSG {
public:
  enum Kind { CIRCULAR, LINEAR, EIFFEL_TOWER };
  virtual ~IwCrossSectionFSG() = default;
  Kind GetKind() const { return m_kind; }

protected:
  explicit IwCrossSectionFSG(Kind kind) : m_kind(kind) {}

private:
  Kind m_kind;
};

class IwCircularCrossSectionFSG : public IwCrossSectionFSG {
public:
  // rational: exact (rational) arcs rather than polynomial approximations; value accepted as
  // passed.
  IwCircularCrossSectionFSG(bool rational, double value) : IwCrossSectionFSG(CIRCULAR), m_rational(rational), m_value(value) {}
  bool IsRational() const { return m_rational; }
  double GetValue() const { return m_value; }

private:
  bool m_rational;
  double m_value;
};

class IwLinearCrossSectionFSG : public IwCrossSectionFSG {
public:
  IwLinearCrossSectionFSG() : IwCrossSectionFSG(LINEAR) {}
};

class IwEiffelTowerCrossSectionFSG : public IwCrossSectionFSG {
public:
  IwEiffelTowerCrossSectionFSG() : IwCrossSectionFSG(EIFFEL_TOWER) {}
};

// A size going linearly from start to end along the edge; the extent is accepted as passed.
class IwLinearFilletLaw {
public:
  IwLinearFilletLaw(double start, double end, const IwExtent1d* = nullptr) : m_start(start), m_end(end) {}
  double GetStart() const { return m_start; }
  double GetEnd() const { return m_end; }

private:
  double m_start, m_end;
};

// One edge use to round. The sizes are the radius (or chamfer distance) at the edge's start
// and end vertex.
class IwFilletSolver {
public:
  virtual ~IwFilletSolver() = default;
  IwEdgeuse* GetEdgeuse() const { return m_edgeuse; }
  void SetCrossSectionGenerator(const IwCrossSectionFSG* generator) { m_generator = generator; }
  const IwCrossSectionFSG* GetCrossSectionGenerator() const { return m_generator; }
  double GetStartSize() const { return m_start; }
  double GetEndSize() const { return m_end; }
  // A chamfer: a constant-distance solver, or any solver with a linear cross-section.
  bool IsChamfer() const;

protected:
  IwFilletSolver(IwEdgeuse* edgeuse, double start, double end, bool distance)
      : m_edgeuse(edgeuse), m_start(start), m_end(end), m_distance(distance) {}

private:
  IwEdgeuse* m_edgeuse;
  const IwCrossSectionFSG* m_generator = nullptr;
  double m_start, m_end;
  bool m_distance;
};

// Context, tolerance and the two angles are accepted as passed.
class IwConstantRadiusFS : public IwFilletSolver {
public:
  IwConstantRadiusFS(IwContext&, double tolerance, double angle1, double angle2, IwEdgeuse* edgeuse, double radius);
};

// The radius follows law (copied); scale and the final flag are accepted as passed.
class IwVariableRadiusFS : public IwFilletSolver {
public:
  IwVariableRadiusFS(IwContext&, double tolerance, double angle1, double angle2, IwEdgeuse* edgeuse, double scale,
                     const IwLinearFilletLaw& law, int32_t flag);
};

class IwConstantDistanceFS : public IwFilletSolver {
public:
  IwConstantDistanceFS(IwContext&, double tolerance, double angle1, double angle2, IwEdgeuse* edgeuse,
                       double distance);
};

// Why a filleting failed: 0 none, else the kit's status of the failing step.
struct IwFilletErrorInfo {
  int32_t m_status = 0;
};

class IwFilletExecutive {
public:
  IwFilletExecutive(IwContext& context, IwBrep* brep) : m_context(context), m_brep(brep) {}
  ~IwFilletExecutive();
  IwFilletExecutive(const IwFilletExecutive&) = delete;
  IwFilletExecutive& operator=(const IwFilletExecutive&) = delete;

  // Takes solver over. 1001 (solver deleted) without an edge use of this b-rep or with a size
  // that is negative or not finite.
  IwStatus LoadFilletSolver(IwFilletSolver* solver);
  // Corners where rounded edges meet are made with the faces in DoFilleting; this checks that
  // there is a b-rep.
  IwStatus CreateFilletCorners(IwFilletErrorInfo& error);
  // Rounds every loaded edge and replaces the b-rep's faces, edges and vertices by the result
  // (valid solids only). 1001, the b-rep unchanged and the last kit error id set, when
  // OpenCASCADE cannot round the edges. No solvers: 1000, nothing changed.
  IwStatus DoFilleting(IwFilletErrorInfo& error);

private:
  IwContext& m_context;
  IwBrep* m_brep;
  IwTA<IwFilletSolver*> m_solvers;
};

// The id of the last failure of a kit operation that records one (the fillet executive); 0
// before any.
int32_t getSMLibErrorID();
