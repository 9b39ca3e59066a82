// Operands of the boolean engine, their conversion into kit polygonal b-reps, and the dispatch of
// a code to the pair of operand kinds.

#include "geometry/Operation/Boolean/VxBooleanOpsAlgo.h"

#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetDesc.h"
#include "geometry/Data/Geometry/VxIwBrepData.h"
#include "geometry/Data/Geometry/VxIwPolyBrepData.h"
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxNurbsCurveSetData.h"
#include "geometry/Data/Geometry/VxSMLibDataConvertor.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "geometry/Data/Geometry/VxTrianglesData.h"
#include "platform/kit/IwPolyBrep.h"
#include "platform/kit/IwPolyBrepImage.h"

namespace {

bool isFaceSet(const VxTypedDataPtr& p) { return p.getType() == VxFaceSetDesc::getDataClassType(); }
bool isPolyBrep(const VxTypedDataPtr& p) { return p.getType() == VxIwPolyBrepData::getDataClassType(); }
bool isPolylineSet(const VxTypedDataPtr& p) { return p.getType() == VxPolylineSetData::getDataClassType(); }
bool isBrep(const VxTypedDataPtr& p) { return p.getType() == VxIwBrepData::getDataClassType(); }
bool isNurbsCurve(const VxTypedDataPtr& p) {
  return p.getType() == VxNurbsCurveData::getDataClassType() || p.getType() == VxNurbsCurveSetData::getDataClassType();
}

// The described faces replaced by the triangles: one face of one loop per triangle, a corner
// being an index into the described slots. False when a corner or a slot is out of range.
bool trianglesAsMesh(VxFaceSetData& out, const VxFaceSetDesc& desc, const VxTrianglesData& triangles) {
  // The arrays are dereferenced unchecked here: convertObj refuses a description that lacks one of
  // them before it calls this.
  const QsArray<int>& slots = *desc.getVertices();
  const int numPoints = desc.getPoints()->size();
  out.clearData();
  out.m_points = *desc.getPoints();
  const int count = triangles.m_triangles.size();
  // Faces and loops are running offsets with a closing entry, hence count + 1: two triangles give
  // faces 0, 1, 2 and loops 0, 3, 6 over six vertices.
  out.m_faces.assignArithmeticalSuite(count + 1, 0, 1);
  out.m_loops.assignArithmeticalSuite(count + 1, 0, 3);
  out.m_vertices.clear();
  for (const VxTriangleData& t : triangles.m_triangles)
    for (int k = 0; k < 3; ++k) {
      const int slot = t[k];
      // Two lookups, both checked: the corner picks a slot and the slot holds the point index, so
      // with slots 4, 7, 9 corner 1 means point 7. On failure out stays half filled and must be
      // discarded.
      if (slot < 0 || slot >= slots.size() || slots[slot] < 0 || slots[slot] >= numPoints) return false;
      out.m_vertices.push_back(slots[slot]);
    }
  out.cleanFaceSet(true, nullptr, nullptr);
  return true;
}

}  // namespace

VxBooleanOpsAlgo::~VxBooleanOpsAlgo() {
  // The cached parts need no call here, as m_basicParts frees them in its own destructor.
  deleteIwPolyBrep(0);
  deleteIwPolyBrep(1);
}

bool VxBooleanOpsAlgo::setObject(const VxTypedDataPtr& object, const VxTrianglesData* triangles,
                                 const QsArray<Vector3f>* points, int index) {
  if (index != 0 && index != 1) return false;
  // This reset also drops operand 1 and both boxes, so a polyline set as A has to be set before B.
  // A mesh as A skips it, which keeps the boxes and extremities set beforehand for the prisms.
  if (isPolylineSet(object) && index == 0) {
    for (int i = 0; i < 2; ++i) {
      m_objects[i] = VxTypedDataPtr();
      m_triangles[i] = nullptr;
      m_points[i] = nullptr;
      m_scExtr[i] = Vector3f(0, 0, 0);
      deleteIwPolyBrep(i);
    }
    m_scCurveBBox.clear();
    m_scSurfaceBBox.clear();
    m_planarResult.clearData();
    m_basicPartsDone = false;
  }
  m_objects[index] = object;
  // Only the pointer is kept, and notifyObjectsChanged reads it again through convertObj, so the
  // triangles must stay alive as long as this operand may be converted.
  m_triangles[index] = triangles;
  m_points[index] = points;
  return notifyObjectsChanged(index, true);
}

bool VxBooleanOpsAlgo::notifyObjectsChanged(int index, bool changed) {
  if (!changed) return true;
  if (index != 0 && index != 1) return false;
  // Each part depends on both operands, so a change of either one invalidates the whole cache.
  m_basicParts.deleteParts();
  m_basicPartsDone = false;
  // Only this operand is converted. A polyline set as B becomes prisms only if slot 0 already
  // holds a mesh at this moment.
  return convertObj(index);
}

bool VxBooleanOpsAlgo::allocateIwPolyBrep(int index, const IwPolyBrep* source) {
  // The old b-rep is freed before source is read, so source must not be this operand's own b-rep.
  deleteIwPolyBrep(index);
  IwContext& context = VxSolidaneGlobals::getIwContext();
  // The kit takes its tolerance as the single-precision value widened.
  m_polyBreps[index] = source ? new (context) IwPolyBrep(*source)
                              : new (context) IwPolyBrep(static_cast<double>(0.0001f), 50, 50, 30, 20, 30, 10, 10);
  return true;
}

