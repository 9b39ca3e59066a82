#pragma once

#include "core/QsArray.h"
#include "core/QsBoolArray.h"
#include "core/Vector2f.h"
#include "core/Vector3f.h"
#include "geometry/Data/Geometry/VxEdgeData.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetDesc.h"
#include "geometry/Data/Geometry/VxFaceSetTopologyCacheData.h"
#include "geometry/Data/Geometry/VxFacesAroundPointCacheData.h"
#include "geometry/Data/Geometry/VxGeomPointModif.h"

#include <memory>

class IwBSplineSurface;
class VxCoordsUVWData;
class VxIwBrepData;
class VxQuadMeshData;

// One face of a subdivision level of the NURBS output and where its four children sit in the
// next level: child (0, 0) at the face's corner 0, (1, 0) at corner 1, (1, 1) at corner 2,
// (0, 1) at corner 3. Only a quad's children are filled.
struct VxSubDivItem {
  bool m_quad = false;
  bool m_used = false;
  int m_child00 = 0;
  int m_child10 = 0;
  int m_child11 = 0;
  int m_child01 = 0;
};

// Catmull-Clark refinement of a control mesh, kept level by level.
//
// Level 0 is a copy of the control mesh (plus its level-0 displacements); level L + 1 is
// computed from level L. Levels 1 and up are all-quad meshes numbered in three blocks: the
// vertex points (one per point of level L, same index), the edge points (nP + e for edge e of
// level L in sorted edge order) and the face points (nP + nE + f). Face f of level L gives one
// quad per corner of its outer loop, quad k sitting where the loop's edge k ends; holes are not
// subdivided. Every point and face of every level remembers what it descends from in the control
// mesh (the lineage), which carries the sharp control edges up and binds the finest level back
// to the control mesh.
//
// The object is long-lived: it keeps every level, brings them up to date after point edits
// (only the points that depend on a moved point are recomputed), stores per-level point
// displacements and pushes them down when the range (the finest level) is lowered. The finest
// mesh can be lent to the caller without a copy; while it is lent, the operations that need it
// take the caller's mesh as an extra argument.
//
// Every level mesh is checked against its lineage before it is read or written: a mesh whose
// point count disagrees (for instance the empty meshes of a copy that carried the state but not
// the meshes) makes updates and displacements refuse, and a range update rebuild.
class VxCatmullClarkAlgo {
public:
  VxCatmullClarkAlgo();
  // Default members, then copy(other, 7): the level meshes are not copied.
  VxCatmullClarkAlgo(const VxCatmullClarkAlgo& other);
  VxCatmullClarkAlgo& operator=(const VxCatmullClarkAlgo&) = delete;
  ~VxCatmullClarkAlgo();

  // Bit 1: range, crease flags, tessellate-only flags, displacements. Bit 2: the control view
  // and the record of changed control points. Bit 4: validity levels, lent and update flags,
  // pending flags, binding tables, the result record, topologies, lineage and crease bits.
  void copy(const VxCatmullClarkAlgo& other, int flags);
  // Back to nothing built (range 2, no displacement); meshes and topologies stay until the next
  // build replaces them.
  void reset();

  // Configuration, read by the next build or update.
  void setControl(VxFaceSetDesc& desc) { m_control = desc; }
  const VxFaceSetDesc& getControl() const { return m_control; }
  // One bit per control edge, in sorted edge order (smaller point, then larger point).
  void setEdgeCreaseFlags(const QsBoolArray& flags) { m_edgeCreaseFlags = flags; }
  void swapEdgeCreaseFlags(QsBoolArray& flags) { m_edgeCreaseFlags.swap(flags); }
  void clearEdgeCreaseFlags() { m_edgeCreaseFlags.clearArray(); }
  const QsBoolArray& getEdgeCreaseFlags() const { return m_edgeCreaseFlags; }
  // The step from level `level` to level + 1 only splits (no smoothing).
  void setTesselateOnly(bool on, int level);
  void setTesselateOnly(const QsBoolArray& flags) { m_tesselateOnly = flags; }
  void setCtrlPointModif(const VxGeomPointModif& modif) { m_ctrlPointModif = modif; }
  const VxGeomPointModif& getCtrlPointModif() const { return m_ctrlPointModif; }
  const VxGeomPointModif& getResPointModif() const { return m_resPointModif; }
  // The control points changed: every level's positions are stale.
  void notifyPointModifRange0() { m_upperLevelGeomValid = -1; }

