#pragma once

#include "core/QsArray.h"
#include "core/Vector3f.h"

class VxFaceSetData;
class VxIwBrepData;
class VxNurbsCurveData;
class VxNurbsSurfaceData;
class VxPolylineData;
class VxQuadMeshData;

// Fills geometry records with primitive shapes. Static functions only; returns false when the
// record is not to be used. Angles are radians. Outside input that cannot make a shape (too few
// rows or columns, bad division counts, sizes that are not numbers) gives false, with the record
// cleared where the builder clears it first and untouched otherwise.
//
// Quad grids (VxPrimitiveBuilder.cpp): row 0 is the up end, the last row the down end. The
// axisPoint arguments take part in the signatures only: the solids of revolution are always
// built around the Z axis through the origin.
class VxPrimitiveBuilder {
public:
  VxPrimitiveBuilder() = delete;

  // A flat open grid of rows x columns points, the point of row r and column c at
  // (c * stepX, r * stepY, 0): the steps are the spacing between neighbours, not the size. The
  // point array is resized, not cleared; pole flags and texture coordinates stay as they were.
  // Negative counts make an empty grid.
  static bool makeGridXY(VxQuadMeshData& grid, float stepX, float stepY, int columns, int rows);
  // The same at given abscissas: the point of row r and column c at (scaleX us[c], scaleY vs[r], 0).
  static bool makeGridXY(VxQuadMeshData& grid, float scaleX, float scaleY, const QsArray<float>& us,
                         const QsArray<float>& vs);
  // Pole sphere: row 0 the north pole repeated, ring s at theta = s pi / (rows - 1), column j at
  // j 2 pi / columns, the last row the south pole repeated. rows <= 1 or columns < 2: false,
  // grid cleared.
  static bool makeSphere(VxQuadMeshData& grid, float radius, int rows, int columns, Vector3f centre);
  // Super-ellipsoid around the origin, rows and columns offset by half a step; both exponents 1
  // give makeSphere.
  static bool makeSuperSphere(VxQuadMeshData& grid, float radius, int rows, int columns, float latitudeExponent,
                              float longitudeExponent);
  // Pole sphere whose first and last rows come from the ring formula too.
  static bool makeSculptSphere(VxQuadMeshData& grid, float radius, int rows, int columns, Vector3f centre);
  // Cone or cylinder side, rows from the top ring (z = height) down to the bottom ring (z = 0);
  // a negative height lists the columns backwards. Counts in absolute value; |rows| = 1 gives
  // false with the grid untouched. A top radius of 0 makes the up end a pole.
  static bool makeConeCylinder(VxQuadMeshData& grid, float bottomRadius, float topRadius, float height, int columns,
                               int rows, const Vector3f& axisPoint);
  // The sculpt solids: divisions must be greater than 1 and a multiple of 4 (the box clears the
  // grid before refusing, the cylinder and cone leave it untouched).
  static bool makeSculptHexaedre(VxQuadMeshData& grid, const Vector3f& halfSize, const Vector3f& centre,
                                 int divisions);
  static bool makeSculptCylinder(VxQuadMeshData& grid, float bottomRadius, float topRadius, float height,
                                 int divisions, const Vector3f& axisPoint);
  static bool makeSculptCone(VxQuadMeshData& grid, float bottomRadius, float topRadius, float height, int divisions,
                             const Vector3f& axisPoint);
  // divisions - 5 rows of divisions points; fewer than 6 divisions: false, grid untouched.
  static bool makeSculptTorus(VxQuadMeshData& grid, float innerRadius, float outerRadius, int divisions,
                              const Vector3f& axisPoint);
  // Polylines, rectangles, boxes, solids and geodesic spheres (VxPrimitiveBuilderShapes.cpp).
  // Negative counts or levels give empty results and false (the void line builders leave the
  // line as it was).

