// The b-rep tessellator on OpenCASCADE's incremental mesher: the triangulation of every face is
// read back from the shape and kept per kit face until it is output.
#include "platform/kit/IwTess.h"

#include "platform/kit/IwBrep.h"
#include "platform/kit/IwOs.h"
#include "platform/kit/IwSurface.h"
#include "platform/kit/occ_topo.h"

#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <Standard_Failure.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>

#include <cmath>
#include <exception>
#include <vector>

namespace {

constexpr double kDegreesToRadians = 3.14159265358979323846 / 180.0;

}  // namespace

// The result of one tessellation. In each Face, points, normals and uvs run parallel, one entry
// per mesh node, and triangles indexes all three from zero.
struct IwTess::Mesh {
  struct Face {
    // Borrowed from the brep, which must therefore stay alive until the last OutputPolygons call.
    IwFace* face = nullptr;
    IwTA<IwVector3d> points;
    IwTA<IwVector3d> normals;
    IwTA<IwVector2d> uvs;
    // Three point indices a triangle, already turned to the face's outer side.
    std::vector<uint32_t> triangles;
  };
  std::vector<Face> faces;
};

IwTess::IwTess(IwContext& context, const IwCurveTessDriver& curveDriver, const IwSurfaceTessDriver& surfaceDriver)
    : m_context(&context), m_curveDriver(curveDriver), m_surfaceDriver(surfaceDriver) {}

// Defined here, where Mesh is a complete type and can be deleted.
IwTess::~IwTess() = default;

// The old mesh is dropped first, so a run that returns early or throws leaves nothing to output. A
// face without a usable triangulation only turns the status to failure: the other faces are still
// kept and can be output.
IwStatus IwTess::DoTessellation(IwBrep* brep, IwStatus& status) {
  m_brep = nullptr;
  m_mesh.reset();
  status = IW_FAILURE;
  if (!brep) return status;
  std::vector<TopoDS_Face> shapeFaces;
  const TopoDS_Shape shape = occ_toShape(*brep, "IwTess::DoTessellation", &shapeFaces);
  if (shape.IsNull()) return status;
  IwTA<IwFace*> faces;
  brep->GetFaces(faces);
  // Shape faces and kit faces are paired by index below, which needs equal counts.
  if (shapeFaces.size() != faces.GetSize()) return status;

  // Driver values that are not positive fall back to a chord height of 0.1 and an angle of 0.5
  // radians.
  const double chord = m_surfaceDriver.GetChordHeight() > 0.0 ? m_surfaceDriver.GetChordHeight() : 0.1;
  const double angle = m_surfaceDriver.GetAngleDegrees() > 0.0 ? m_surfaceDriver.GetAngleDegrees() * kDegreesToRadians
                                                                : 0.5;
  auto mesh = std::make_unique<Mesh>();
  status = IW_SUCCESS;
  try {
    // Standard_False makes the chord height an absolute distance instead of one relative to edge
    // size.
    BRepMesh_IncrementalMesh mesher(shape, chord, Standard_False, angle);
    if (!mesher.IsDone()) status = IW_FAILURE;
    for (uint32_t f = 0; f < faces.GetSize(); ++f) {
      TopLoc_Location location;
      const Handle(Poly_Triangulation) triangulation = BRep_Tool::Triangulation(shapeFaces[f], location);
      // The UV nodes are required because the normals are evaluated from them.
      if (triangulation.IsNull() || !triangulation->HasUVNodes()) {
        status = IW_FAILURE;
        continue;
      }
      IwFace* face = faces[f];
      const IwSurface* surface = face->GetSurface();
      // Face use 0 is the outer side; it lies along Su × Sv when its code is 1.
      const bool reversed = face->GetFaceuse(0)->GetOrientation() != 1;
      Mesh::Face out;
      out.face = face;
      const gp_Trsf transform = location.Transformation();
      for (Standard_Integer i = 1; i <= triangulation->NbNodes(); ++i) {
        // Nodes are stored in the triangulation's own frame; the location's transform brings them
        // into the shape's. OpenCASCADE counts nodes and triangles from 1.
        const gp_Pnt p = triangulation->Node(i).Transformed(transform);
        const gp_Pnt2d uv = triangulation->UVNode(i);
        out.points.Add(IwVector3d(p.X(), p.Y(), p.Z()));
        out.uvs.Add(IwVector2d(uv.X(), uv.Y()));
        IwVector3d normal;
        // The mesher's uv goes straight to the kit surface, so both must share one
        // parametrization.
        if (surface) surface->EvaluateNormal(IwVector2d(uv.X(), uv.Y()), 1, 1, normal);
        out.normals.Add(reversed ? -normal : normal);
      }
      for (Standard_Integer t = 1; t <= triangulation->NbTriangles(); ++t) {
        Standard_Integer a, b, c;
        triangulation->Triangle(t).Get(a, b, c);
        // Swapping two corners flips the winding to match the negated normals: nodes (1, 2, 3) are
        // stored as 0, 2, 1.
        if (reversed) std::swap(b, c);
        out.triangles.insert(out.triangles.end(), {uint32_t(a - 1), uint32_t(b - 1), uint32_t(c - 1)});
      }
      mesh->faces.push_back(std::move(out));
    }
  } catch (const Standard_Failure& failure) {
    iwos_ErrorMessage(IW_FAILURE, "IwTess::DoTessellation", 0, failure.GetMessageString());
    status = IW_FAILURE;
    return status;
  } catch (const std::exception&) {
    status = IW_FAILURE;
    return status;
  }
  // Reached only when nothing was thrown, so a half-built mesh never becomes the current one.
  m_brep = brep;
  m_mesh = std::move(mesh);
  return status;
}

