// The tessellation of the b-rep's faces into one face set (the kit's tessellator or the
// PHIGS-style one), the quad grid of a one-face b-rep, and the grid of the surface over
// parameter lists.

#include "geometry/Operation/Curves/VxNurbsSurfaceAlgo.h"

#include "core/QsBoolArray.h"
#include "geometry/Data/Geometry/VxFaceNormalsCacheData.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxPointNormalsCacheData.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxPolylineSetData.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"
#include "geometry/Data/Geometry/VxSMLibDataConvertor.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "geometry/Data/Geometry/VxTrimmedSurfaceData.h"
#include "geometry/Data/Geometry/VxTypedDataPtr.h"
#include "geometry/Operation/Tessellation/VxIwPolygonOutputCallback.h"
#include "geometry/Operation/Tessellation/VxPhigsRecords.h"
#include "geometry/Operation/Tessellation/VxPhigsTess.h"
#include "geometry/Operation/Tessellation/VxTessDriver.h"
#include "platform/kit/IwBrep.h"
#include "platform/kit/IwSurface.h"
#include "platform/kit/IwTess.h"

#include <algorithm>
#include <memory>

namespace {

// Appends every polyline of the record to the set as an open polyline.
void appendPhigsPolylines(VxPolylineSetData& set, const Pid_polyline_data& lines) {
  if (!lines.polylines || lines.num_polylines <= 0) return;
  QsArray<Vector3f> points;
  for (int k = 0; k < lines.num_polylines; ++k) {
    const Ppolyline& line = lines.polylines[k];
    points.clear();
    // A line without a point array is still added, as an empty polyline, so the set keeps one
    // entry per line of the record.
    for (int p = 0; p < line.num_points && line.points; ++p)
      points.push_back(Vector3f(line.points[p].x, line.points[p].y, line.points[p].z));
    set.addPolyline(points.begin(), points.size(), false);
  }
}

Vector3f tessVector(const Pvec3& v) { return Vector3f(v.x, v.y, v.z); }

// Whether the face is turned over when the caller gives no flag: its use and the mate lie in
// shells of different regions, the mate's region is the infinite one, and the mate runs
// against Su × Sv.
bool faceReversedInBrep(const IwFace& face) {
  // Without a mate, or with a shell missing on either side, there is no outside to compare with
  // and the face counts as not reversed.
  const IwFaceuse* use = face.GetFaceuse(0);
  const IwFaceuse* mate = use ? use->GetMate() : nullptr;
  if (!mate || !use->GetShell() || !mate->GetShell()) return false;
  const IwRegion* region = use->GetShell()->GetRegion();
  const IwRegion* mateRegion = mate->GetShell()->GetRegion();
  return region != mateRegion && mateRegion && mateRegion->IsInfinite() && mate->GetOrientation() == 2;
}

// The outputs of one run of the PHIGS-style tessellator, released together.
struct PhigsFaceOutputs {
  // The braces zero the records, so the destructor can also release a run that stopped after the
  // conversion with nothing tessellated. Points and normals must be copied out before the run goes
  // out of scope.
  Pid_nubss_data record{};
  Pid_quad_data quads{};
  Pid_polygon_data polygons{};
  Pid_polyline_data trims{};
  Pid_polyline_data isos{};
  ~PhigsFaceOutputs() {
    VxSMLibDataConvertor::freePhigsNubssData(&record);
    pxFreeQuadData(&quads);
    pxFreePolygonData(&polygons);
    pxFreePolylineData(&trims, false);
    pxFreePolylineData(&isos, true);
  }
};

// The polygons of a trimmed face as a face set over the pool's used points, with their
// normals appended to the lists given.
void appendPolygonFaces(VxFaceSetData& out, const Pid_polygon_data& polygons, bool reversed,
                        QsArray<Vector3f>* pointNormals, QsArray<Vector3f>* cornerNormals,
                        QsArray<Vector3f>* faceNormals) {
  // The highest index used by a polygon decides how many points are taken. It stays -1 when no
  // polygon has corners, and then no point is copied.
  int last = -1;
  for (int k = 0; k < polygons.num_polygons; ++k) {
    const Pint_list& polygon = polygons.polygons[k];
    for (int s = 0; s < polygon.num_ints && polygon.ints; ++s) last = std::max(last, polygon.ints[s]);
  }
  VxFaceSetData set;
  // Points below the highest index are copied even if no polygon uses them, so the polygon indices
  // stay valid without renumbering.
  for (int p = 0; p <= last; ++p)
    set.m_points.push_back(Vector3f(polygons.points[p].x, polygons.points[p].y, polygons.points[p].z));
  // Faces and loops are offset lists that begin with 0 and hold one entry more than they have
  // items. A triangle followed by a quad gives loops {0, 3, 7} and faces {0, 1, 2}, each face
  // having one loop.
  set.m_faces.assign(1, 0);
  set.m_loops.assign(1, 0);
  for (int k = 0; k < polygons.num_polygons; ++k) {
    const Pint_list& polygon = polygons.polygons[k];
    for (int s = 0; s < polygon.num_ints && polygon.ints; ++s) set.m_vertices.push_back(polygon.ints[s]);
    set.m_loops.push_back(set.m_vertices.size());
    set.m_faces.push_back(set.m_loops.size() - 1);
  }
  // One normal per copied point, in the same order, so the list stays parallel to the points once
  // the set has been appended.
  if (pointNormals && polygons.normals)
    for (int p = 0; p <= last; ++p) pointNormals->push_back(tessVector(polygons.normals[p]));
  if (faceNormals && polygons.polygon_normals)
    for (int k = 0; k < polygons.num_polygons; ++k) faceNormals->push_back(tessVector(polygons.polygon_normals[k]));
  // The list may already hold corners of earlier faces. This start position confines the reversal
  // below to the corners added here.
  const int firstCorner = cornerNormals ? cornerNormals->size() : 0;
  const bool corners = cornerNormals && polygons.normals;
  if (corners)
    for (int v : set.m_vertices) cornerNormals->push_back(tessVector(polygons.normals[v]));
  // Turning a face over reverses the corner order within each loop. The corner normals are
  // reversed in step, so each stays with its vertex, and are then negated.
  if (reversed) {
    for (int l = 0; l + 1 < set.m_loops.size(); ++l) {
      const int begin = set.m_loops[l], end = set.m_loops[l + 1];
      std::reverse(set.m_vertices.begin() + begin, set.m_vertices.begin() + end);
      if (!corners) continue;
      std::reverse(cornerNormals->begin() + firstCorner + begin, cornerNormals->begin() + firstCorner + end);
      for (int s = begin; s < end; ++s) (*cornerNormals)[firstCorner + s] *= -1.0f;
    }
  }
  out.addData(set);
}

// The corner normals within 0.00001 of zero take their point's normal, else their face's,
// else (0, 0, 1).
void repairCornerNormals(const VxFaceSetData& out, QsArray<Vector3f>& cornerNormals) {
  const Vector3f zero(0, 0, 0);
  const float eps = 0.00001f;
  // Both caches cover the entire face set, so they are built only if at least one normal needs
  // replacing.
  if (std::none_of(cornerNormals.begin(), cornerNormals.end(), [&](const Vector3f& n) { return n.equalsEps(zero, eps); }))
    return;
  VxFaceNormalsCacheData faceCache;
  faceCache.buildCache(&out.m_points, &out.m_faces, &out.m_loops, &out.m_vertices);
  VxPointNormalsCacheData pointCache;
  // The point normals are derived from the face normals, so the face cache has to be built first.
  pointCache.buildCache(&out.m_points, &out.m_faces, &out.m_loops, &out.m_vertices, &faceCache.m_normals);
  const int faces = out.m_faces.size() - 1;
  for (int f = 0; f < faces; ++f) {
    for (int l = out.m_faces[f]; l < out.m_faces[f + 1]; ++l) {
      // Corner s of the face set and entry s of the list belong together. The second bound keeps
      // the loop inside a list that is shorter than the corners.
      for (int s = out.m_loops[l]; s < out.m_loops[l + 1] && s < cornerNormals.size(); ++s) {
        Vector3f& n = cornerNormals[s];
        if (!n.equalsEps(zero, eps)) continue;
        const int p = out.m_vertices[s];
        // Each fallback is tested again, because a point or face normal can itself be close to
        // zero, for instance on a face without area. The constant at the end guarantees a usable
        // direction.
        if (p < pointCache.m_normals.size()) n = pointCache.m_normals[p];
        if (n.equalsEps(zero, eps) && f < faceCache.m_normals.size()) n = faceCache.m_normals[f];
        if (n.equalsEps(zero, eps)) n = Vector3f(0, 0, 1);
      }
    }
  }
}

}  // namespace

