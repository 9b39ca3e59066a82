/*
 * Holds tessellation settings and turns knot counts into step counts through piecewise-linear
 * laws. The law tables come either from three built-in quality levels or from the caller, and the
 * compute methods choose between those laws and the fixed counts before handing the tables to one
 * shared evaluator. Default construction reads a process-wide driver defined here, so building a
 * driver depends on that static already existing. Assignment and equality list their members by
 * hand, so a new setting has to be added to both to be carried over by copies and noticed by
 * modify.
 */
#include "geometry/Operation/Tessellation/VxTessDriver.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// The primitive-creation driver is made first: the export driver's construction copies it.
VxTessDriver VxTessDriverMgr::m_primitiveCreationDriver{VxTessDriver::StaticTag{}};
VxTessDriver VxTessDriverMgr::m_exportDriver;
bool VxTessDriverMgr::m_useExportDriver = false;

namespace {

// Copies count entries (none for a negative count) from a table that is given.
template <typename T>
void copyTable(T* to, const T* from, int count) {
  // A null table or a count of zero or less leaves the destination untouched, which lets callers
  // pass "pieces - 1" without checking for an empty law.
  if (from && count > 0) std::copy(from, from + count, to);
}

template <typename T>
bool sameTable(const T* a, const T* b, int count) {
  // Elements are compared with ==, so a NaN entry makes two tables differ even when their bits
  // match, while 0.0 and -0.0 count as equal.
  for (int i = 0; i < count; ++i)
    if (!(a[i] == b[i])) return false;
  return true;
}

// The five numbers of a quality level: surface breaks b and c, surface count d, curve break a,
// curve count e.
struct Level {
  // A surface law stays at d up to b knots and falls to 1 at c; a curve law stays at e up to 12
  // knots and falls to 1 at a. The slopes divide by c - b and a - 12, so a new level needs c above
  // b and a above 12.
  int b, c, d, a, e;
};

Level levelOf(int level) {
  if (level == 0) return {8, 15, 3, 18, 3};
  if (level == 1) return {9, 25, 4, 22, 5};
  return {12, 40, 5, 50, 8};
}

}  // namespace

// The tables must hold at least pieces offsets and slopes and pieces - 1 breaks, with the breaks
// ascending because the first one above x wins. An x equal to a break belongs to the next piece:
// with breaks 9 and 25, x = 9 uses piece 1 and x = 25 uses piece 2.
int computeSurfTess(int x, int pieces, const float* offsets, const float* slopes, const int* breaks) {
  // The last piece is the default when no break exceeds x. A piece count of zero or less still
  // reads entry 0 of both tables.
  int piece = std::max(pieces, 1) - 1;
  for (int i = 0; i + 1 < pieces; ++i)
    if (x < breaks[i]) {
      piece = i;
      break;
    }
  const double y = double(slopes[piece]) * double(x) + double(offsets[piece]);
  // Truncated toward zero, at least 1 (a NaN or huge value gives 1 or the int range).
  if (!(y >= 1.0)) return 1;
  // The upper bound is tested before the cast because converting a double outside the int range is
  // undefined.
  return y >= 2147483647.0 ? 2147483647 : int(std::trunc(y));
}

VxTessDriver::VxTessDriver(StaticTag) { setDefaults(); }

// Members that assignment skips keep their in-class initial values here, whatever the
// primitive-creation driver holds for them.
VxTessDriver::VxTessDriver() {
  setDefaults();
  *this = VxTessDriverMgr::getPrimitiveCreationDriver();
}

VxTessDriver::VxTessDriver(const VxTessDriver& other) { *this = other; }

// Only the law tables need filling, since the other members have in-class initial values; level 1
// is the starting quality.
void VxTessDriver::setDefaults() { setLinearTessParams(1); }

