/*
 * Tests the kernel's runtime type registry and the casts, clones and builders that rest on it.
 * Small classes enter the registry through the declare and define macros, and further types are
 * made at run time with plain new. The tests then reach a type through its class or by its
 * registered name and compare types by address. Types made at run time stay registered after their
 * test, so new ones need names that no other test looks up. The last test shuts the registry down
 * in a child process, which leaves it whole for the others.
 */
#include "kernel/KClass.h"
#include "kernel/KEventSource.h"
#include "kernel/KType.h"

#include "core/QsExit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// A named namespace: the registration protocol defines every member, used or not.
namespace ktypetest {

// KClass is a virtual base so that a class with several registered parents still holds a single
// KClass part. The default of 3 sides lets the clone test tell a fresh object from a copied one.
class Shape : public virtual KClass {
  K_DECLARE_CLASS(Shape)
  int m_sides = 3;
};

class Named : public virtual KClass {
  K_DECLARE_CLASS(Named)
  std::string m_label = "unnamed";
};

// A plain polymorphic block ahead of the registered bases puts every part at its own offset.
struct Padding {
  // The virtual destructor makes the block polymorphic, and the three doubles push the parts after
  // it away from the object's start.
  virtual ~Padding() = default;
  double m_pad[3] = {};
};

// Padding is not a registered class and is missing from the parents declared below. Because both
// registered parents share one virtual KClass, converting a NamedShape pointer to KClass* is
// unambiguous.
class NamedShape : public Padding, public Named, public Shape {
  K_DECLARE_CLASS(NamedShape)
};

// Derives from KEventSource in the language but declares only KClass as parent.
class Impostor : public KEventSource {
  K_DECLARE_CLASS(Impostor)
};

// Cannot be built: its type has a builder that gives nothing.
class AbstractShape : public Shape {
  K_DECLARE_CLASS(AbstractShape)
  virtual void draw() = 0;
};

// The arguments are the class, its registered name and its declared parents. Lookups use the
// registered name, so Shape is found as "TestShape". The parent list is what casts follow,
// whatever the language's own base list says.
K_DEFINE_CLASS(Shape, "TestShape", KClass)
K_DEFINE_CLASS(Named, "TestNamed", KClass)
K_DEFINE_CLASS(NamedShape, "TestNamedShape", Named, Shape)
K_DEFINE_CLASS(Impostor, "TestImpostor", KClass)
K_DEFINE_CLASS(AbstractShape, "TestAbstractShape", Shape)

}  // namespace ktypetest

using ktypetest::AbstractShape;
using ktypetest::Impostor;
using ktypetest::Named;
using ktypetest::NamedShape;
using ktypetest::Shape;

namespace {

// Adds up the character codes and takes the remainder modulo 41, so the order of the letters has
// no influence. "Class" gives 67 + 108 + 97 + 115 + 115 = 502, and 502 - 12 * 41 = 10.
int bucketOf(const std::u16string& name) {
  int sum = 0;
  for (char16_t c : name) sum += c;
  return sum % 41;
}

// Constructing a KType is enough to register it. The object must live on the heap and must not be
// deleted by a test, since the shut-down deletes every registered type.
KType& makeType(const char* name) { return *new KType(KString(name)); }

}  // namespace

// A type counts as derived from itself, but without a call of setDerivedFrom it is not even
// derived from KClass.
TEST(KTypeTest, FreshTypeDerivesOnlyFromItself) {
  const KType& type = makeType("TestFresh");
  EXPECT_TRUE(type.isDerivedFrom(type));
  EXPECT_FALSE(type.isDerivedFrom(KClass::getClassTypeID()));
  EXPECT_EQ(type.getNumParents(), 0);
  EXPECT_EQ(type.getParentFromIndex(0), nullptr);
  // Nothing gave this type a builder, so it has no instance to offer.
  EXPECT_EQ(type.createInstance(), nullptr);
  EXPECT_EQ(type.getName(), KString(u"TestFresh"));
}