// Chooses the tessellator by m_tessMethod: 0 for the kit's, 1 for the PHIGS-style one. Any other
// value, or a missing b-rep, returns with all outputs as they were.
void VxNurbsSurfaceAlgo::tesselateFromIwBrep(VxFaceSetData& out, QsArray<int>& faceStarts, TessResultCurves& curves,
                                             QsArray<Vector3f>* pointNormals, QsArray<Vector3f>* cornerNormals,
                                             QsArray<Vector3f>* faceNormals, const VxTessDriver& driver,
                                             const QsBoolArray* reversedFaces) {
  if (!m_brep) return;
  if (m_tessMethod == 0)
    tesselateFromIwBrepSMLib(out, faceStarts, curves, pointNormals, cornerNormals, faceNormals, driver, reversedFaces);
  else if (m_tessMethod == 1)
    tesselateFromIwBrepPhigs(out, faceStarts, curves, pointNormals, cornerNormals, faceNormals, driver, reversedFaces);
}

// Runs the kit's tessellator on a copy of the b-rep, collects the polygons through a callback and
// swaps the collected lists into the outputs, replacing their content. The face normal list is not
// used on this path, so a caller that passes one finds it unchanged.
void VxNurbsSurfaceAlgo::tesselateFromIwBrepSMLib(VxFaceSetData& out, QsArray<int>& faceStarts,
                                                  TessResultCurves& curves, QsArray<Vector3f>* pointNormals,
                                                  QsArray<Vector3f>* cornerNormals, QsArray<Vector3f>*,
                                                  const VxTessDriver& driver, const QsBoolArray* reversedFaces) {
  // A negative count is raised to 0 first, since the cast to unsigned would turn it into a huge
  // one.
  const IwCurveTessDriver curveDriver(uint32_t(std::max(driver.m_curveCount0, 0)), driver.m_smlibParam0,
                                      driver.m_smlibParam2, driver.m_smlibParam3, driver.m_smlibParam8, 0);
  const IwSurfaceTessDriver surfaceDriver(driver.m_smlibParam0, driver.m_smlibParam2, driver.m_smlibParam3,
                                          driver.m_smlibParam5, driver.m_smlibParam8, driver.m_smlibParam7);
  IwTess tess(VxSolidaneGlobals::getIwContext(), curveDriver, surfaceDriver);
  // One collector serves the process; it lives until unload.
  static VxIwPolygonOutputCallback callback;

  // Working on a copy leaves the held b-rep as it is. The copy must outlive both output passes and
  // the swaps below, because the collector refers to it.
  const std::unique_ptr<IwBrep> copy(new IwBrep(*m_brep));
  // The collector is shared between calls, so it is set up afresh for this b-rep, and only one run
  // at a time may use it.
  callback.initialize(copy.get(), reversedFaces);
  IwStatus status = IW_SUCCESS;
  tess.DoTessellation(copy.get(), status);
  // The choice of normals must be in place before the polygons are put out, as the collector
  // gathers them during that pass.
  callback.m_wantPointNormals = pointNormals != nullptr;
  callback.m_wantVertexNormals = cornerNormals != nullptr;
  callback.SetDoNormals(pointNormals || cornerNormals);
  callback.SetOutputType(IW_PO_FACE_MESHES);
  tess.OutputPolygons(callback);
  // Outlines need a second pass in wireframe mode. It is made only on request and feeds the same
  // collector, which keeps the edge lines apart from the faces.
  if (curves.outlineCurves) {
    callback.SetOutputType(IW_PO_WIREFRAME);
    tess.OutputPolygons(callback);
  }

  out.m_points.swap(callback.m_points);
  out.m_faces.swap(callback.m_faces);
  out.m_loops.swap(callback.m_loops);
  out.m_vertices.swap(callback.m_vertices);
  out.m_allQuads = false;
  // Both normal lists are filled when both are asked for.
  if (pointNormals) pointNormals->swap(callback.m_pointNormals);
  if (cornerNormals) cornerNormals->swap(callback.m_vertexNormals);
  faceStarts.swap(callback.m_faceRanges);
  if (curves.outlineCurves) {
    curves.outlineCurves->clear();
    // Each collected line is swapped into a new entry, which moves its points across without
    // copying them.
    for (VxPolylineData& line : callback.m_edgePolylines) {
      curves.outlineCurves->emplace_back();
      curves.outlineCurves->back().swapData(line);
    }
  }
  // The collector's lists refer to the copy, which goes now.
  callback.initialize(nullptr, nullptr);
}