// Sends the stored mesh to the callback in the form its output type asks for. It can be called
// repeatedly, since the mesh is left unchanged.
IwStatus IwTess::OutputPolygons(IwPolygonOutputCallback& callback) {
  if (!m_mesh) return IW_FAILURE;
  IwStatus result = IW_SUCCESS;
  // Keeps the first failure as the result while the output carries on with the remaining pieces.
  const auto keep = [&result](IwStatus status) {
    if (result == IW_SUCCESS && status != IW_SUCCESS) result = status;
  };
  const bool normals = callback.GetDoNormals();
  const int32_t type = callback.GetOutputType();
  for (Mesh::Face& face : m_mesh->faces) {
    IwSurface* surface = face.face->GetSurface();
    if (type == IW_PO_POLYGONS || type == IW_PO_TRIANGLES) {
      for (size_t t = 0; t + 2 < face.triangles.size(); t += 3) {
        IwVector3d p[3], n[3];
        IwVector2d uv[3];
        for (int k = 0; k < 3; ++k) {
          const uint32_t i = face.triangles[t + k];
          p[k] = face.points[i];
          n[k] = face.normals[i];
          uv[k] = face.uvs[i];
        }
        // The corner arrays live on the stack and are valid only during this call.
        keep(callback.OutputPolygon(uint32_t(type), 3, p, normals ? n : nullptr, uv, surface));
      }
    } else if (type == IW_PO_FACE_MESHES) {
      IwTA<uint32_t> sizes, indices;
      for (size_t t = 0; t < face.triangles.size(); ++t) indices.Add(face.triangles[t]);
      // One size per triangle: 12 indices give four entries of 3.
      sizes.SetSize(uint32_t(face.triangles.size() / 3));
      for (uint32_t& s : sizes) s = 3;
      // An empty array tells the callback there are no normals, where the triangle branch passes
      // null.
      IwTA<IwVector3d> noNormals;
      keep(callback.OutputMesh(sizes, indices, face.points, normals ? face.normals : noNormals, face.uvs, surface));
    } else if (type == IW_PO_WIREFRAME) {
      IwTA<IwEdge*> edges;
      face.face->GetEdges(edges);
      IwTA<uint32_t> segments;
      IwTA<IwVector3d> points;
      IwTA<IwEdgeuse*> uses;
      // Wireframes come from the edge curves through the curve driver, not from the face mesh.
      // Degenerate edges and curves that fail to tessellate are left out without affecting the
      // result.
      for (IwEdge* edge : edges) {
        IwTA<double> parameters;
        IwTA<IwVector3d> polyline;
        if (edge->IsDegenerate() ||
            m_curveDriver.TessellateCurve(edge->GetCurve(), edge->GetInterval(), parameters, polyline) != IW_SUCCESS)
          continue;
        IwEdgeuse* use = edge->GetEdgeuseOfFace(face.face);
        // Polylines share one point array, so indices are offset by the points already there:
        // polylines of 3 and 2 points give segments 0-1, 1-2 and 3-4, with none joining the two
        // edges.
        const uint32_t base = points.GetSize();
        for (const IwVector3d& p : polyline) points.Add(p);
        for (uint32_t k = 0; k + 1 < polyline.GetSize(); ++k) {
          segments.Add(base + k);
          segments.Add(base + k + 1);
          // One use per segment, so uses is half as long as segments.
          uses.Add(use);
        }
      }
      // Must be set before the wireframe call that refers to it, and is emptied afterwards so that
      // no edge uses carry over to later output.
      callback.SetSegmentEdgeuses(uses);
      keep(callback.OutputFaceWireframe(face.face, segments, points));
      callback.SetSegmentEdgeuses(IwTA<IwEdgeuse*>());
    }
  }
  // Sent even after earlier failures, so the callback is always told that the output has ended.
  keep(callback.CompletedPolygonOutput());
  return result;
}
