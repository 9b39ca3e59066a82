/*
 * Turns a request for parts into builder calls. buildParts drops the parts already valid and lets
 * the builder table choose the entries to run; multiplexer then gathers the part addresses for
 * each entry and marks what was built. A BuildContext on the stack carries the cache, the source
 * and the address function through the table's untyped callback.
 */
#include "geometry/Data/Geometry/VxMultiCacheData.h"

#include "geometry/Data/Geometry/VxMultiCacheBuilderManager.h"

VX_DATA_TYPE_DEFINITIONS(VxMultiCacheData, VxCacheData, "MultiCacheData")

namespace {

struct BuildContext {
  VxMultiCacheData* cache;
  const void* source;
  void** (*addParameters)(VxMultiCacheData*, void**, unsigned char);
};

}  // namespace

void VxMultiCacheData::buildParts(const VxMultiCacheBuilderManager& builders, unsigned char requested,
                                  const void* source, AddParametersFunction addParameters) {
  const unsigned char valid = static_cast<unsigned char>(m_validMask & 0xff);
  requested = static_cast<unsigned char>(requested & ~valid);
  BuildContext context{this, source, addParameters};
  builders.callAllBuilders(requested, valid, multiplexer, &context);
}

void VxMultiCacheData::multiplexer(void* builder, unsigned char produced, unsigned char needed, void* context) {
  auto* build = static_cast<BuildContext*>(context);
  // Room for every bit of both masks: a table entry can never overrun the list; callBuilder
  // refuses more than eight parts.
  void* parts[16];
  // Builders take their parts by position, so the produced ones must come first: produced 4 and
  // needed 3 give the parts of bits 4, 1, 2.
  void** end = build->addParameters(build->cache, parts, produced);
  end = build->addParameters(build->cache, end, needed);
  if (VxMultiCacheBuilderManager::callBuilder(builder, build->source, parts, end))
    build->cache->m_validMask |= produced;
}