bool VxBooleanOpsAlgo::deleteIwPolyBrep(int index) {
  // The images have to go with the b-rep: hasPolyBrep and cleanedCopy accept an image alone, and
  // one left behind would feed the previous operand into the next merge.
  delete m_polyBreps[index];
  m_polyBreps[index] = nullptr;
  delete m_polyBrepImages[index];
  m_polyBrepImages[index] = nullptr;
  delete m_cleanedImages[index];
  m_cleanedImages[index] = nullptr;
  return true;
}

bool VxBooleanOpsAlgo::convertObj(int index) {
  const VxTypedDataPtr& object = m_objects[index];
  if (!object.getPtr()) return true;

  VxFaceSetData mesh;
  if (isFaceSet(object)) {
    const VxFaceSetDesc& desc = *static_cast<const VxFaceSetDesc*>(object.getPtr());
    if (!desc.getPoints() || !desc.getFaces() || !desc.getLoops() || !desc.getVertices()) {
      // Dropping the b-rep on each failure makes hasPolyBrep false, so a later face-set run
      // returns false instead of using the operand set before.
      deleteIwPolyBrep(index);
      return false;
    }
    if (m_triangles[index]) {
      if (!trianglesAsMesh(mesh, desc, *m_triangles[index])) {
        deleteIwPolyBrep(index);
        return false;
      }
    } else {
      desc.copyTo(mesh);
    }
  } else if (isPolylineSet(object) && index == 1 && isFaceSet(m_objects[0])) {
    // A curve that cannot be made into a prism refuses the operand: cutting with the prisms of
    // the other curves alone would give a result the user did not draw.
    if (!computePolylineExtrusion(mesh, *static_cast<const VxPolylineSetData*>(object.getPtr()), m_scCurveBBox,
                                  m_scSurfaceBBox, m_scExtr[0], m_scExtr[1])) {
      deleteIwPolyBrep(index);
      return false;
    }
  } else if (isPolyBrep(object)) {
    allocateIwPolyBrep(index, nullptr);
    // The object receives the empty b-rep just allocated in exchange. Converting it again without
    // refilling it therefore yields an empty operand.
    static_cast<VxIwPolyBrepData*>(object.getPtr())->swapData(m_polyBreps[index]);
    return true;
  } else {
    // The remaining kinds need no kit b-rep at this point; two polyline sets, for example, are
    // projected later by computeBasicPartsPLSPLS.
    return true;
  }

  allocateIwPolyBrep(index, nullptr);
  if (VxSMLibDataConvertor::VxToIw(*m_polyBreps[index], mesh.m_faces, mesh.m_loops, mesh.m_vertices, mesh.m_points,
                                   nullptr, 0.0, 0.00001) != 1000) {
    deleteIwPolyBrep(index);
    return false;
  }
  return true;
}

bool VxBooleanOpsAlgo::computeBasicParts(BooleanOpType op) {
  // False here does not rule out a result: two polygonal b-reps match none of these pairs, yet
  // computeResult accepts them.
  if (isFaceSet(m_objects[0]) && isFaceSet(m_objects[1])) return computeBasicPartsFSFS(op);
  if (isFaceSet(m_objects[0]) && isPolylineSet(m_objects[1])) return computeBasicPartsFSPLS(op);
  if (isPolylineSet(m_objects[0]) && isPolylineSet(m_objects[1])) return computeBasicPartsPLSPLS(op);
  return false;
}

bool VxBooleanOpsAlgo::computeResult(VxAlgoResult& result, BooleanOpType op) {
  // An object has one type, so at most one test matches and their order is free. The order of the
  // operands is not: a polyline set as A with a mesh as B falls through to false.
  const VxTypedDataPtr& a = m_objects[0];
  const VxTypedDataPtr& b = m_objects[1];
  if (isPolylineSet(a) && isPolylineSet(b)) return computeResultPLSPLS(result, op);
  if (isFaceSet(a) && isPolylineSet(b)) return computeResultFSPLS(result, op);
  if (isFaceSet(a) && isFaceSet(b)) return computeResultFSFS(result, op);
  // Polygonal b-reps share the mesh path because it reads only the converted b-reps and never the
  // objects themselves.
  if (isPolyBrep(a) && isPolyBrep(b)) return computeResultFSFS(result, op);
  if (isBrep(a) && isBrep(b)) return computeResultBrepBrep(result, op);
  if (isBrep(a) && isNurbsCurve(b)) return computeResultBrepNCurve(result, op);
  if (isNurbsCurve(a) && isNurbsCurve(b)) return computeResultNCNC(result, op);
  if (isBrep(a) && isPolylineSet(b)) return computeResultBrepNCurve(result, op);
  return false;
}

char VxBooleanOpsAlgo::basicPartsToCompute(char mask) const {
  char missing = 0;
  for (int b = 0; b < 5; ++b) {
    // Bits 0 to 3 look at the meshes and bit 4 at the curves. Mask 9 asks for parts 0 and 3; with
    // only part 0 cached the answer is 8.
    const bool present = b < 4 ? m_basicParts.m_faces[b] != nullptr : m_basicParts.m_curves != nullptr;
    if ((mask >> b & 1) && !present) missing = static_cast<char>(missing | (1 << b));
  }
  return missing;
}
