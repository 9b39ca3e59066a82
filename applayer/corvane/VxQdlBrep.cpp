/*
 * Writes and reads the payload that carries a b-rep shape's tessellation settings and its b-rep as
 * flat records. The write and read helpers come in pairs that must handle the same fields in the
 * same order, since the payload holds no field names. The reader checks counts and indices as it
 * goes, gathers the b-rep in local records, and changes the shape only once the kit has accepted
 * them. Vertices come before edges and edges before faces, so that each index can be checked
 * against a list already read.
 */
#include "applayer/corvane/VxQdlBrep.h"

#include "geometry/Data/Geometry/VxIwBrepData.h"
#include "geometry/Data/Geometry/VxIwBrepRecords.h"
#include "geometry/Operation/Tessellation/VxTessDriver.h"
#include "applayer/corvane/VxBrepShape.h"
#include "applayer/corvane/VxNurbsExt.h"
#include "applayer/corvane/VxQdlStream.h"

#include <algorithm>
#include <cmath>

namespace {

// Fixed tessellation counts the shapes' tools set: at least 1, and a ceiling no picture needs.
constexpr int32_t kMaxFixedCount = int32_t(1) << 24;
// Smallest sizes in bytes of the records, which bound their counts by the bytes left.
constexpr size_t kVertexMinBytes = 4 * 8 + 2 * 4;
// Two vertex indices, interval and tolerance, the degenerate flag, two slots and the has-curve
// flag: 8 + 24 + 1 + 8 + 1 = 42 bytes.
constexpr size_t kEdgeMinBytes = 2 * 4 + 3 * 8 + 1 + 2 * 4 + 1;
// A curve with empty arrays: the degree, four array lengths of 8 bytes each and the two end
// parameters, 52 bytes.
constexpr size_t kCurveMinBytes = 4 + 4 * 8 + 2 * 8;
// Two degrees and six array lengths: 56 bytes.
constexpr size_t kSurfaceMinBytes = 2 * 4 + 6 * 8;
// 56 for the surface, then domain and tolerance, reversed flag, slots and loop count: 109 bytes.
constexpr size_t kFaceMinBytes = kSurfaceMinBytes + 5 * 8 + 1 + 2 * 4 + 4;
constexpr size_t kLoopMinBytes = 4;
// A use is small in the file and in the records (its trimming curves are kept apart, each
// allocated only once read), so a count of uses cannot claim much memory.
constexpr size_t kUseMinBytes = 4 + 1 + 1 + 1;

void writeSlots(VxQdlOut& out, const VxIwBrepRecords::Slots& slots) {
  out.u32(slots.user1);
  out.u32(slots.user2);
}

bool readSlots(VxQdlIn& in, VxIwBrepRecords::Slots& slots) { return in.u32(slots.user1) && in.u32(slots.user2); }

void writeDoubles(VxQdlOut& out, const double* values, size_t count) {
  for (size_t i = 0; i < count; ++i) out.f64(values[i]);
}

bool readDoubles(VxQdlIn& in, double* values, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (!in.f64(values[i])) return false;
  return true;
}

bool allFinite(const std::vector<double>& values) {
  return std::all_of(values.begin(), values.end(), [](double x) { return std::isfinite(x); });
}

bool readFiniteValues(VxQdlIn& in, std::vector<double>& values, size_t perElement = 1) {
  // A NaN or an infinity fails the stream itself, so a caller that tests only the stream sees it
  // too.
  return in.values(values, perElement) && (allFinite(values) || in.fail());
}

void writeCurve(VxQdlOut& out, const VxKitCurveRecord& c) {
  out.u32(c.degree);
  out.values(c.knots);
  out.values(c.multiplicities);
  out.values(c.weights);
  out.values(c.points, 3);
  out.f64(c.start);
  out.f64(c.end);
}

bool readCurve(VxQdlIn& in, VxKitCurveRecord& c) {
  // The chain stops at the first failed read, so the fields after it keep their initial values.
  return in.u32(c.degree) && readFiniteValues(in, c.knots) && in.values(c.multiplicities) &&
         readFiniteValues(in, c.weights) && readFiniteValues(in, c.points, 3) && in.f64(c.start) && in.f64(c.end);
}

void writeSurface(VxQdlOut& out, const VxKitSurfaceRecord& s) {
  out.u32(s.degreeU);
  out.u32(s.degreeV);
  out.values(s.knotsU);
  out.values(s.multiplicitiesU);
  out.values(s.knotsV);
  out.values(s.multiplicitiesV);
  out.values(s.weights);
  out.values(s.points, 3);
}

bool readSurface(VxQdlIn& in, VxKitSurfaceRecord& s) {
  return in.u32(s.degreeU) && in.u32(s.degreeV) && readFiniteValues(in, s.knotsU) && in.values(s.multiplicitiesU) &&
         readFiniteValues(in, s.knotsV) && in.values(s.multiplicitiesV) && readFiniteValues(in, s.weights) &&
         readFiniteValues(in, s.points, 3);
}

// An optional curve: a flag, then the curve when it is set.
void writeOptionalCurve(VxQdlOut& out, bool has, const VxKitCurveRecord& c) {
  out.flag(has);
  if (has) writeCurve(out, c);
}

bool readOptionalCurve(VxQdlIn& in, bool& has, VxKitCurveRecord& c) {
  if (!in.flag(has)) return false;
  // The size test applies only when the flag is set; an absent curve takes up nothing beyond its
  // flag.
  return !has || (in.remaining() >= kCurveMinBytes ? readCurve(in, c) : in.fail());
}

// A use's trimming curve: in the file in place, in the records in their list of trimming curves.
void writeTrimCurve(VxQdlOut& out, const VxIwBrepRecords& r, int32_t index) {
  const bool has = index >= 0;
  out.flag(has);
  if (has) writeCurve(out, r.trimCurves[size_t(index)]);
}

bool readTrimCurve(VxQdlIn& in, VxIwBrepRecords& r, int32_t& index) {
  bool has = false;
  // Read into a local so that a failed read appends nothing to the list.
  VxKitCurveRecord curve;
  if (!readOptionalCurve(in, has, curve)) return false;
  // The index is the list's size before the curve is appended: the first one read gets 0, the next
  // 1, an absent one -1.
  index = has ? int32_t(r.trimCurves.size()) : -1;
  if (has) r.trimCurves.push_back(std::move(curve));
  return true;
}

// False for NaN too, since an ordered comparison with NaN is false.
bool nonNegative(double tolerance) { return tolerance >= 0.0; }

}  // namespace

