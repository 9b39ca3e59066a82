#pragma once

#include "core/QsArray.h"

#include <cstdint>

// The records of the crack-free PHIGS-style tessellator, which takes a whole b-rep so that
// neighbouring faces place the same points on their shared edges: the face records (as the
// plain ones, VxPhigsRecords.h, with trimming curves that name their edge) and one edge record
// per b-rep edge, then one per segment bridging a gap in a loop. Arrays inside the face records
// are malloc'd by whoever fills them and released by VxSMLibDataConvertor's free operations.
class VxPhigsCrackFreeTess {
public:
  union Ptrim_approx_value {
    int count;
    float value;
  };

  // A trimming curve as in the plain form, plus the index of its edge record in the b-rep
  // record and whether the edge use runs against its edge.
  struct Ptrim_curve {
    int first;
    int approxType;
    Ptrim_approx_value approxValue;
    int fourth;
    int order;
    int knotCount;
    float* knots;
    float tmin;
    float tmax;
    int rationality;
    int pointCount;
    float* points;
    int edgeIndex;
    unsigned char reversed;
  };

  struct Ptrim_loop {
    int curveCount;
    Ptrim_curve* curves;
  };

  struct Ptrim_loops {
    int loopCount;
    Ptrim_loop* loops;
  };

  struct Pid_nubss_data {
    int uOrder;
    int vOrder;
    int uKnotCount;
    float* uKnots;
    int vKnotCount;
    float* vKnots;
    int rationality;
    int uPointCount;
    int vPointCount;
    float* points;
    Ptrim_loops* trimming;
  };

  // A point the tessellator adds on a shared edge: its edge parameter and model-space point.
  struct Pedge_addpoint {
    float t;
    float point[3];
  };

  // An edge of the b-rep (flag 0) or a segment bridging a gap in a loop (flag 1): eight working
  // words of the tessellator, the points added on it and a list of ints.
  struct Pedge {
    int32_t words[8] = {};
    QsArray<Pedge_addpoint> addedPoints;
    QsArray<int> ints;
    int flag = 0;
  };

  // Every face record of a b-rep in the kit's face order, and the edge records.
  struct Pbrep {
    QsArray<Pid_nubss_data> faces;
    QsArray<Pedge> edges;
  };
};
