#pragma once

#include <cstdint>

// Intrusive reference count carried by every shared object of the system. An object starts at
// count 0, lives while holders keep references and deletes itself when the last one is dropped.
// Classes inherit it as a virtual base so that an object reached through several interfaces has
// exactly one count. Counts are plain integers: objects are shared on one thread only.
class MultiRefObject {
public:
  class AutoRefUnref;

  void ref() const { ++m_count; }
  // Drops one reference; the drop that brings the count to exactly 0 deletes the object.
  void unref() const;
  // Drops one reference and never deletes, even at 0 or below.
  void unrefNoDelete() const { --m_count; }
  // Disposes of an object that nobody references.
  void deleteIfNotRef() const;
  // How many references hold the object.
  int32_t getRefCount() const { return m_count; }

protected:
  MultiRefObject() = default;
  // A copy is a new object: it starts unreferenced, and assignment keeps the target's holders.
  MultiRefObject(const MultiRefObject&) {}
  MultiRefObject& operator=(const MultiRefObject&) { return *this; }
  virtual ~MultiRefObject() = default;

private:
  friend class RefGuardBase;
  mutable int32_t m_count = 0;
};

// Common body of the three scope guards: what to release when the guard ends.
class RefGuardBase {
public:
  enum e_deleteMode : int32_t {
    e_noDelete = 0,           // unrefNoDelete at the end
    e_delete = 1,             // unref at the end
    e_deleteIfReferenced = 2  // resolved at construction: 1 when already referenced, else 0
  };

  RefGuardBase(const RefGuardBase&) = delete;
  RefGuardBase& operator=(const RefGuardBase&) = delete;

protected:
  RefGuardBase(const MultiRefObject* object, e_deleteMode mode, bool takeRef);
  ~RefGuardBase();

private:
  const MultiRefObject* m_object;
  e_deleteMode m_mode;
};

// Holds a reference for the length of a block.
class MultiRefObject::AutoRefUnref : public RefGuardBase {
public:
  AutoRefUnref(const MultiRefObject* object, e_deleteMode mode) : RefGuardBase(object, mode, true) {}
};

class AutoRefUnref : public MultiRefObject::AutoRefUnref {
public:
  using MultiRefObject::AutoRefUnref::AutoRefUnref;
};

// Releases, at the end of a block, a reference the caller already holds.
class AutoUnref : public RefGuardBase {
public:
  AutoUnref(const MultiRefObject* object, e_deleteMode mode) : RefGuardBase(object, mode, false) {}
};

// Null-safe helpers for counted-pointer classes.
class CountedPtrBase {
protected:
  static void ref(const MultiRefObject* object) {
    if (object) object->ref();
  }
  static void unref(const MultiRefObject* object) {
    if (object) object->unref();
  }
};