  int getUpperLevelTopoValid() const { return m_upperLevelTopoValid; }
  int getUpperLevelGeomValid() const { return m_upperLevelGeomValid; }
  bool getResAtRangeSwaped() const { return m_resAtRangeSwaped; }

  // The mesh of a level; the list grows to level + 1 entries (new ones empty) when shorter.
  const VxFaceSetData& getSmoothingResult(int level);
  const VxFaceSetData& getSmoothingResult() { return getSmoothingResult(m_range); }
  // Null when the level has no stored topology.
  const VxFaceSetTopologyCacheData* getTopoAtLevel(int level) const;
  const QsArray<int>& getCtrlFaceFaceBlocks() const { return m_ctrlFaceFaceBlocks; }
  const QsArray<QsArray<int>>& getCtrlEdgePointsInd() const { return m_ctrlEdgePointsInd; }
  QsArray<QsArray<Vector3f>>& getPointsDisp() { return m_pointsDisp; }
  const QsArray<QsArray<Vector3f>>& getPointsDisp() const { return m_pointsDisp; }
  // Lineage of a level (empty for a level not built): 0 control point, 1 on a control edge,
  // -1 inside a control face; the control element; the position along the control edge over 2^L.
  const QsArray<int>& getPointKind(int level) const;
  const QsArray<int>& getPointCtrlIndex(int level) const;
  const QsArray<int>& getPointEdgeParam(int level) const;
  const QsArray<int>& getFaceCtrlIndex(int level) const;
  // One bit per edge of level L (edge order of its topology): set for a sharp edge.
  const QsBoolArray* getCreaseFlagsAtLevel(int level) const;
  void addMemoryUsed(unsigned& used, unsigned& reserved) const;

  // Lending the finest mesh: the caller's mesh and level R exchange their contents.
  bool swapSmoothResultForGeom(VxFaceSetData& geom);
  bool restoreSwapedResAtRange(VxFaceSetData& geom);

  // Full build of levels 0 to R and of the binding tables. False, nothing changed, for an
  // incomplete control view or a control mesh whose arrays do not fit together.
  bool buildSmoothing();

  // Whether the point and texture updates may run for a control mesh of these counts.
  bool isUpdateEnabled(const VxFaceSetData& mesh) const;
  bool isUpdateEnabled(const VxFaceSetDesc& desc) const;
  // After an edit of the control points named by setCtrlPointModif: recomputes what depends on
  // them; getResPointModif then lists the changed points of level R (face, edge, then vertex
  // points). lent: the caller's mesh holding level R while it is lent.
  bool updateSmoothingFromPointModif(VxFaceSetData* lent = nullptr);
  // New texture values on the same texture layout.
  bool updateSmoothingFromUVModif(VxFaceSetData* lent = nullptr);
  // A new texture layout.
  bool updateSmoothingFromUVTopoModif(VxFaceSetData* lent = nullptr);

  // Displacements and range.
  bool addPointDisp(const QsArray<int>& indices, const QsArray<Vector3f>& disps, int level,
                    VxFaceSetData* lent = nullptr);
  bool addPointDisp(const QsArray<int>& indices, const QsArray<Vector3f>& disps, VxFaceSetData* lent = nullptr) {
    return addPointDisp(indices, disps, m_range, lent);
  }
  bool setPointsVal(const QsArray<int>& indices, const QsArray<Vector3f>& values, int level,
                    VxFaceSetData* lent = nullptr);
  bool setPointsVal(const QsArray<int>& indices, const QsArray<Vector3f>& values, VxFaceSetData* lent = nullptr) {
    return setPointsVal(indices, values, m_range, lent);
  }
  // Pushes the displacements of levels b, b - 1, ..., a + 1 down to level a.
  bool dispatchPointDispBtwLevels(int a, int b);
  // Below 1 the range is kept. Lowering it pushes the displacements of the dropped levels down.
  void setRange(int r);
  int getRange() const { return m_range; }
  int getMaxRange() const;
  // Brings the levels up to the range and the validity levels with the least work.
  bool updateSmoothingFromRangeModif(VxFaceSetData* lent = nullptr);