const VxTessDriver& VxTessDriver::operator=(const VxTessDriver& o) {
  // Besides saving work, this keeps memcpy from being given the same source and destination, which
  // it does not allow.
  if (this == &o) return *this;
  m_smlibParam0 = o.m_smlibParam0, m_smlibParam1 = o.m_smlibParam1, m_smlibParam2 = o.m_smlibParam2;
  m_smlibParam3 = o.m_smlibParam3, m_smlibParam4 = o.m_smlibParam4, m_smlibParam5 = o.m_smlibParam5;
  m_smlibParam6 = o.m_smlibParam6, m_smlibParam7 = o.m_smlibParam7, m_smlibParam8 = o.m_smlibParam8;
  m_curveCount0 = o.m_curveCount0;
  // Tables are copied whole, including entries beyond the current piece count, so raising the
  // count later exposes the same values in both drivers.
  std::memcpy(m_curveParams0, o.m_curveParams0, sizeof m_curveParams0);
  m_smlibFlag0 = o.m_smlibFlag0, m_smlibFlag1 = o.m_smlibFlag1;
  m_nurbsCurveRange = o.m_nurbsCurveRange;
  m_useCountLaws = o.m_useCountLaws, m_fixedCountU = o.m_fixedCountU, m_fixedCountV = o.m_fixedCountV;
  m_surfLawPieces = o.m_surfLawPieces;
  std::memcpy(m_surfLawBreaks, o.m_surfLawBreaks, sizeof m_surfLawBreaks);
  std::memcpy(m_surfLawOffsetU, o.m_surfLawOffsetU, sizeof m_surfLawOffsetU);
  std::memcpy(m_surfLawOffsetV, o.m_surfLawOffsetV, sizeof m_surfLawOffsetV);
  std::memcpy(m_surfLawSlopeU, o.m_surfLawSlopeU, sizeof m_surfLawSlopeU);
  std::memcpy(m_surfLawSlopeV, o.m_surfLawSlopeV, sizeof m_surfLawSlopeV);
  m_curveLawPieces = o.m_curveLawPieces;
  std::memcpy(m_curveLawBreaks, o.m_curveLawBreaks, sizeof m_curveLawBreaks);
  std::memcpy(m_curveLawOffset, o.m_curveLawOffset, sizeof m_curveLawOffset);
  std::memcpy(m_curveLawSlope, o.m_curveLawSlope, sizeof m_curveLawSlope);
  m_trimApproxType = o.m_trimApproxType, m_fixedCurveCount = o.m_fixedCurveCount;
  m_trimApproxValue = o.m_trimApproxValue;
  m_isoCountU = o.m_isoCountU, m_isoCountV = o.m_isoCountV;
  m_curveCount1 = o.m_curveCount1;
  std::memcpy(m_curveParams1, o.m_curveParams1, sizeof m_curveParams1);
  m_curveCount2 = o.m_curveCount2;
  std::memcpy(m_curveParams2, o.m_curveParams2, sizeof m_curveParams2);
  m_mode = o.m_mode;
  return *this;
}

bool VxTessDriver::operator==(const VxTessDriver& o) const {
  // Only the entries a law can use are compared, so leftovers past the piece count do not make
  // drivers differ. The clamp keeps the loops inside the five-entry tables; with 3 pieces, 2
  // breaks and 3 offsets and slopes are checked. Using this driver's counts is enough, because the
  // piece counts are compared before the tables.
  const int surf = std::clamp(m_surfLawPieces, 0, 5), curve = std::clamp(m_curveLawPieces, 0, 5);
  return m_smlibParam0 == o.m_smlibParam0 && m_smlibParam1 == o.m_smlibParam1 && m_smlibParam2 == o.m_smlibParam2 &&
         m_smlibParam3 == o.m_smlibParam3 && m_smlibParam4 == o.m_smlibParam4 && m_smlibParam5 == o.m_smlibParam5 &&
         m_smlibParam6 == o.m_smlibParam6 && m_smlibParam7 == o.m_smlibParam7 && m_smlibParam8 == o.m_smlibParam8 &&
         m_curveCount0 == o.m_curveCount0 && sameTable(m_curveParams0, o.m_curveParams0, 4) &&
         m_smlibFlag0 == o.m_smlibFlag0 && m_smlibFlag1 == o.m_smlibFlag1 &&
         m_nurbsCurveRange == o.m_nurbsCurveRange && m_useCountLaws == o.m_useCountLaws &&
         m_fixedCountU == o.m_fixedCountU && m_fixedCountV == o.m_fixedCountV &&
         m_surfLawPieces == o.m_surfLawPieces && sameTable(m_surfLawBreaks, o.m_surfLawBreaks, surf - 1) &&
         sameTable(m_surfLawOffsetU, o.m_surfLawOffsetU, surf) && sameTable(m_surfLawOffsetV, o.m_surfLawOffsetV, surf) &&
         sameTable(m_surfLawSlopeU, o.m_surfLawSlopeU, surf) && sameTable(m_surfLawSlopeV, o.m_surfLawSlopeV, surf) &&
         m_curveLawPieces == o.m_curveLawPieces && sameTable(m_curveLawBreaks, o.m_curveLawBreaks, curve - 1) &&
         sameTable(m_curveLawOffset, o.m_curveLawOffset, curve) && sameTable(m_curveLawSlope, o.m_curveLawSlope, curve) &&
         m_trimApproxType == o.m_trimApproxType && m_fixedCurveCount == o.m_fixedCurveCount &&
         m_trimApproxValue == o.m_trimApproxValue && m_isoCountU == o.m_isoCountU && m_isoCountV == o.m_isoCountV &&
         m_curveCount1 == o.m_curveCount1 && sameTable(m_curveParams1, o.m_curveParams1, 4) &&
         m_curveCount2 == o.m_curveCount2 && sameTable(m_curveParams2, o.m_curveParams2, 4) && m_mode == o.m_mode;
}

