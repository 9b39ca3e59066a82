#pragma once

// CGAL's face normals of a Surface_mesh and, per vertex, the normalised equal-weight sum of the
// normals of the faces around it: the smooth normals our caches compute. CGAL's public
// compute_vertex_normals picks the most visible normal instead (another result, at a cost that
// grows faster than the square of a vertex's valence); the equal-weight sum is its internal
// compute_vertex_normal_as_sum_of_weighted_normals with NO_WEIGHT.

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/compute_normal.h>
#include <CGAL/Surface_mesh.h>

#include <cmath>

struct CgalEqualWeightNormals {
  using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
  using SurfaceMesh = CGAL::Surface_mesh<Kernel::Point_3>;
  using Vertex = SurfaceMesh::Vertex_index;
  using Face = SurfaceMesh::Face_index;

  explicit CgalEqualWeightNormals(const SurfaceMesh& mesh) : surface(mesh) {}

  void compute() {
    namespace PMP = CGAL::Polygon_mesh_processing;
    PMP::compute_face_normals(surface, faceNormals);
    const auto points = get(CGAL::vertex_point, surface);
    const Kernel traits;
    for (Vertex v : surface.vertices()) {
      const Kernel::Vector_3 sum = PMP::internal::compute_vertex_normal_as_sum_of_weighted_normals(
          v, PMP::internal::NO_WEIGHT, faceNormals, points, surface, traits);
      const double length = std::sqrt(sum.squared_length());
      vertexNormals[v] = length > 0.0 ? sum / length : sum;
    }
  }

  SurfaceMesh surface;
  SurfaceMesh::Property_map<Face, Kernel::Vector_3> faceNormals =
      surface.add_property_map<Face, Kernel::Vector_3>("f:n").first;
  SurfaceMesh::Property_map<Vertex, Kernel::Vector_3> vertexNormals =
      surface.add_property_map<Vertex, Kernel::Vector_3>("v:n").first;
};