  // The surfaces of the NURBS output (VxCatmullClarkNurbs.cpp): a private copy of the control
  // subdivided range times by the output's own rules (no creases, displacements or texture
  // coordinates; levels numbered face points, edge points, vertex points), cut into square grids
  // of 2^range + 1 points a side, one per control face when the control is all quads (allQuads),
  // else of 2^(range - 1) + 1 per first-level quad; one bicubic surface is fitted through each
  // grid by the kit (N_fitsit) with the derivatives across its borders taken over the
  // neighbouring grids, so that neighbours meet smoothly. surfaces gets one slot per grid (null
  // where the fit failed), grids the grids. False, outputs untouched, for a range below 1 (all
  // quads) or 2 (other controls), an empty control or a level that cannot be built. Afterwards
  // m_ctrlTopo describes the last subdivided input; the levels of the object stay as they were.
  // controlItems, when given, receives the control faces' items (where their first-level
  // children are).
  bool buildSmoothingSurfaces(QsArray<std::unique_ptr<IwBSplineSurface>>& surfaces, QsArray<VxQuadMeshData>& grids,
                              bool& allQuads, QsArray<VxSubDivItem>* controlItems = nullptr);
  // The NURBS output: the surfaces above added to brep as faces (its own faces stay) and sewn at
  // the b-rep's tolerance. When the control is not all quads, the four surfaces of each control
  // quad are merged into one where the kit joins them into a single B-spline face. A grid whose
  // fit failed gives no face. False, brep unchanged, when the surfaces cannot be built (see
  // buildSmoothingSurfaces) or brep holds no kit b-rep; false when the kit refuses a face (the
  // faces made before it stay). The two flags have no effect.
  bool buildSmoothingNurbs(VxIwBrepData& brep, bool, bool);

private:
  // Levels and steps.
  bool buildSmoothingBetweenLevels(int from, int to);
  bool buildTopo(VxFaceSetData& mesh, int level);
  bool buildTopoUV(VxFaceSetData& mesh, int level);
  bool CatmullClarkPoints(const VxFaceSetData& src, VxFaceSetData& dst, QsBoolArray& creases, int level,
                          const QsArray<int>& kindIn, const QsArray<int>& indexIn, const QsArray<int>& paramIn,
                          QsArray<int>& kindOut, QsArray<int>& indexOut, QsArray<int>& paramOut);
  bool CatmullClarkPointsTO(const VxFaceSetData& src, VxFaceSetData& dst, QsBoolArray& creases, int level,
                            const QsArray<int>& kindIn, const QsArray<int>& indexIn, const QsArray<int>& paramIn,
                            QsArray<int>& kindOut, QsArray<int>& indexOut, QsArray<int>& paramOut);
  bool CatmullClarkPointsAny(bool smooth, const VxFaceSetData& src, VxFaceSetData& dst, QsBoolArray& creases,
                             int level, const QsArray<int>& kindIn, const QsArray<int>& indexIn,
                             const QsArray<int>& paramIn, QsArray<int>& kindOut, QsArray<int>& indexOut,
                             QsArray<int>& paramOut);
  bool CatmullClarkFaces(const VxFaceSetData& src, VxFaceSetData& dst, const QsArray<int>& faceIndexIn,
                         QsArray<int>& faceIndexOut);
  bool CatmullClarkUVs(const VxFaceSetData& src, VxFaceSetData& dst, int level);
  bool CatmullClarkIndicesUV(const VxFaceSetData& src, VxFaceSetData& dst, int level);
  bool buildPointEdgeFaceBinding(int level);
  void sizeLevelArrays(int top);

  // Point rules (single precision). F: the face points of level L + 1 by face of level L.
  Vector3f facePoint(const VxFaceSetData& mesh, int face) const;
  Vector3f facePointTO(const VxFaceSetData& mesh, int face) const;
  Vector3f edgePoint(const VxFaceSetData& mesh, int edgeIndex, const VxEdgeData& edge, bool crease,
                     const Vector3f* F) const;
  Vector3f edgePointTO(const VxFaceSetData& mesh, const VxEdgeData& edge) const;
  Vector3f edgePointUpd(const VxFaceSetData& mesh, const VxFaceSetTopologyCacheData& topo, int edgeIndex,
                        const VxEdgeData& edge, bool crease, const Vector3f* F, const QsBoolArray& recomputed,
                        const Vector3f* D) const;
  Vector3f vertexPoint(const VxFaceSetData& mesh, int point, const QsBoolArray& creases, const Vector3f* F) const;
  Vector3f vertexPointTO(const VxFaceSetData& mesh, int point) const;
  Vector3f vertexPointUpd(const VxFaceSetData& mesh, const VxFaceSetTopologyCacheData& topo, int point,
                          const QsBoolArray& creases, const Vector3f* F, const QsBoolArray& recomputed,
                          const Vector3f* D) const;
  Vector2f faceUV(const VxFaceSetData& mesh, const VxCoordsUVWData& uvs, int face) const;
  Vector2f edgeUV(const VxEdgeData& edge, const VxCoordsUVWData& uvs) const;
  Vector2f vertexUV(int index, const VxCoordsUVWData& uvs) const;

