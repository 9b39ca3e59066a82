#pragma once

#include "geometry/Data/Geometry/VxCacheData.h"

#include <cstdint>

class VxMultiCacheBuilderManager;

// The base of the caches made of several parts, each built on request. The valid mask has one
// bit per part (1, 2, 4, ...) that is built and current; the builder tables work on the low 8
// bits, and a cache may keep a part it builds itself in a higher bit.
//
// A derived cache builds the requested parts with buildParts(), after any combined builders of
// its own, giving it a function that appends the addresses of the parts of a mask in increasing
// bit order.
class VxMultiCacheData : public VxCacheData {
  VX_DATA_TYPE_DECLARATIONS

  VxMultiCacheData() = default;
  VxMultiCacheData(const VxMultiCacheData& other) : VxCacheData(other), m_validMask(other.m_validMask) {}
  VxMultiCacheData& operator=(const VxMultiCacheData&) = default;

  uint16_t m_validMask = 0;

protected:
  using AddParametersFunction = void** (*)(VxMultiCacheData* cache, void** out, unsigned char mask);

  // Runs the table's builders for the requested parts that are not valid, each only if the parts
  // it needs are valid now; a builder's parts are marked valid when it succeeds, and stay clear
  // (to be asked again by a later call) when it fails.
  void buildParts(const VxMultiCacheBuilderManager& builders, unsigned char requested, const void* source,
                  AddParametersFunction addParameters);

private:
  static void multiplexer(void* builder, unsigned char produced, unsigned char needed, void* context);
};
