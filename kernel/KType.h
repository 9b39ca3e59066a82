#pragma once

#include "kernel/KString.h"

#include <cstdint>
#include <vector>

class KClass;

// A registered run-time type of the kernel: its name, its declared parents, every type it is
// compatible with (itself and all its ancestors), the offset of each compatible part inside an
// object, and a builder of default instances. Types are equal only when they are the same
// record. All types live in one registry that groups them by a hash of their names; they are
// made once per class and destroyed together by the exit hook that the first type registers.
class KType {
public:
  using Builder = KClass* (*)();

  // Registers a new type without parents or builder, compatible only with itself. A later
  // type of the same name hides the earlier one from getFromName.
  explicit KType(const KString& name);
  KType(const KType&) = delete;
  KType& operator=(const KType&) = delete;

  const KString& getName() const { return m_name; }

  void setBuilder(Builder builder) { m_builder = builder; }
  // A new default instance; null without builder.
  KClass* createInstance() const { return m_builder ? m_builder() : nullptr; }

  // Appends a parent and makes this type compatible with the parent's whole ancestry. Only
  // declared parents count for casts, whatever the language-level bases of the class.
  void setDerivedFrom(const KType& parent);
  // True when other is this type or one of its ancestors.
  bool isDerivedFrom(const KType& other) const;
  // Offset of the part of the given compatible type inside an object of this type; ignored
  // for a type that is not compatible or when no cast has asked for the offsets.
  void setConvertOffset(const KType& compatible, int offset);

  int getNumParents() const { return static_cast<int>(m_parents.size()); }
  // Null outside 0 .. getNumParents() - 1.
  const KType* getParentFromIndex(int index) const;
  // The first declared parent derived from base; null when none.
  const KType* getParentFromBaseClass(const KType& base) const;

  // Order by derivation: a < b when a is a proper ancestor of b. Types of unrelated branches
  // are neither smaller nor greater.
  bool operator==(const KType& other) const { return this == &other; }
  bool operator!=(const KType& other) const { return this != &other; }
  bool operator<(const KType& other) const { return this != &other && other.isDerivedFrom(*this); }
  bool operator<=(const KType& other) const { return other.isDerivedFrom(*this); }
  bool operator>(const KType& other) const { return this != &other && isDerivedFrom(other); }
  bool operator>=(const KType& other) const { return isDerivedFrom(other); }

  // The registered type of exactly this name (case-sensitive); null when none.
  static KType* getFromName(const KString& name);

private:
  friend class KClass;

  static constexpr int s_numBuckets = 41;

  ~KType() = default;

  // Sum of the UTF-16 units up to the first zero, modulo the number of buckets.
  static int computeHashCode(const KString& name);
  static int sizeOfHash(int bucket);
  // Index of the compatible type in m_compatibleTypes, or where it would be inserted.
  int findCompatibleType(const KType* type) const;
  void addCompatibleType(const KType* type);
  static void destroyAllTypes();

  KString m_name;
  std::vector<const KType*> m_parents;
  // Sorted by record address, so that compatibility is one binary search.
  std::vector<const KType*> m_compatibleTypes;
  // One entry per compatible type: (complete object) - (that type's part). Empty until the
  // first cast of an object of this type builds it.
  std::vector<int32_t> m_convertOffsets;
  Builder m_builder = nullptr;

  // The registry: every type grouped by bucket, bucket 0 first, the latest type of a bucket at
  // its front; m_hash[b] is the index of bucket b's first type. Plain constant-initialised
  // statics, so that other libraries' static initialisers can register in any order.
  static int32_t m_numTypes;
  static KType** m_allTypes;
  static int32_t m_hash[s_numBuckets];
};