// Tessellates the faces one at a time and appends each result to one face set, with the normal
// lists growing in step. Per-face curves and edges are stored under the face's index in the b-rep.
// A face yields either polygons or a regular grid, and the grid case derives borders, iso curves
// and face normals itself.
void VxNurbsSurfaceAlgo::tesselateFromIwBrepPhigs(VxFaceSetData& out, QsArray<int>& faceStarts,
                                                  TessResultCurves& curves, QsArray<Vector3f>* pointNormals,
                                                  QsArray<Vector3f>* cornerNormals, QsArray<Vector3f>* faceNormals,
                                                  const VxTessDriver& driver, const QsBoolArray* reversedFaces) {
  IwTA<IwFace*> faces;
  m_brep->GetFaces(faces);
  const int n = int(faces.GetSize());
  // The lists get one entry per face up front, so index i means face i even where a face is
  // skipped or has no curves.
  if (curves.faceBoundaryCurves) curves.faceBoundaryCurves->assign(n, VxPolylineSetData());
  if (curves.faceIsoCurves) curves.faceIsoCurves->assign(n, VxPolylineSetData());
  if (curves.faceEdges) curves.faceEdges->assign(n, QsArray<IwEdge*>());
  if (pointNormals) pointNormals->clear();
  if (cornerNormals) cornerNormals->clear();
  if (faceNormals) faceNormals->clear();
  out.clearData();
  // The list opens with 0 and gains the running total after each converted face: faces giving 3
  // and 5 polygons lead to {0, 3, 8}.
  faceStarts.assign(1, 0);
  // Normals are requested only when point or corner normals are wanted. Face normals alone do not
  // set the flag.
  const int flags = pointNormals || cornerNormals ? 1 : 0;

  for (int i = 0; i < n; ++i) {
    IwFace* face = faces[i];
    PhigsFaceOutputs run;
    QsArray<IwEdge*>* edges = curves.faceEdges ? &(*curves.faceEdges)[i] : nullptr;
    // A face that cannot be converted contributes no polygons. Its edge list is emptied, since the
    // conversion may have filled part of it.
    if (!face || VxSMLibDataConvertor::IwToPhigs(&run.record, edges, *face, driver, true) != IW_SUCCESS) {
      if (edges) edges->clear();
      continue;
    }
    // The caller's flag wins where its list reaches this face; beyond the list's end the
    // orientation is worked out from the b-rep.
    const bool reversed = reversedFaces && i < reversedFaces->size() ? reversedFaces->get(i)
                                                                     : faceReversedInBrep(*face);
    pxComputeNURBS(&run.record, driver.computeSurfTessU(run.record.uKnotCount),
                   driver.computeSurfTessV(run.record.vKnotCount), flags, &run.quads, &run.polygons, &run.trims,
                   &run.isos);

    const Pid_polygon_data& polygons = run.polygons;
    const Pid_quad_data& quads = run.quads;
    // Polygons take precedence: the grid is looked at only when there are none.
    if (polygons.num_polygons > 0 && polygons.points && polygons.polygons) {
      appendPolygonFaces(out, polygons, reversed, pointNormals, cornerNormals, faceNormals);
    } else if (quads.num_u > 0 && quads.num_v > 0 && quads.points) {
      VxQuadMeshData mesh;
      // Points run row by row with num_u columns, so the point at column c and row r has index r *
      // num_u + c. The normals of the grid use the same index.
      mesh.m_nbColumns = quads.num_u;
      mesh.m_nbRows = quads.num_v;
      const int count = quads.num_u * quads.num_v;
      for (int p = 0; p < count; ++p) mesh.m_points.push_back(Vector3f(quads.points[p].x, quads.points[p].y, quads.points[p].z));
      if (quads.num_u > 1 && quads.num_v > 1) {
        IwTA<IwEdge*> faceEdges;
        face->GetEdges(faceEdges);
        // An untrimmed face with four edges gets its boundary from the grid: first column, first
        // row, last column, last row. This needs both the boundary and the edge lists, because the
        // face's edges are recorded alongside the four lines.
        if (run.trims.num_polylines <= 0 && curves.faceBoundaryCurves && curves.faceEdges &&
            faceEdges.GetSize() == 4) {
          VxPolylineSetData& boundary = (*curves.faceBoundaryCurves)[i];
          VxPolylineData line;
          mesh.getColumnCopy(line, 0);
          boundary.addPolyline(line);
          mesh.getRowCopy(line, 0);
          boundary.addPolyline(line);
          mesh.getColumnCopy(line, quads.num_u - 1);
          boundary.addPolyline(line);
          mesh.getRowCopy(line, quads.num_v - 1);
          boundary.addPolyline(line);
          QsArray<IwEdge*>& edgeList = (*curves.faceEdges)[i];
          edgeList.clear();
          for (uint32_t e = 0; e < faceEdges.GetSize(); ++e) edgeList.push_back(faceEdges[e]);
        }
        // Without iso curves from the tessellator, one middle column and one middle row stand in.
        // A 5 by 5 grid gives column 2 and row 2, a 4 by 4 grid column 1 and row 2.
        if (run.isos.num_polylines <= 0 && curves.faceIsoCurves) {
          VxPolylineSetData& isos = (*curves.faceIsoCurves)[i];
          VxPolylineData line;
          mesh.getColumnCopy(line, (quads.num_u - 1) / 2);
          isos.addPolyline(line);
          mesh.getRowCopy(line, quads.num_v / 2);
          isos.addPolyline(line);
        }
      }
      // The grid's quads run against Su × Sv: flipped they face along the surface's normal.
      VxFaceSetData set;
      set.replaceData(mesh, !reversed);
      const bool gridNormals = quads.normals != nullptr;
      // Corner normals are looked up by vertex index after the flip, so they follow the final
      // corner order. Only their sign still depends on the reversal.
      if (cornerNormals && gridNormals)
        for (int v : set.m_vertices) cornerNormals->push_back(tessVector(quads.normals[v]) * (reversed ? -1.0f : 1.0f));
      // Point normals are the grid's, as the polygon path gives them.
      if (pointNormals)
        for (int p = 0; p < set.m_points.size(); ++p)
          pointNormals->push_back(gridNormals && p < count ? tessVector(quads.normals[p]) : Vector3f(0, 0, 0));
      // One normal per face, so that the list keeps matching the faces.
      if (faceNormals) {
        // Computed from the quads after the flip, so these normals already agree with the final
        // orientation and need no change of sign.
        VxFaceNormalsCacheData normals;
        normals.buildCache(&set.m_points, &set.m_faces, &set.m_loops, &set.m_vertices);
        for (const Vector3f& normal : normals.m_normals) faceNormals->push_back(normal);
      }
      // The set is appended even without quads, so its points stay in step with the point normals
      // added above.
      out.addData(set);
    }
    // Recorded for each converted face, also for one that gave nothing, which then shows up as an
    // empty range.
    faceStarts.push_back(out.getNumFaces());
    if (run.trims.num_polylines > 0 && curves.faceBoundaryCurves) {
      (*curves.faceBoundaryCurves)[i].clearData();
      appendPhigsPolylines((*curves.faceBoundaryCurves)[i], run.trims);
    }
    if (run.isos.num_polylines > 0 && curves.faceIsoCurves) {
      (*curves.faceIsoCurves)[i].clearData();
      appendPhigsPolylines((*curves.faceIsoCurves)[i], run.isos);
    }
  }
  // Done once at the end, because the corner list runs over the whole face set and the point
  // normals are computed from all of its faces.
  if (cornerNormals) repairCornerNormals(out, *cornerNormals);
}

