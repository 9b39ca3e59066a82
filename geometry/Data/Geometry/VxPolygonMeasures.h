#pragma once

#include "core/QsArray.h"
#include "core/Vector3f.h"

class VxFaceSetDesc;

// Signed areas and shape classification of closed polygons (the last corner joins the first).
// Normals are unit vectors.

// Area of the polygon of the corners points[first[0]] ... points[last[-1]], positive when the
// corners run counter-clockwise seen from the side normal points to.
float computeSurfaceFacet(const Vector3f* points, const int* first, const int* last, const Vector3f& normal);
// The same for count consecutive points.
float computeSurfaceCurve(const Vector3f* points, int count, const Vector3f& normal);

// Sum of the signed areas of the outer loops of the described faces, face i measured against
// faceNormals[i]; 0 for an incomplete description. Faces without loops add nothing.
float computeSurface(const VxFaceSetDesc& desc, const QsArray<Vector3f>& faceNormals);
// Volume enclosed by the faces: the sum over faces of (normal . first outer point) times signed
// outer area, divided by 3. Holes are not considered; a closed mesh with outward unit normals
// gives its positive volume.
float computeVolume(const VxFaceSetDesc& desc, const QsArray<Vector3f>& faceNormals);

// True when the polygon turns one way only around normal; repeated and collinear corners (edges
// of length at most 0.001, turns whose sine is at most 0.001) are skipped. Polygons of three
// corners or fewer are convex.
bool isConvexFacet(const Vector3f* points, const int* indices, int count, const Vector3f& normal);
// The same around the polygon's own normal (getNormal with fallback).
bool isConvexFacet(const Vector3f* points, const int* indices, int count);

// Kinds of polygon reported by facetType.
enum VxFacetType : int { e_facetDegenerate = 1, e_facetNonPlanar = 2, e_facetPlanar = 3 };
// 1 degenerate, 2 non-planar (a corner farther than tol from the plane through the first corner
// along normal), 3 planar; normal receives the polygon's normal (with fallback) unless the
// polygon is rejected before it is computed (two corners or fewer, a triangle repeating a corner).
int facetType(const Vector3f* points, const int* indices, int count, Vector3f& normal, float tol);