void vxWriteQdlBrep(VxQdlOut& out, const VxBrepShape& shape, const VxIwBrepRecords& r) {
  const VxTessDriver& driver = shape.getNurbsExt()->getTessDriver();
  out.flag(driver.m_useCountLaws != 0);
  out.i32(driver.m_fixedCountU);
  out.i32(driver.m_fixedCountV);
  out.f64(r.tolerance);
  out.u32(uint32_t(r.vertices.size()));
  for (const VxIwBrepRecords::Vertex& v : r.vertices) {
    writeDoubles(out, v.point, 3);
    out.f64(v.tolerance);
    writeSlots(out, v.slots);
  }
  out.u32(uint32_t(r.edges.size()));
  for (const VxIwBrepRecords::Edge& e : r.edges) {
    out.u32(e.start);
    out.u32(e.end);
    writeDoubles(out, e.interval, 2);
    out.f64(e.tolerance);
    out.flag(e.degenerate);
    writeSlots(out, e.slots);
    writeOptionalCurve(out, e.hasCurve, e.curve);
  }
  out.u32(uint32_t(r.faces.size()));
  for (const VxIwBrepRecords::Face& f : r.faces) {
    writeSurface(out, f.surface);
    writeDoubles(out, f.domain, 4);
    out.f64(f.tolerance);
    out.flag(f.reversed);
    writeSlots(out, f.slots);
    out.u32(uint32_t(f.loops.size()));
    for (const VxIwBrepRecords::Loop& l : f.loops) {
      out.u32(uint32_t(l.uses.size()));
      for (const VxIwBrepRecords::Use& u : l.uses) {
        out.u32(u.edge);
        // One byte is enough, as the reader accepts only 1 and 2.
        out.u8(uint8_t(u.orientation));
        writeTrimCurve(out, r, u.uv);
        writeTrimCurve(out, r, u.mateUV);
      }
    }
  }
}