// Returns whether the b-rep has exactly one face, not whether a mesh was made: true also comes
// back when the conversion fails or no grid results. In those cases the former points of the mesh
// are not replaced.
bool VxNurbsSurfaceAlgo::tesselateFromIwBrep(VxQuadMeshData& mesh, const VxTessDriver& driver,
                                             const QsBoolArray* reversedFaces) {
  if (!m_brep) return false;
  IwTA<IwFace*> faces;
  m_brep->GetFaces(faces);
  if (faces.GetSize() != 1 || !faces[0]) return false;
  PhigsFaceOutputs run;
  if (VxSMLibDataConvertor::IwToPhigs(&run.record, nullptr, *faces[0], driver, true) != IW_SUCCESS) return true;
  // The step counts are the driver's fixed ones, not derived from the knots as in the face set
  // version, and normals are not requested. Of the outputs only the grid is read.
  pxComputeNURBS(&run.record, driver.m_fixedCountU, driver.m_fixedCountV, 0, &run.quads, &run.polygons, &run.trims,
                 &run.isos);
  const Pid_quad_data& quads = run.quads;
  if (quads.num_u > 0 && quads.num_v > 0 && quads.points) {
    // The old content is dropped only once a usable grid is there.
    mesh.clearData();
    mesh.m_nbColumns = quads.num_u;
    mesh.m_nbRows = quads.num_v;
    const int count = quads.num_u * quads.num_v;
    for (int p = 0; p < count; ++p) mesh.m_points.push_back(Vector3f(quads.points[p].x, quads.points[p].y, quads.points[p].z));
  }
  // Only an explicit flag for face 0 turns the mesh over; the orientation in the b-rep is not
  // consulted here.
  if (reversedFaces && reversedFaces->size() > 0 && reversedFaces->get(0)) mesh.reverseFaces();
  return true;
}

