#pragma once

#include "geometry/Data/Geometry/VxDataType.h"

// Declares the statics through which a record class X describes itself at run time:
// initDataType() registers X's type on its first call (its parent's first) and returns it;
// getDataClassType() is the same value. The type is kept in m_dataType; createData() and
// deleteData() are the type's create and delete functions. A class that needs set-up when its
// type is registered (the multi-part caches fill their builder tables) declares its own
//   static void initClass(VxDataType* type);
// which initDataType() then calls right after the type is made.
#define VX_DATA_TYPE_DECLARATIONS                                        \
public:                                                                  \
  static VxDataType* initDataType();                                     \
  static const VxDataType* getDataClassType() { return initDataType(); } \
                                                                         \
private:                                                                 \
  static VxDataType* m_dataType;                                         \
  static VxData* createData();                                           \
  static void deleteData(VxData* data);                                  \
                                                                         \
public:

// Defines those statics for class X with parent class P and type name NAME. The type is a
// TYPE_CLASS; SETUP (a statement on `type`) installs further functions of that type class. The
// initClass hook runs only when X declares one of its own, not when it inherits P's.
#define VX_DATA_TYPE_DEFINITIONS_WITH(X, P, NAME, TYPE_CLASS, SETUP)     \
  VxDataType* X::m_dataType = nullptr;                                   \
  VxData* X::createData() { return new X; }                              \
  void X::deleteData(VxData* data) { delete static_cast<X*>(data); }     \
  VxDataType* X::initDataType() {                                        \
    if (m_dataType) return m_dataType;                                   \
    auto* type = new TYPE_CLASS(P::initDataType(), NAME);                \
    m_dataType = type;                                                   \
    type->setCastOffset(0);                                              \
    type->setCreateFunction(X::createData);                              \
    type->setDeleteFunction(X::deleteData);                              \
    SETUP;                                                               \
    if (&X::initClass != &P::initClass) X::initClass(type);              \
    return type;                                                         \
  }

#define VX_DATA_TYPE_DEFINITIONS(X, P, NAME) \
  VX_DATA_TYPE_DEFINITIONS_WITH(X, P, NAME, VxDataType, (void)type)

// The empty base of every record, cache and description of the geometry library. It has no
// fields and no virtual functions; its type is the root of the registry, named "VxData", whose
// create function makes nothing.
class VxData {
public:
  static VxDataType* initDataType();
  static const VxDataType* getDataClassType() { return initDataType(); }

protected:
  VxData() = default;
  VxData(const VxData&) = default;
  VxData& operator=(const VxData&) = default;
  ~VxData() = default;

  static void initClass(VxDataType*) {}

private:
  static VxDataType* m_dataType;
};