bool vxReadQdlBrep(VxQdlIn& in, VxBrepShape& shape) {
  bool countLaws = false;
  int32_t fixedU = 0, fixedV = 0;
  if (!in.flag(countLaws) || !in.i32(fixedU) || !in.i32(fixedV)) return false;
  // Both counts must lie between 1 and 16777216; 0 is refused.
  if (fixedU < 1 || fixedU > kMaxFixedCount || fixedV < 1 || fixedV > kMaxFixedCount) return in.fail();

  VxIwBrepRecords r;
  uint32_t n = 0;
  // The count is bounded by the bytes left: with 400 bytes left and 40 per vertex, n is at most
  // 10, which keeps the resize below in proportion to the input.
  if (!in.f64(r.tolerance) || !nonNegative(r.tolerance) || !in.count(n, kVertexMinBytes)) return in.fail();
  r.vertices.resize(n);
  for (VxIwBrepRecords::Vertex& v : r.vertices)
    if (!readDoubles(in, v.point, 3) || !in.f64(v.tolerance) || !nonNegative(v.tolerance) || !readSlots(in, v.slots))
      return in.fail();
  if (!in.count(n, kEdgeMinBytes)) return false;
  r.edges.resize(n);
  for (VxIwBrepRecords::Edge& e : r.edges) {
    if (!in.u32(e.start) || !in.u32(e.end) || !readDoubles(in, e.interval, 2) || !in.f64(e.tolerance) ||
        !in.flag(e.degenerate) || !readSlots(in, e.slots) || !readOptionalCurve(in, e.hasCurve, e.curve))
      return in.fail();
    // An edge without a curve is accepted only when it is degenerate, and both ends must name
    // vertices already read.
    if (e.start >= r.vertices.size() || e.end >= r.vertices.size() || !nonNegative(e.tolerance) ||
        (!e.hasCurve && !e.degenerate))
      return in.fail();
  }
  if (!in.count(n, kFaceMinBytes)) return false;
  // Faces are read one by one: each is at least kFaceMinBytes, so what is allocated stays within
  // the chunk's size.
  r.faces.resize(n);
  for (VxIwBrepRecords::Face& f : r.faces) {
    uint32_t loops = 0;
    if (!readSurface(in, f.surface) || !readDoubles(in, f.domain, 4) || !in.f64(f.tolerance) ||
        !in.flag(f.reversed) || !readSlots(in, f.slots) || !in.count(loops, kLoopMinBytes))
      return in.fail();
    if (!nonNegative(f.tolerance)) return in.fail();
    f.loops.resize(loops);
    for (VxIwBrepRecords::Loop& l : f.loops) {
      uint32_t uses = 0;
      // A face may have no loops, but a loop needs at least one use.
      if (!in.count(uses, kUseMinBytes) || uses == 0) return in.fail();
      l.uses.resize(uses);
      for (VxIwBrepRecords::Use& u : l.uses) {
        uint8_t orientation = 0;
        if (!in.u32(u.edge) || !in.u8(orientation) || !readTrimCurve(in, r, u.uv) || !readTrimCurve(in, r, u.mateUV))
          return in.fail();
        if (u.edge >= r.edges.size() || (orientation != 1 && orientation != 2)) return in.fail();
        u.orientation = orientation;
      }
    }
  }

  // Through the kit's own checks: knots, multiplicities, degrees, weights and point counts.
  VxIwBrepData brep;
  if (!r.build(brep)) return in.fail();
  // The driver is copied, changed and set back, so the settings that the payload does not carry
  // keep their values.
  VxTessDriver driver = shape.getNurbsExt()->getTessDriver();
  driver.m_useCountLaws = countLaws ? 1 : 0;
  driver.m_fixedCountU = fixedU;
  driver.m_fixedCountV = fixedV;
  shape.getNurbsExt()->setTessDriver(driver);
  // After the exchange the local holds the shape's former b-rep data, which goes when the function
  // returns.
  shape.getBrepData().swapData(brep);
  return true;
}