  // Updates.
  bool updateSmoothingFromPointModifBetweenLevels(int from, int to, VxFaceSetData* lent, const VxGeomPointModif& in,
                                                  VxGeomPointModif& out);
  bool updateCatmullClarkPoints(const VxFaceSetData& src, VxFaceSetData& dst, const VxGeomPointModif& in,
                                VxGeomPointModif& out, int level);
  bool updateSmoothingFromUVModifBetweenLevels(int from, int to, VxFaceSetData* lent);
  bool updateSmoothingFromUVTopoModifBetweenLevels(int from, int to, VxFaceSetData* lent);
  bool dispatchOneLevel(int a, int b);
  bool changePoints(const QsArray<int>& indices, const QsArray<Vector3f>& values, int level, VxFaceSetData* lent,
                    bool absolute);

  // The NURBS output's levels (VxCatmullClarkNurbs.cpp).
  bool buildTopoNURBS(VxFaceSetData& mesh);
  Vector3f facePointNURBS(const VxFaceSetData& mesh, int f) const;
  Vector3f edgePointNURBS(const VxFaceSetData& mesh, int e, const VxEdgeData& edge,
                          const QsArray<Vector3f>& newPoints) const;
  Vector3f vertexPointNURBS(const VxFaceSetData& mesh, int p, const QsArray<Vector3f>& newPoints) const;
  bool CatmullClarkPointsNurbs(const VxFaceSetData& src, VxFaceSetData& dst);
  bool CatmullClarkFacesNurbs(const VxFaceSetData& src, VxFaceSetData& dst, QsArray<VxSubDivItem>& items);

  // Checks.
  // The control view is complete and its arrays fit together (offsets, slots naming points).
  bool controlIsValid() const;
  // The texture coordinates of a mesh fit it: one index per slot, each naming a stored value.
  static bool texCoordsFit(const VxFaceSetData& mesh);
  // The mesh of a level agrees with the level's lineage (and the step above it has its
  // topology when `withStep`).
  bool levelFits(int level, const VxFaceSetData& mesh) const;
  bool levelsFit(int from, int to, bool withLastStep) const;
  // Level 0 gets the control points and then its own displacements on every point.
  bool loadControlPoints();
  void markPending(int level);
  bool isPending(int level) const { return m_dispPending.get(level); }

  VxFaceSetDesc m_control;
  VxFaceSetTopologyCacheData m_ctrlTopo;
  VxFacesAroundPointCacheData m_ctrlFacesAroundPoint;
  QsArray<VxFaceSetData> m_results;
  QsArray<VxFaceSetTopologyCacheData> m_topo;
  QsArray<VxFaceSetTopologyCacheData> m_topoUV;
  QsArray<QsArray<int>> m_pointKind;
  QsArray<QsArray<int>> m_pointCtrlIndex;
  QsArray<QsArray<int>> m_pointEdgeParam;
  QsArray<QsArray<int>> m_faceCtrlIndex;
  QsArray<QsBoolArray> m_creaseFlags;
  QsBoolArray m_tesselateOnly;
  int m_currentLevel = 0;
  QsArray<float> m_pointWeights;
  QsArray<float> m_edgeWeights;
  QsBoolArray m_edgeCreaseFlags;
  int m_range = 2;
  int m_upperLevelTopoValid = -1;
  int m_upperLevelGeomValid = -1;
  bool m_resAtRangeSwaped = false;
  QsBoolArray m_dispPending;
  QsArray<int> m_ctrlFaceFaceBlocks;
  QsArray<QsArray<int>> m_ctrlEdgePointsInd;
  VxGeomPointModif m_ctrlPointModif;
  VxGeomPointModif m_resPointModif;
  bool m_updateEnabled = false;
  QsArray<QsArray<Vector3f>> m_pointsDisp;
};

// The point across centre from near along a grid line of the mesh: at a point with four (or two)
// faces around it, the far end of the edge of centre that touches none of the faces holding near;
// -1 at points of other valence or when there is none.
int findOppositePoint(const VxFaceSetData& mesh, const VxEdgesCacheData& edges, const VxPoint2EdgesCacheData& p2e,
                      const VxPoint2FacesCacheData& p2f, int centre, int near);