TEST(KTypeTest, DerivationOrdersAncestors) {
  KType& q = makeType("TestQ");
  KType& p = makeType("TestP");
  KType& t = makeType("TestT");
  const KType& unrelated = makeType("TestU");
  p.setDerivedFrom(q);
  t.setDerivedFrom(p);
  // The repeated call is deliberate: the parent count below depends on it.
  t.setDerivedFrom(p);

  EXPECT_TRUE(t.isDerivedFrom(p));
  EXPECT_TRUE(t.isDerivedFrom(q));
  EXPECT_FALSE(q.isDerivedFrom(t));
  // An ancestor is less than its descendants, so q < t reads "q is above t".
  EXPECT_TRUE(q < t);
  EXPECT_TRUE(t > q);
  EXPECT_TRUE(t >= t);
  EXPECT_TRUE(t <= t);
  EXPECT_FALSE(t > t);
  EXPECT_FALSE(t < t);
  // Types without a common line are neither less nor greater, so the order is only partial and
  // does not suit a sort.
  EXPECT_FALSE(t < unrelated);
  EXPECT_FALSE(t > unrelated);
  EXPECT_TRUE(t != unrelated);

  // A parent declared twice is listed twice.
  EXPECT_EQ(t.getNumParents(), 2);
  // Index 1 is the second listing of p. Valid indices run from 0 to the count less one, so -1 and
  // 2 both give null.
  EXPECT_EQ(t.getParentFromIndex(1), &p);
  EXPECT_EQ(t.getParentFromIndex(-1), nullptr);
  EXPECT_EQ(t.getParentFromIndex(t.getNumParents()), nullptr);
  // The answer is the direct parent through which the base is reached: q is a grandparent of t,
  // and the way to it leads through p.
  EXPECT_EQ(t.getParentFromBaseClass(q), &p);
  EXPECT_EQ(t.getParentFromBaseClass(unrelated), nullptr);
}

// Names must match in case as well: "Class" is found, "class" is not.
TEST(KTypeTest, LookupByExactName) {
  EXPECT_EQ(KType::getFromName(KString("Class")), &KClass::getClassTypeID());
  EXPECT_EQ(KType::getFromName(KString("class")), nullptr);
  EXPECT_EQ(KType::getFromName(KString("NoSuchType")), nullptr);
  EXPECT_EQ(KType::getFromName(KString("TestNamedShape")), &NamedShape::getClassTypeID());
  EXPECT_EQ(KType::getFromName(KString("KEventSource")), &KEventSource::getClassTypeID());
}

TEST(KTypeTest, TypesSharingABucketAreAllFound) {
  const std::u16string kernelNames[] = {u"KEventSource", u"KGeomData", u"KBoolParam"};
  for (const auto& name : kernelNames) {
    // Guards the test itself: if the names did not share a bucket, the lookups below would pass
    // without trying a collision.
    ASSERT_EQ(bucketOf(name), 25);
    // Only missing names are made. A second KEventSource type would be found before the real one
    // and break the last check of this test.
    if (!KType::getFromName(KString(name.c_str()))) new KType(KString(name.c_str()));
  }
  // Anagrams of "Class" fall into its bucket 10.
  const std::u16string anagrams[] = {u"lCass", u"sClas", u"ssalC", u"aClss"};
  for (const auto& name : anagrams) {
    ASSERT_EQ(bucketOf(name), 10);
    new KType(KString(name.c_str()));
  }
  // The lookups wait until every name is in, so an entry lost to a later insertion would show.
  for (const auto& name : kernelNames) {
    const KType* type = KType::getFromName(KString(name.c_str()));
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->getName(), KString(name.c_str()));
  }
  for (const auto& name : anagrams) {
    const KType* type = KType::getFromName(KString(name.c_str()));
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->getName(), KString(name.c_str()));
  }
  EXPECT_EQ(KType::getFromName(KString("Class")), &KClass::getClassTypeID());
  EXPECT_EQ(KType::getFromName(KString("KEventSource")), &KEventSource::getClassTypeID());
}

// A duplicate name is accepted, and the newer type hides the older one from lookups by name.
TEST(KTypeTest, LaterTypeOfTheSameNameIsFoundFirst) {
  makeType("TestTwice");
  const KType& second = makeType("TestTwice");
  EXPECT_EQ(KType::getFromName(KString("TestTwice")), &second);
}