bool VxTessDriver::modify(const VxTessDriver& other) {
  // A difference confined to the PCF block gives false and is not copied, because equality ignores
  // that block.
  if (*this == other) return false;
  *this = other;
  return true;
}

void VxTessDriver::setBrepTessFromIO_Common(int mode) {
  if (mode == 0) setSMLib();
  if (mode == 1) setPhigs();
  if (mode == 2) setPCF();
}

void VxTessDriver::setBrepTessFromIO_SMLib(float a, float b, float c, float d, float e, float f, bool g, bool h) {
  // Parameters 0, 3 and 5 are not part of this input and keep their values. The floats widen to
  // double, so 0.1f does not compare equal to the double default 0.1.
  m_smlibParam1 = a, m_smlibParam2 = b, m_smlibParam4 = c, m_smlibParam6 = d, m_smlibParam7 = e, m_smlibParam8 = f;
  m_smlibFlag0 = g, m_smlibFlag1 = h;
}

namespace {

// The members of one PHIGS block, so that the PHIGS and PCF setters share their rules.
struct PhigsBlock {
  // References and pointers into the driver, so passing the block by value still writes to the
  // driver's own members. Both setters fill it by position, so reordering these fields means
  // reordering both initializer lists.
  int &useLaws, &fixedU, &fixedV, &surfPieces;
  int* surfBreaks;
  float *offsetU, *offsetV, *slopeU, *slopeV;
  int& curvePieces;
  int* curveBreaks;
  float *curveOffset, *curveSlope;
  int& fixedCurveCount;
};

void setPhigsBlock(PhigsBlock to, bool useLaws, int fixedU, int fixedV, int surfPieces, const int* surfBreaks,
                   const float* offsetU, const float* offsetV, const float* slopeU, const float* slopeV,
                   int curvePieces, const int* curveBreaks, const float* curveOffset, const float* curveSlope,
                   int fixedCurveCount) {
  to.fixedU = fixedU;
  to.useLaws = useLaws ? 1 : 0;
  to.fixedV = fixedV;
  // Capping at 5 matches the table sizes: 5 pieces use 5 offsets and slopes but only 4 breaks. A
  // negative count is stored as given and copies nothing.
  to.surfPieces = std::min(surfPieces, 5);
  copyTable(to.surfBreaks, surfBreaks, to.surfPieces - 1);
  copyTable(to.offsetU, offsetU, to.surfPieces);
  copyTable(to.offsetV, offsetV, to.surfPieces);
  copyTable(to.slopeU, slopeU, to.surfPieces);
  copyTable(to.slopeV, slopeV, to.surfPieces);
  to.curvePieces = std::min(curvePieces, 5);
  copyTable(to.curveBreaks, curveBreaks, to.curvePieces - 1);
  copyTable(to.curveOffset, curveOffset, to.curvePieces);
  copyTable(to.curveSlope, curveSlope, to.curvePieces);
  to.fixedCurveCount = fixedCurveCount;
}

}  // namespace

void VxTessDriver::setBrepTessFromIO_Phigs(bool useLaws, int fixedU, int fixedV, int surfPieces, const int* surfBreaks,
                                           const float* offsetU, const float* offsetV, const float* slopeU,
                                           const float* slopeV, int curvePieces, const int* curveBreaks,
                                           const float* curveOffset, const float* curveSlope, int fixedCurveCount) {
  // The trim approximation type and value lie outside the block and stay as they were.
  setPhigsBlock({m_useCountLaws, m_fixedCountU, m_fixedCountV, m_surfLawPieces, m_surfLawBreaks, m_surfLawOffsetU,
                 m_surfLawOffsetV, m_surfLawSlopeU, m_surfLawSlopeV, m_curveLawPieces, m_curveLawBreaks,
                 m_curveLawOffset, m_curveLawSlope, m_fixedCurveCount},
                useLaws, fixedU, fixedV, surfPieces, surfBreaks, offsetU, offsetV, slopeU, slopeV, curvePieces,
                curveBreaks, curveOffset, curveSlope, fixedCurveCount);
}

