#pragma once

#include "kernel/KType.h"

#include <type_traits>

// Root of the kernel's run-time classes. An object tells its registered type (getTypeID),
// is cast to the part of another registered type along the declared parents only (castIn and
// each class's static cast), and is cloned or built from its type. Classes derive from it
// virtually, so that an object has one KClass part however many registered bases it has.
//
// Every registered class C follows one protocol: K_DECLARE_CLASS(C) inside its definition and
// K_DEFINE_CLASS(C, "Name", Bases...) in its .cpp, Bases being its registered direct bases
// (the declared parents). A class whose clones need more than new C(*this) and new C() uses
// K_DEFINE_CLASS_TYPE instead and writes copyClone, emptyClone and classBuilder itself.
class KClass {
public:
  KClass() = default;
  // The KClass part holds nothing to copy.
  KClass(const KClass&) {}
  KClass& operator=(const KClass&) { return *this; }
  virtual ~KClass() = default;

  virtual const KType& getTypeID() const;
  // Address of the complete object: the part of its most derived registered class.
  virtual void* getRealPointer();
  virtual KClass* copyClone() const;
  virtual KClass* emptyClone() const;
  // Records into type the offset of every registered part of this object; real is
  // getRealPointer().
  virtual void initCast(void* real, KType* type);

  // The address of the part of this object that has the given type, or null when the object's
  // type does not derive from it. The first cast of an object builds the offsets of its type.
  void* castIn(const KType& type);
  const void* castIn(const KType& type) const;

  static const KType& initClassTypeID();
  static const KType& getClassTypeID() { return initClassTypeID(); }
  static KClass* cast(KClass* object) { return object; }
  static const KClass* cast(const KClass* object) { return object; }
  static bool hasCompatibleType(const KClass* object);

  static void* nullBuilder() { return nullptr; }
  static bool isNullBuilder(void* function);

private:
  static KClass* classBuilder();
  static const KType* s_typeID;
};

// The protocol of a registered class C with registered direct bases Bases, used by the macros.
template <class C, class... Bases>
struct KClassProtocol {
  static const KType& initClassTypeID(const KType*& typeID, const char* name,
                                      KType::Builder builder) {
    if (typeID) return *typeID;
    (Bases::initClassTypeID(), ...);
    auto* type = new KType(KString(name));
    typeID = type;
    type->setBuilder(builder);
    (type->setDerivedFrom(Bases::getClassTypeID()), ...);
    return *type;
  }

  static void initCast(C* object, void* real, KType* type) {
    type->setConvertOffset(C::getClassTypeID(),
                           static_cast<int>(static_cast<char*>(real) -
                                            reinterpret_cast<char*>(object)));
    (static_cast<Bases*>(object)->Bases::initCast(real, type), ...);
  }

  static C* cast(KClass* object) {
    return object ? static_cast<C*>(object->castIn(C::getClassTypeID())) : nullptr;
  }
  static const C* cast(const KClass* object) {
    return object ? static_cast<const C*>(object->castIn(C::getClassTypeID())) : nullptr;
  }
  static bool hasCompatibleType(const KClass* object) {
    return object && object->getTypeID().isDerivedFrom(C::getClassTypeID());
  }

  static KClass* copyClone(const C* object) {
    if constexpr (std::is_copy_constructible_v<C> && !std::is_abstract_v<C>) {
      return new C(*object);
    } else {
      return nullptr;
    }
  }
  static KClass* emptyClone() {
    if constexpr (std::is_default_constructible_v<C> && !std::is_abstract_v<C>) {
      return new C();
    } else {
      return nullptr;
    }
  }
};

// Inside the definition of a registered class C; leaves the access at public.
#define K_DECLARE_CLASS(C)                                      \
 public:                                                        \
  static const KType& initClassTypeID();                        \
  static const KType& getClassTypeID();                         \
  const KType& getTypeID() const override;                      \
  void* getRealPointer() override;                              \
  KClass* copyClone() const override;                           \
  KClass* emptyClone() const override;                          \
  void initCast(void* real, KType* type) override;              \
  static C* cast(KClass* object);                               \
  static const C* cast(const KClass* object);                   \
  static bool hasCompatibleType(const KClass* object);          \
                                                                \
 private:                                                       \
  static KClass* classBuilder();                                \
  static const KType* s_typeID;                                 \
                                                                \
 public:

// In the .cpp of C: the type named name with the declared parents given after it, created
// when the library loads.
#define K_DEFINE_CLASS_TYPE(C, name, ...)                                                      \
  const KType* C::s_typeID = nullptr;                                                          \
  const KType& C::initClassTypeID() {                                                          \
    return KClassProtocol<C, __VA_ARGS__>::initClassTypeID(s_typeID, name, &C::classBuilder);  \
  }                                                                                            \
  const KType& C::getClassTypeID() { return initClassTypeID(); }                               \
  const KType& C::getTypeID() const { return initClassTypeID(); }                              \
  void* C::getRealPointer() { return this; }                                                   \
  void C::initCast(void* real, KType* type) {                                                  \
    KClassProtocol<C, __VA_ARGS__>::initCast(this, real, type);                                \
  }                                                                                            \
  C* C::cast(KClass* object) { return KClassProtocol<C>::cast(object); }                       \
  const C* C::cast(const KClass* object) { return KClassProtocol<C>::cast(object); }           \
  bool C::hasCompatibleType(const KClass* object) {                                            \
    return KClassProtocol<C>::hasCompatibleType(object);                                       \
  }                                                                                            \
  [[maybe_unused]] static const KType& s_loadType##C = C::initClassTypeID();

// K_DEFINE_CLASS_TYPE plus clones and builder made with new C(*this) and new C().
#define K_DEFINE_CLASS(C, name, ...)                                                \
  K_DEFINE_CLASS_TYPE(C, name, __VA_ARGS__)                                         \
  KClass* C::copyClone() const { return KClassProtocol<C>::copyClone(this); }       \
  KClass* C::emptyClone() const { return KClassProtocol<C>::emptyClone(); }         \
  KClass* C::classBuilder() { return KClassProtocol<C>::emptyClone(); }
