#pragma once

#include "geometry/Data/Geometry/VxAssoc8x8Manager.h"

#include <cstddef>
#include <utility>

// A part builder of a multi-part cache: builds the parts it produces from the cache's source and
// the parts it needs. It receives the source, then one pointer per part: the produced parts,
// then the needed parts, each group in increasing bit order. True when it built its parts.
using VxCacheBuilder = bool (*)(const void* source, void* const* parts, int numParts);

// Turns a typed builder bool F(const Source*, Part1*, Part2*, ...) into a VxCacheBuilder that
// refuses a call with another number of parts.
template <auto F>
struct VxTypedCacheBuilder;

template <class Source, class... Parts, bool (*F)(Source*, Parts*...)>
struct VxTypedCacheBuilder<F> {
  static bool call(const void* source, void* const* parts, int numParts) {
    if (numParts != static_cast<int>(sizeof...(Parts))) return false;
    return callWith(source, parts, std::index_sequence_for<Parts...>{});
  }

private:
  template <std::size_t... I>
  static bool callWith(const void* source, void* const* parts, std::index_sequence<I...>) {
    return F(static_cast<Source*>(const_cast<void*>(source)), static_cast<Parts*>(parts[I])...);
  }
};

// The builder table of one multi-part cache class: an association table whose items are part
// builders, keyed by the parts they need and produce. Filled once when the class's type is
// registered, read-only afterwards.
class VxMultiCacheBuilderManager : public VxAssoc8x8Manager {
public:
  static constexpr int m_maxParts = 8;

  void addCacheBuilder(unsigned char produced, unsigned char needed, VxCacheBuilder builder);
  template <auto F>
  void addCacheBuilder(unsigned char produced, unsigned char needed) {
    addCacheBuilder(produced, needed, &VxTypedCacheBuilder<F>::call);
  }

  // Calls dispatch for the builders of the requested parts that need only valid parts (see
  // VxAssoc8x8Manager::find); dispatch receives the builder as its data.
  void callAllBuilders(unsigned char request, unsigned char valid, Callback dispatch, void* context) const {
    find(request, valid, dispatch, context);
  }

  // builder(source, first[0] ... first[n - 1]) with n = last - first; false without calling it
  // when n is over eight or last is before first.
  static bool callBuilder(void* builder, const void* source, void* const* first, void* const* last);
};
