#pragma once
// OpenSubdiv's uniform refinement to level 1 of one of our face sets, and the check that our own
// refinement of it gives the same points, for the programs that time the two.

#include "bench/OsdPrimvars.h"
#include "bench/OsdTopologyCheck.h"
#include "bench/SameResults.h"

#include "geometry/Data/Geometry/VxFaceSetData.h"

#include <opensubdiv/far/primvarRefiner.h>

#include <memory>
#include <vector>

// The points of level 1 of control (every face of corners per face), its positions interpolated
// as vertex data, or as varying data (new points at plain averages, old ones kept) when varying;
// faces, when given, receives level 1's face count.
inline std::vector<OsdPoint3> osdLevel1Points(const VxFaceSetData& control, int corners,
                                              OpenSubdiv::Sdc::SchemeType scheme, bool varying, int* faces = nullptr) {
  using namespace OpenSubdiv;
  const std::vector<int> counts(control.getNumFaces(), corners);
  std::unique_ptr<Far::TopologyRefiner> refiner =
      osdTopology(control.getNumPoints(), counts, control.m_vertices.begin(), scheme);
  refiner->RefineUniform(Far::TopologyRefiner::UniformOptions(1));
  std::vector<OsdPoint3> base(control.getNumPoints());
  for (int i = 0; i < control.getNumPoints(); ++i)
    for (int c = 0; c < 3; ++c) base[i].v[c] = control.m_points[i][c];
  std::vector<OsdPoint3> out(refiner->GetLevel(1).GetNumVertices());
  OsdPoint3* dst = out.data();
  if (varying)
    Far::PrimvarRefiner(*refiner).InterpolateVarying(1, base.data(), dst);
  else
    Far::PrimvarRefiner(*refiner).Interpolate(1, base.data(), dst);
  if (faces) *faces = refiner->GetLevel(1).GetNumFaces();
  return out;
}

// Our refined face set has level 1's point and face counts and its point set.
inline void compareWithLevel1(Agreement& same, const VxFaceSetData& ours, const std::vector<OsdPoint3>& peer,
                              int peerFaces, const char* what) {
  std::vector<BenchPoint> mine, theirs;
  for (const Vector3f& p : ours.m_points) mine.push_back({p.x(), p.y(), p.z()});
  for (const OsdPoint3& p : peer) theirs.push_back({p.v[0], p.v[1], p.v[2]});
  if (same.agreed()) same.equal(ours.getNumPoints(), (long long)peer.size(), "points");
  if (same.agreed()) same.equal(ours.getNumFaces(), peerFaces, "faces");
  if (same.agreed()) comparePointSets(same, mine, theirs, 1e-5, what);
}
