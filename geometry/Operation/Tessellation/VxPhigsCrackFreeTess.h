#pragma once

#include "core/QsArray.h"
#include "geometry/Operation/Tessellation/VxPhigsRecords.h"

#include <cstdint>

// The records of the crack-free PHIGS-style tessellator, which takes a whole b-rep so that
// neighbouring faces place the same points on their shared edges: the face records (as the
// plain ones, VxPhigsRecords.h, with trimming curves that name their edge) and one edge record
// per b-rep edge, then one per segment bridging a gap in a loop. Arrays inside the face records
// are malloc'd by whoever fills them and released by VxSMLibDataConvertor's free operations.
class VxPhigsCrackFreeTess {
public:
  // A trimming curve as in the plain form, followed by the index of its edge record in the
  // b-rep record and whether the edge use runs against its edge.
  struct Ptrim_curve : ::Ptrim_curve {
    int edgeIndex;
    unsigned char reversed;
  };
  using Ptrim_loop = Ptrim_loop_of<Ptrim_curve>;
  using Ptrim_loops = Ptrim_loops_of<Ptrim_curve>;
  using Pid_nubss_data = Pid_nubss_data_of<Ptrim_curve>;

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
