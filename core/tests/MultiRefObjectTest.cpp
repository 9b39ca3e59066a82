/*
 * Follows a reference count by watching when objects die: test classes add to a counter owned by
 * the test, which can still be read after the object is gone. Objects are created with new and
 * start at count 0. Some tests call the counting methods directly, others let a guard do so at the
 * end of a block. Each object has to be disposed of exactly once, and its pointer must not be used
 * after that.
 */
#include "core/MultiRefObject.h"

#include <gtest/gtest.h>

namespace {

// Counts its destructions so that tests see exactly when an object dies.
class Tracked : public virtual MultiRefObject {
public:
  explicit Tracked(int* deaths) : m_deaths(deaths) {}
  ~Tracked() override { ++*m_deaths; }

private:
  // Not owned: the counter must outlive the object, since the destructor writes to it. A copied
  // object shares its source's counter.
  int* m_deaths;
};

// Reaches MultiRefObject through two interfaces: one count for both.
class InterfaceA : public virtual MultiRefObject {};
// Virtual inheritance in both interfaces gives Both a single MultiRefObject base. Without it there
// would be two separate counts, and the conversion to that base would be ambiguous.
class InterfaceB : public virtual MultiRefObject {};
class Both : public InterfaceA, public InterfaceB {
public:
  explicit Both(int* deaths) : m_deaths(deaths) {}
  ~Both() override { ++*m_deaths; }

private:
  int* m_deaths;
};

// Exposes the static ref and unref of CountedPtrBase so that a test can call them with a null
// pointer.
class Counted : public CountedPtrBase {
public:
  static void refNull() { ref(nullptr); }
  static void unrefNull() { unref(nullptr); }
};

}  // namespace

TEST(MultiRefObjectTest, LastUnrefDeletesOnce) {
  int deaths = 0;
  auto* object = new Tracked(&deaths);
  object->ref();
  object->ref();
  object->unref();
  EXPECT_EQ(deaths, 0);
  object->unref();
  EXPECT_EQ(deaths, 1);
}

TEST(MultiRefObjectTest, UnrefNoDeleteThenDeleteIfNotRef) {
  int deaths = 0;
  auto* object = new Tracked(&deaths);
  object->ref();
  object->deleteIfNotRef();  // referenced: stays
  EXPECT_EQ(deaths, 0);
  object->unrefNoDelete();  // count 0, still alive
  EXPECT_EQ(deaths, 0);
  object->deleteIfNotRef();
  EXPECT_EQ(deaths, 1);
}

TEST(MultiRefObjectTest, UnrefBelowZeroKeepsObject) {
  int deaths = 0;
  auto* object = new Tracked(&deaths);
  // Deletion follows from the count arriving at 0. Going from 0 to -1 passes that point, so the
  // object survives.
  object->unref();  // -1
  EXPECT_EQ(deaths, 0);
  object->ref();  // 0 again
  object->deleteIfNotRef();
  EXPECT_EQ(deaths, 1);
}

TEST(MultiRefObjectTest, OneCountThroughSeveralInterfaces) {
  int deaths = 0;
  auto* object = new Both(&deaths);
  static_cast<InterfaceA*>(object)->ref();
  static_cast<InterfaceB*>(object)->ref();
  static_cast<InterfaceA*>(object)->unref();
  EXPECT_EQ(deaths, 0);
  static_cast<InterfaceB*>(object)->unref();
  EXPECT_EQ(deaths, 1);
}

TEST(MultiRefObjectTest, CopyStartsUnreferenced) {
  int deaths = 0;
  Tracked* original = new Tracked(&deaths);
  original->ref();
  original->ref();
  // Had the count of 2 been copied, the ref and unref below would end at 2 again and the copy
  // would not die.
  Tracked* copy = new Tracked(*original);
  copy->ref();
  copy->unref();  // the copy's own single reference: it dies
  EXPECT_EQ(deaths, 1);
  *original = Tracked(&deaths);  // the temporary dies; the original keeps its two holders
  EXPECT_EQ(deaths, 2);
  original->unref();
  EXPECT_EQ(deaths, 2);
  original->unref();
  EXPECT_EQ(deaths, 3);
}

TEST(AutoRefUnrefTest, ModesAtEndOfBlock) {
  struct Case {
    RefGuardBase::e_deleteMode mode;
    int initialRefs;
    bool alive;
  };
  // The guard takes the count up by one and back down. e_delete then disposes of an object that
  // has returned to 0, while the other rows must leave it alive.
  const Case cases[] = {
      {RefGuardBase::e_delete, 0, false},
      {RefGuardBase::e_noDelete, 0, true},
      {RefGuardBase::e_deleteIfReferenced, 0, true},
      {RefGuardBase::e_deleteIfReferenced, 1, true},
  };
  for (const Case& c : cases) {
    int deaths = 0;
    auto* object = new Tracked(&deaths);
    for (int i = 0; i < c.initialRefs; ++i) object->ref();
    { AutoRefUnref guard(object, c.mode); }
    EXPECT_EQ(deaths == 0, c.alive) << "mode " << c.mode << " refs " << c.initialRefs;
    if (deaths == 0) {
      // The count is back where it started: releasing the initial refs (or none) disposes of it.
      for (int i = 0; i < c.initialRefs; ++i) object->unrefNoDelete();
      object->deleteIfNotRef();
      EXPECT_EQ(deaths, 1);
    }
  }
}

TEST(AutoRefUnrefTest, NestedClassBehavesAlike) {
  int deaths = 0;
  auto* object = new Tracked(&deaths);
  { MultiRefObject::AutoRefUnref guard(object, MultiRefObject::AutoRefUnref::e_delete); }
  EXPECT_EQ(deaths, 1);
}

TEST(AutoUnrefTest, ReleasesTheCallersReference) {
  int deaths = 0;
  auto* object = new Tracked(&deaths);
  // AutoUnref takes no reference of its own, so the one taken here is what it releases: 1 to 0,
  // and the object dies.
  object->ref();
  { AutoUnref guard(object, AutoUnref::e_delete); }
  EXPECT_EQ(deaths, 1);
}

TEST(AutoUnrefTest, NullGuardsDoNothing) {
  { AutoRefUnref guard(nullptr, AutoRefUnref::e_delete); }
  { AutoUnref guard(nullptr, AutoUnref::e_deleteIfReferenced); }
  Counted::refNull();
  Counted::unrefNull();
  // There is no object to observe, so getting here without a crash is the result.
  SUCCEED();
}