// A surface with trimming loops goes through the tessellator into a face set; any other is sampled
// over parameter lists into a quad mesh. The result is true on each path, so it says nothing about
// whether geometry was produced.
bool VxNurbsSurfaceAlgo::buildSurface(VxTypedDataPtr& out, int stepsU, int stepsV, const QsArray<float>* uParams,
                                      const QsArray<float>* vParams, const VxTessDriver* driver) {
  if (m_trimmedSurface && m_trimmedSurface->getNumLoops() > 0) {
    // Trimmed surfaces need the driver's settings; without them out keeps what it had.
    if (!driver) return true;
    // A held object of the right type is filled again; otherwise a new one replaces it. The quad
    // mesh below follows the same rule.
    if (out.getType() != VxFaceSetData::initDataType() || !out.getPtr()) out.set(new VxFaceSetData);
    QsArray<int> faceStarts;
    TessResultCurves curves;
    tesselateFromIwBrep(*static_cast<VxFaceSetData*>(out.getPtr()), faceStarts, curves, nullptr, nullptr, nullptr,
                        *driver, nullptr);
    return true;
  }
  if (out.getType() != VxQuadMeshData::initDataType() || !out.getPtr()) out.set(new VxQuadMeshData);
  const QsArray<float>* uList = nullptr;
  const QsArray<float>* vList = nullptr;
  // Lists with fewer than two values are replaced by the surface's knots. The pointer tests cover
  // a surface that has no knots to offer, in which case the mesh is not filled.
  if (createGoodParams(uParams, vParams, uList, vList) && uList && vList)
    buildQuadMeshFromNurbsCache(*static_cast<VxQuadMeshData*>(out.getPtr()), stepsU, stepsV, *uList, *vList);
  return true;
}