  // from, interiorPoints evenly spaced points, then to exactly; open.
  static void makeTessLine(VxPolylineData& line, const Vector3f& from, const Vector3f& to, int interiorPoints);
  // One point per parameter along from -> to (a last parameter of 1 gives to exactly); fewer
  // than two parameters leave the line as it was.
  static void makeTessLine(VxPolylineData& line, const Vector3f& from, const Vector3f& to,
                           const QsArray<float>& params);
  // Closed rectangle from (0, 0, 0) to (width, height, 0): each side starts at its corner and
  // stops short of the next, segmentsX points on the horizontal sides, segmentsY on the vertical.
  static bool makeRectXY(VxPolylineData& rect, float width, float height, int segmentsX, int segmentsY);
  // The same at parameters from 0 to 1 along the sides (top and left walked backwards).
  static bool makeRectXY(VxPolylineData& rect, float width, float height, const QsArray<float>& us,
                         const QsArray<float>& vs);
  // Closed degree-2 curve of nine control points, one straight segment per side.
  static bool makeNurbsRectXY(VxNurbsCurveData& curve, float width, float height);
  static bool makeHelicoid(VxPolylineData& helix, float radius, float startAngle, float endAngle, float height,
                           int interiorPoints);
  // makeGridXY's grid as a degree-2 surface.
  static bool makeNurbsGridXY(VxNurbsSurfaceData& surface, float stepX, float stepY, int columns, int rows);
  // Box from the origin to size, each face divided into (divisions + 1)^2 quads, points merged.
  static bool makeTessCube(VxFaceSetData& box, const Vector3f& size, int divisions);
  // The same divided at parameters from 0 to 1 along x, y and z.
  static bool makeTessCube(VxFaceSetData& box, const Vector3f& size, const QsArray<float>& us,
                           const QsArray<float>& vs, const QsArray<float>& ws);
  // Box from the origin to size as one NURBS surface: the closed rectangle swept straight up
  // (its four sides), the ends closed by the surface closures.
  static bool makeNurbsCube(VxNurbsSurfaceData& surface, const Vector3f& size);
  // Box from the origin to size as one quad grid with both ends filled.
  static bool makeCube(VxQuadMeshData& grid, const Vector3f& size);
  // Each point p: p - centre pushed to the sphere (exponents 2 and 2) or to the generalised form
  // (exponents (exponent2, exponent2, exponent1)), then moved to newCentre. A point at the
  // centre stays there.
  static void spherisePoints(QsArray<Vector3f>& points, float radius, float exponent1, float exponent2,
                             const Vector3f& centre, const Vector3f& newCentre);
  // Cube divided at equal angles seen from its centre, pushed onto the sphere at the origin.
  static bool makeGeodesicSphere(VxFaceSetData& sphere, float radius, int level, float exponent1, float exponent2);
  // Icosahedron (Ico) or octahedron (Octa) of size radius, every face split at its edge middles
  // floor(log2 level) times (none for a level of 1 or less), pushed onto the sphere at the
  // origin. A level of 2048 or more is refused (false, sphere emptied), as for the cube form.
  static bool makeGeodesicSphereIco(VxFaceSetData& sphere, float radius, int level, float exponent1,
                                    float exponent2);
  static bool makeGeodesicSphereOcta(VxFaceSetData& sphere, float radius, int level, float exponent1,
                                     float exponent2);
  // The number of mid-edge passes for a level: floor(log2 level) in single precision, 0 for a
  // level of 1 or less.
  static int geodesicPassCount(int level);
  // Platonic solids: every point p of the unit solid becomes size' o (p + centre), component-wise
  // (the centre is scaled too).
  static void tetraedre(VxFaceSetData& solid, const Vector3f& size, const Vector3f& centre);
  static void hexaedre(VxFaceSetData& solid, const Vector3f& size, const Vector3f& centre);
  static void octaedre(VxFaceSetData& solid, const Vector3f& size, const Vector3f& centre);
  static void icosaedre(VxFaceSetData& solid, const Vector3f& size, const Vector3f& centre);
  static void dodecaedre(VxFaceSetData& solid, const Vector3f& size, const Vector3f& centre);
  // 1 hexaedre, 2 octaedre, 3 dodecaedre, 4 icosaedre, any other type tetraedre.
  static void platonicSolid(VxFaceSetData& solid, int type, const Vector3f& size, const Vector3f& centre);

  // Built by the kit's C layer (VxPrimitiveBuilderKit.cpp). A conical spiral about Z from
  // radius1 to radius2 over (endAngle - startAngle) / 2 pi turns, rising pitch per turn (radii
  // and pitch in absolute value), through count points per turn; a zero radius1 or a kit
  // failure: false.
  static bool makeHelix(VxNurbsCurveData& curve, float radius1, float radius2, float startAngle, float endAngle,
                        float pitch, int count, float value);
  // Exact rational cone or cylinder side about Z from radius1 at z = 0 to radius2 at height.
  static bool makeNurbsConeCylinder(VxNurbsSurfaceData& surface, float radius1, float radius2, float height, bool,
                                    bool);
  // Exact rational ellipsoid of semi-axes a, b, c about the origin (the centre takes part in the
  // signature only), both ends filled; a zero semi-axis erases the control points and gives false.
  static bool makeNurbsEllipsoid(VxNurbsSurfaceData& surface, float a, float b, float c, const Vector3f& centre);

  // Closed kit solids added to the b-rep in its first region (cone or cylinder about Z from
  // radius1 at z = 0 to radius2 at height; box from the origin to size; sphere about the
  // origin, the centre taking part in the signature only). False, b-rep as it was, for a record
  // without b-rep or region, or when the kit cannot make the solid.
  static bool makeNurbsConeCylinder(VxIwBrepData& brep, float radius1, float radius2, float height, bool, bool);
  static bool makeBrepCube(VxIwBrepData& brep, const Vector3f& size);
  static bool makeBrepSphere(VxIwBrepData& brep, double radius, const Vector3f& centre);
};
