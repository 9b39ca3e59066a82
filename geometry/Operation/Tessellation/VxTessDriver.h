#pragma once

#include <cstdint>

// How finely the library's NURBS tessellations work: the face tessellator the application
// selects (its mode), the values handed to the kit's curve and surface tessellation drivers, the
// step-count laws of the PHIGS-style tessellator for surfaces and for trimming curves, and the
// wire settings (b-rep edges and iso-parameter curves). A plain value: stored, copied, compared,
// and its laws evaluated.
//
// Every default-constructed driver starts as a copy of the primitive-creation driver of
// VxTessDriverMgr. The PCF block is a second copy of the PHIGS block kept for the application:
// nothing reads it, assignment does not copy it and equality does not compare it.
class VxTessDriver {
public:
  VxTessDriver();
  VxTessDriver(const VxTessDriver& other);
  const VxTessDriver& operator=(const VxTessDriver& other);
  bool operator==(const VxTessDriver& other) const;
  bool operator!=(const VxTessDriver& other) const { return !(*this == other); }

  // False when equal to other; otherwise becomes other and answers true.
  bool modify(const VxTessDriver& other);

  void setSMLib() { m_mode = 0; }
  void setPhigs() { m_mode = 1; }
  void setPCF() { m_mode = 2; }
  bool isSMLib() const { return m_mode == 0; }
  bool isPhigs() const { return m_mode == 1; }
  bool isPCF() const { return m_mode == 2; }

  // 0 SMLib, 1 Phigs, 2 PCF; any other value keeps the mode.
  void setBrepTessFromIO_Common(int mode);
  void setBrepTessFromIO_SMLib(float a, float b, float c, float d, float e, float f, bool g, bool h);
  // Piece counts above 5 become 5; a null table leaves its values as they are.
  void setBrepTessFromIO_Phigs(bool useLaws, int fixedU, int fixedV, int surfPieces, const int* surfBreaks,
                               const float* offsetU, const float* offsetV, const float* slopeU, const float* slopeV,
                               int curvePieces, const int* curveBreaks, const float* curveOffset,
                               const float* curveSlope, int fixedCurveCount);
  void setBrepTessFromIO_PCF(bool useLaws, int fixedU, int fixedV, int surfPieces, const int* surfBreaks,
                             const float* offsetU, const float* offsetV, const float* slopeU, const float* slopeV,
                             int curvePieces, const int* curveBreaks, const float* curveOffset, const float* curveSlope,
                             int fixedCurveCount);
  // The kit's unsigned long is 32 bits.
  void setBrepTessFromIO_Wire(int isoU, int isoV, uint32_t count1, float p1a, float p1b, float p1c, float p1d,
                              uint32_t count2, float p2a, float p2b, float p2c, float p2d);
  // Both PHIGS laws for quality level 0, 1 or any other value (the finest).
  void setLinearTessParams(int level);

  // Subdivisions per knot interval from the laws, or the fixed counts (as stored) with the laws
  // off; the same switch governs both kinds of law.
  int computeSurfTessU(int knotCount) const;
  int computeSurfTessV(int knotCount) const;
  int computeUVCurveTessCount(int knotCount) const;

  // SMLib mode.
  double m_smlibParam0 = 0.1;
  double m_smlibParam1 = 0.01;
  double m_smlibParam2 = 20.0;
  double m_smlibParam3 = 1.0;
  double m_smlibParam4 = 0.1;
  double m_smlibParam5 = 0.1;
  double m_smlibParam6 = 0.001;
  double m_smlibParam7 = 6.0;
  double m_smlibParam8 = 0.0;
  // Curve-setting group 0 (the kit curve driver's arguments one to five).
  int m_curveCount0 = 0;
  double m_curveParams0[4] = {0.1, 20.0, 0.0, 0.0};
  bool m_smlibFlag0 = false;
  bool m_smlibFlag1 = false;
  int m_nurbsCurveRange = 8;

  // PHIGS block.
  int m_useCountLaws = 1;
  int m_fixedCountU = 4;
  int m_fixedCountV = 4;
  int m_surfLawPieces = 3;
  int m_surfLawBreaks[4] = {};
  float m_surfLawOffsetU[5] = {};
  float m_surfLawOffsetV[5] = {};
  float m_surfLawSlopeU[5] = {};
  float m_surfLawSlopeV[5] = {};
  int m_curveLawPieces = 3;
  int m_curveLawBreaks[4] = {};
  float m_curveLawOffset[5] = {};
  float m_curveLawSlope[5] = {};
  int m_trimApproxType = 2;
  int m_fixedCurveCount = 2;
  float m_trimApproxValue = 0.0f;

  // PCF block: the same members again.
  int m_pcfUseCountLaws = 1;
  int m_pcfFixedCountU = 4;
  int m_pcfFixedCountV = 4;
  int m_pcfSurfLawPieces = 3;
  int m_pcfSurfLawBreaks[4] = {};
  float m_pcfSurfLawOffsetU[5] = {};
  float m_pcfSurfLawOffsetV[5] = {};
  float m_pcfSurfLawSlopeU[5] = {};
  float m_pcfSurfLawSlopeV[5] = {};
  int m_pcfCurveLawPieces = 3;
  int m_pcfCurveLawBreaks[4] = {};
  float m_pcfCurveLawOffset[5] = {};
  float m_pcfCurveLawSlope[5] = {};
  int m_pcfTrimApproxType = 2;
  int m_pcfFixedCurveCount = 2;
  float m_pcfTrimApproxValue = 0.0f;

  // Wire output.
  int m_isoCountU = 1;
  int m_isoCountV = 1;
  uint32_t m_curveCount1 = 0;
  double m_curveParams1[4] = {0.0, 20.0, 0.0, 0.0};
  uint32_t m_curveCount2 = 0;
  double m_curveParams2[4] = {0.0, 20.0, 0.0, 0.0};
  // 0 SMLib (the kit's own), 1 Phigs, 2 PCF.
  int m_mode = 1;

private:
  struct StaticTag {};
  // The static drivers' own construction: the defaults alone.
  explicit VxTessDriver(StaticTag);
  void setDefaults();
  friend class VxTessDriverMgr;
};

// The piecewise-linear step-count law: piece i (i < pieces − 1) covers x < breaks[i], the last
// piece the rest; the value is slope·x + offset in double precision, truncated toward zero and
// at least 1.
int computeSurfTess(int x, int pieces, const float* offsets, const float* slopes, const int* breaks);

// The process-wide drivers: the primitive-creation driver (the template of every
// default-constructed driver) and the export driver, with the flag telling whether the export
// driver is used. Unsynchronised, main thread only.
class VxTessDriverMgr {
public:
  VxTessDriverMgr() = delete;

  static VxTessDriver& getPrimitiveCreationDriver() { return m_primitiveCreationDriver; }
  static VxTessDriver& getExportDriver() { return m_exportDriver; }
  static bool getUseExportDriver() { return m_useExportDriver; }
  static void setUseExportDriver(bool use) { m_useExportDriver = use; }
  static int getNurbsCurveCreationRange() { return m_primitiveCreationDriver.m_nurbsCurveRange; }
  static void setNurbsCurveCreationRange(int range) { m_primitiveCreationDriver.m_nurbsCurveRange = range; }
  static int getNurbsCurveExportRange() { return m_exportDriver.m_nurbsCurveRange; }
  static void setNurbsCurveExportRange(int range) { m_exportDriver.m_nurbsCurveRange = range; }

private:
  static VxTessDriver m_primitiveCreationDriver;
  static VxTessDriver m_exportDriver;
  static bool m_useExportDriver;
};
