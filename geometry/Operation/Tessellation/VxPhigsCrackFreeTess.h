#pragma once

#include "core/QsArray.h"
#include "geometry/Operation/Tessellation/VxPhigsRecords.h"

class VxTessDriver;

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

  // A point a face declares on one of its edges: a sample of its trimming curve (kind 0) or a
  // crossing of one of its grid lines (kind 1), at curve parameter t and edge parameter edge_t
  // (tmin + tmax − t for a reversed curve), with the declaring face's surface point and normal,
  // patch parameters and cell (for a crossing the cell entered, and the sides left and entered).
  // valid turns 0 for a sample within 0.001 of a crossing.
  struct Pedge_addpoint {
    int valid;
    float t;
    float edge_t;
    int kind;
    const Ptrim_curve* curve;
    Ppoint3 point;
    Pvec3 normal;
    float u;
    float v;
    const Px_nurbs_axis* x_axis;
    const Px_nurbs_axis* y_axis;
    int cell_i;
    int cell_j;
    int out_side;
    int in_side;
  };

  // An edge of the b-rep (flag 0) or a segment bridging a gap in a loop (flag 1): eight words
  // the tessellator does not read, the points the faces declared on it, their order along the
  // edge (ints, made by pxSortEdgePoints) and the flag.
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

  // Every face of the b-rep through the trimmed path in two passes, so that the faces of an
  // edge share its vertices: each face declares the samples and grid crossings it would put on
  // its edges, every edge sorts and merges them, then each face builds its trimming polylines
  // from its edges' merged points. polygons and trims (and isos when not null) hold one record
  // per face; face counts come from the driver's surface laws; flags as pxComputeNURBS. Knots
  // are not normalised. Curves of approximation types 9 to 11 share nothing and are walked in
  // the second pass only; curves without an edge (or naming no edge of the b-rep) are left out.
  // A face that cannot be tessellated gets empty records. quads is not written.
  static void pxComputeBREP(Pbrep* brep, const VxTessDriver& driver, int flags, Pid_quad_data* quads,
                            Pid_polygon_data* polygons, Pid_polyline_data* trims, Pid_polyline_data* isos);

  // The patch entry of the plain tessellator over these records (edges ignored).
  static void pxComputeNURBS(Pid_nubss_data* patch, int u_count, int v_count, int flags, Pid_quad_data* quads,
                             Pid_polygon_data* polygons, Pid_polyline_data* trims, Pid_polyline_data* isos);

  // Sorts an edge's points by edge parameter (stable) into ints and invalidates every sample
  // lying within 0.001 of a neighbouring crossing.
  static void pxSortEdgePoints(Pedge* edge);
};