void VxTessDriver::setBrepTessFromIO_PCF(bool useLaws, int fixedU, int fixedV, int surfPieces, const int* surfBreaks,
                                         const float* offsetU, const float* offsetV, const float* slopeU,
                                         const float* slopeV, int curvePieces, const int* curveBreaks,
                                         const float* curveOffset, const float* curveSlope, int fixedCurveCount) {
  setPhigsBlock({m_pcfUseCountLaws, m_pcfFixedCountU, m_pcfFixedCountV, m_pcfSurfLawPieces, m_pcfSurfLawBreaks,
                 m_pcfSurfLawOffsetU, m_pcfSurfLawOffsetV, m_pcfSurfLawSlopeU, m_pcfSurfLawSlopeV,
                 m_pcfCurveLawPieces, m_pcfCurveLawBreaks, m_pcfCurveLawOffset, m_pcfCurveLawSlope,
                 m_pcfFixedCurveCount},
                useLaws, fixedU, fixedV, surfPieces, surfBreaks, offsetU, offsetV, slopeU, slopeV, curvePieces,
                curveBreaks, curveOffset, curveSlope, fixedCurveCount);
}

void VxTessDriver::setBrepTessFromIO_Wire(int isoU, int isoV, uint32_t count1, float p1a, float p1b, float p1c,
                                          float p1d, uint32_t count2, float p2a, float p2b, float p2c, float p2d) {
  m_isoCountU = isoU, m_isoCountV = isoV;
  m_curveCount1 = count1;
  m_curveParams1[0] = p1a, m_curveParams1[1] = p1b, m_curveParams1[2] = p1c, m_curveParams1[3] = p1d;
  m_curveCount2 = count2;
  m_curveParams2[0] = p2a, m_curveParams2[1] = p2b, m_curveParams2[2] = p2c, m_curveParams2[3] = p2d;
}

// Replaces both laws but leaves the law switch and the fixed counts alone, so with the laws off
// the computed counts do not change.
void VxTessDriver::setLinearTessParams(int level) {
  const Level l = levelOf(level);
  m_surfLawPieces = 3;
  m_surfLawBreaks[0] = l.b, m_surfLawBreaks[1] = l.c;
  // The middle piece is the line through (b, d) and (c, 1), so the law has no jump at either
  // break. Level 1 gives slope -3/16 = -0.1875 and offset 4 + 0.1875 * 9 = 5.6875; 17 knots then
  // evaluate to 2.5, truncated to 2.
  const float f = float(double(1 - l.d) / double(l.c - l.b));
  const float g = float(double(l.d) - double(f) * double(l.b));
  for (float* offsets : {m_surfLawOffsetU, m_surfLawOffsetV}) offsets[0] = float(l.d), offsets[1] = g, offsets[2] = 1.0f;
  for (float* slopes : {m_surfLawSlopeU, m_surfLawSlopeV}) slopes[0] = 0.0f, slopes[1] = f, slopes[2] = 0.0f;
  m_curveLawPieces = 3;
  m_curveLawBreaks[0] = 12, m_curveLawBreaks[1] = l.a;
  // The same construction through (12, e) and (a, 1). Level 1 gives a slope near -0.4 and an
  // offset near 9.8, so 18 knots evaluate to about 2.6 and yield 2.
  const float s = float(double(1 - l.e) / double(l.a - 12));
  m_curveLawOffset[0] = float(l.e), m_curveLawOffset[1] = float(double(l.e) - 12.0 * double(s)),
  m_curveLawOffset[2] = 1.0f;
  m_curveLawSlope[0] = 0.0f, m_curveLawSlope[1] = s, m_curveLawSlope[2] = 0.0f;
}

int VxTessDriver::computeSurfTessU(int knotCount) const {
  // The fixed count bypasses the evaluator and therefore its minimum of 1, so a stored zero or
  // negative count reaches the caller.
  if (!m_useCountLaws) return m_fixedCountU;
  return computeSurfTess(knotCount, m_surfLawPieces, m_surfLawOffsetU, m_surfLawSlopeU, m_surfLawBreaks);
}

int VxTessDriver::computeSurfTessV(int knotCount) const {
  if (!m_useCountLaws) return m_fixedCountV;
  // V has its own offsets and slopes but shares the piece count and breaks with U, so both
  // directions change piece at the same knot counts.
  return computeSurfTess(knotCount, m_surfLawPieces, m_surfLawOffsetV, m_surfLawSlopeV, m_surfLawBreaks);
}

int VxTessDriver::computeUVCurveTessCount(int knotCount) const {
  if (!m_useCountLaws) return m_fixedCurveCount;
  return computeSurfTess(knotCount, m_curveLawPieces, m_curveLawOffset, m_curveLawSlope, m_curveLawBreaks);
}