// Samples the kit surface at each pair of u and v values, with stepsU or stepsV steps per interval
// of the lists. Columns follow u and rows follow v.
void VxNurbsSurfaceAlgo::buildQuadMeshFromNurbsCache(VxQuadMeshData& mesh, int stepsU, int stepsV,
                                                     const QsArray<float>& uList, const QsArray<float>& vList) {
  VxQuadMeshClosure closure;
  // Closure is taken from the control net, and without a trimmed surface the default is used. It
  // is set before the surface test, so it changes even when no points can be computed.
  if (m_trimmedSurface) closure = m_trimmedSurface->getCVs()->m_closure;
  mesh.setClosure(closure);
  const bool openColumns = !closure.areColumnsClosed();
  const bool openRows = !closure.areRowsClosed();
  if (!m_surface) return;
  mesh.m_points.clear();
  // Negative counts become 0, which keeps the sizes below from going negative.
  stepsU = std::max(stepsU, 0);
  stepsV = std::max(stepsV, 0);
  // An empty list would make size() - 1 negative, so the mesh is left with no rows and no columns.
  if (uList.empty() || vList.empty()) {
    mesh.m_nbColumns = mesh.m_nbRows = 0;
    return;
  }
  // A closed direction leaves out its last sample, which would repeat the first. Three u values
  // with 4 steps give 2 * 4 + 1 = 9 columns when open and 8 when closed. Closed rows affect the
  // column count, and closed columns the row count.
  const int columns = stepsU * (uList.size() - 1) + (openRows ? 1 : 0);
  const int rows = stepsV * (vList.size() - 1) + (openColumns ? 1 : 0);
  mesh.m_nbColumns = columns;
  mesh.m_nbRows = rows;
  mesh.m_points.resize(rows * columns);

  // The values of one direction: every interval cut into steps, then the last value when open.
  auto samples = [](const QsArray<float>& list, int steps, bool open) {
    // For {0, 1} with 2 steps this yields 0 and 0.5, plus 1 when open. The last value is added as
    // it stands, not computed, so the end is hit exactly.
    QsArray<double> values;
    for (int i = 0; i + 1 < list.size(); ++i)
      for (int k = 0; k < steps; ++k) values.push_back(list[i] + (list[i + 1] - list[i]) * double(k) / steps);
    if (open) values.push_back(list.back());
    return values;
  };
  // The lists have exactly as many entries as there are columns and rows, since both follow the
  // same formula. The unchecked indexing in the loops depends on that, so a change to one must be
  // made to the other.
  const QsArray<double> us = samples(uList, stepsU, openRows);
  const QsArray<double> vs = samples(vList, stepsV, openColumns);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      IwVector3d point;
      m_surface->EvaluatePoint(IwVector2d(us[column], vs[row]), point);
      mesh.m_points[columns * row + column] = Vector3f(float(point.x()), float(point.y()), float(point.z()));
    }
  }
}