TEST(KClassTest, CastFindsEveryDeclaredPart) {
  for (int round = 0; round < 2; ++round) {  // the second object reuses the offset table
    NamedShape object;
    // The language forbids a static_cast down from a virtual base, so getting from here to a part
    // takes the kernel's cast.
    KClass* root = &object;
    // castIn returns the untyped address of the part asked for, so it must equal the address that
    // the language's own conversion gives.
    EXPECT_EQ(root->castIn(NamedShape::getClassTypeID()), static_cast<void*>(&object));
    EXPECT_EQ(Shape::cast(root), static_cast<Shape*>(&object));
    EXPECT_EQ(Named::cast(root), static_cast<Named*>(&object));
    EXPECT_EQ(root->castIn(KClass::getClassTypeID()), static_cast<void*>(root));
    // Starting from the Shape part leads to the same shared KClass, and from there back to the
    // whole object.
    EXPECT_EQ(NamedShape::cast(static_cast<KClass*>(static_cast<Shape*>(&object))), &object);
    EXPECT_EQ(Impostor::cast(root), nullptr);
    EXPECT_EQ(KEventSource::cast(root), nullptr);

    const KClass* constRoot = root;
    EXPECT_EQ(Shape::cast(constRoot), static_cast<const Shape*>(&object));
  }
  Shape shape;
  // The object's real type decides: a plain Shape is no NamedShape, although every NamedShape is a
  // Shape.
  EXPECT_EQ(NamedShape::cast(&shape), nullptr);
  EXPECT_EQ(Shape::cast(&shape), &shape);
  EXPECT_EQ(Shape::cast(static_cast<KClass*>(nullptr)), nullptr);
  EXPECT_EQ(KClass::cast(static_cast<KClass*>(&shape)), static_cast<KClass*>(&shape));
}

TEST(KClassTest, OnlyDeclaredParentsCount) {
  Impostor impostor;
  KClass* object = &impostor;
  // The language sees an event source; the kernel's registry does not.
  EXPECT_NE(dynamic_cast<KEventSource*>(object), nullptr);
  // The cast follows declared parents only, and Impostor declared just KClass.
  EXPECT_EQ(KEventSource::cast(object), nullptr);
  EXPECT_FALSE(KEventSource::hasCompatibleType(object));
  EXPECT_EQ(Impostor::cast(object), &impostor);

  KEventSource source;
  EXPECT_EQ(KEventSource::cast(static_cast<KClass*>(&source)), &source);
  EXPECT_TRUE(KEventSource::hasCompatibleType(&source));
  // A null object is compatible with nothing, just as casting it gives null.
  EXPECT_FALSE(KEventSource::hasCompatibleType(nullptr));
  EXPECT_EQ(KEventSource::cast(static_cast<KClass*>(nullptr)), nullptr);
  EXPECT_TRUE(KEventSource::getClassTypeID().isDerivedFrom(KClass::getClassTypeID()));
  EXPECT_EQ(KEventSource::getClassTypeID().getName(), KString("KEventSource"));
}

TEST(KClassTest, ClonesAndBuilders) {
  NamedShape original;
  // Both values differ from the defaults, so a copy cannot be mistaken for a fresh object.
  original.m_sides = 5;
  original.m_label = "pentagon";
  KClass* copy = original.copyClone();
  // An empty clone has the same type but default values: 3 sides, not the original's 5.
  KClass* empty = original.emptyClone();
  ASSERT_NE(NamedShape::cast(copy), nullptr);
  EXPECT_EQ(NamedShape::cast(copy)->m_sides, 5);
  EXPECT_EQ(NamedShape::cast(copy)->m_label, "pentagon");
  ASSERT_NE(NamedShape::cast(empty), nullptr);
  EXPECT_EQ(NamedShape::cast(empty)->m_sides, 3);
  // Clones and built instances belong to the caller.
  delete copy;
  delete empty;

  KClass* built = KType::getFromName(KString("TestShape"))->createInstance();
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(&built->getTypeID(), &Shape::getClassTypeID());
  delete built;
  EXPECT_EQ(AbstractShape::getClassTypeID().createInstance(), nullptr);

  // A KClass can be constructed, yet both ways of cloning it give null.
  KClass root;
  EXPECT_EQ(root.copyClone(), nullptr);
  EXPECT_EQ(root.emptyClone(), nullptr);
  EXPECT_EQ(&root.getTypeID(), &KClass::getClassTypeID());
  // The null builder is recognised by its address. A null pointer is a missing builder and not the
  // null builder.
  EXPECT_TRUE(KClass::isNullBuilder(reinterpret_cast<void*>(&KClass::nullBuilder)));
  EXPECT_FALSE(KClass::isNullBuilder(nullptr));
  EXPECT_EQ(KClass::nullBuilder(), nullptr);
}

// Runs in a child process: the program's shut-down deletes every type (the sanitizers catch a
// double or missing deletion) and leaves nothing to find.
TEST(KTypeDeathTest, ExitHookDestroysEveryType) {
  // The statement runs in a child process, so the parent keeps its types. _Exit skips the
  // remaining exit handlers and static destructors, and its code carries the result: 0 when
  // "Class" is no longer found.
  EXPECT_EXIT(
      {
        makeType("TestBeforeExit");
        QsExit::exit();
        std::_Exit(KType::getFromName(KString("Class")) == nullptr ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}
