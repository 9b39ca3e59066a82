/*
 * Times a boolean operation on two sphere meshes, the second shifted by (0.6, 0.13, 0.07), and
 * prints for each pass the milliseconds, the face count and a hash over the result's arrays, by
 * which two runs can be compared. LastMesh receives the result that computeResult hands out. The
 * command line sets the triangle count, the operation code, the number of passes and whether one
 * algorithm object serves them all.
 */
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetDesc.h"
#include "geometry/Operation/Boolean/VxAlgoResult.h"
#include "geometry/Operation/Boolean/VxBooleanOpsAlgo.h"
#include "geometry/Operation/tests/UvSphereMesh.h"
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
namespace {
class LastMesh : public VxAlgoResult {
public:
  // Takes ownership: a face set replaces the mesh held so far, other data is deleted at once.
  void setResult(VxTypedDataPtr data) override {
    if (data.getType() == VxFaceSetData::getDataClassType()) { mesh.reset(static_cast<VxFaceSetData*>(data.getPtr())); return; }
    data.deleteData();
  }
  std::unique_ptr<VxFaceSetData> mesh;
};
}
int main(int argc, char** argv) {
  int tri = argc > 1 ? atoi(argv[1]) : 100000, code = argc > 2 ? atoi(argv[2]) : 1, n = argc > 3 ? atoi(argv[3]) : 5;
  bool repeat = argc > 4 && atoi(argv[4]);
  VxFaceSetData a = uvSphereMeshOfAbout(tri, Vector3f(0, 0, 0));
  VxFaceSetData b = uvSphereMeshOfAbout(tri, Vector3f(0.6f, 0.13f, 0.07f));
  VxFaceSetDesc da(a), db(b);
  std::unique_ptr<VxBooleanOpsAlgo> keep;
  for (int i = 0; i < n; ++i) {
    auto algo = std::make_unique<VxBooleanOpsAlgo>();
    // When repeating, the object of the previous pass comes back with its operands still set; a
    // fresh one gets operands 0 and 1 here, outside the timed span.
    if (repeat && keep) algo = std::move(keep);
    else { algo->setObject(VxTypedDataPtr(&da), nullptr, nullptr, 0); algo->setObject(VxTypedDataPtr(&db), nullptr, nullptr, 1); }
    LastMesh r;
    auto t0 = std::chrono::steady_clock::now();
    algo->computeResult(r, static_cast<VxBooleanOpsAlgo::BooleanOpType>(code));
    auto t1 = std::chrono::steady_clock::now();
    uint64_t h = 1469598103934665603ULL;
    auto mix = [&](const void* p, size_t n) { auto* b = static_cast<const unsigned char*>(p); for (size_t k = 0; k < n; ++k) { h ^= b[k]; h *= 1099511628211ULL; } };
    if (r.mesh) { mix(r.mesh->m_points.begin(), r.mesh->m_points.size() * sizeof(Vector3f)); mix(r.mesh->m_vertices.begin(), r.mesh->m_vertices.size() * 4); mix(r.mesh->m_loops.begin(), r.mesh->m_loops.size() * 4); mix(r.mesh->m_faces.begin(), r.mesh->m_faces.size() * 4); }
    // A pass that delivered no mesh shows -1 faces and the hash's unchanged start value.
    printf("%.1f ms faces %d hash %016llx\n", std::chrono::duration<double, std::milli>(t1 - t0).count(), r.mesh ? r.mesh->getNumFaces() : -1, (unsigned long long)h);
    if (repeat) keep = std::move(algo);
  }
}
