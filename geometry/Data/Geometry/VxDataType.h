#pragma once

#include <cstdint>

class VxData;

// The run-time type of a record class: its name, its parent type and a pair of functions that
// create and destroy a record of the class. Records carry no type tag; code that handles records
// of any kind pairs a record with its type (VxTypedDataPtr) and compares types by identity.
//
// Every constructed type enters a process-wide registry, in construction order. The first
// construction installs an exit function that deletes the types, last registered first, and
// closes the registry.
class VxDataType {
public:
  using CreateFunction = VxData* (*)();
  using DeleteFunction = void (*)(VxData*);

  explicit VxDataType(const char* name);
  VxDataType(VxDataType* parent, const char* name);
  VxDataType(const VxDataType&) = delete;
  VxDataType& operator=(const VxDataType&) = delete;
  // Frees the name; the type stays in the registry.
  virtual ~VxDataType();

  void setName(const char* name);
  void setCastOffset(int offset) { m_castOffset = offset; }
  // A null function installs the default: create returns null, delete does nothing.
  void setCreateFunction(CreateFunction f);
  void setDeleteFunction(DeleteFunction f);

  VxData* createData() const { return m_createFunction(); }
  // Null is ignored.
  void deleteData(VxData* data) const;
  // True for this type and its ancestors; false for null.
  bool isDerivedFrom(const VxDataType* other) const;

  const char* getName() const { return m_name; }
  int getCastOffset() const { return m_castOffset; }
  const VxDataType* getParent() const { return m_parent; }

  // The registry, in construction order. The count is -1 once the registry was closed at exit.
  static int getNumDataTypes() { return m_numDataTypes; }
  static const VxDataType* getDataType(int i) { return m_allDataTypes[i]; }

private:
  void registerType();
  static void onExit();

  char* m_name = nullptr;
  int32_t m_castOffset = 0;
  VxDataType* m_parent = nullptr;
  CreateFunction m_createFunction;
  DeleteFunction m_deleteFunction;

  // Plain statics, constant-initialised, so that types can register from any static initialiser.
  static VxDataType** m_allDataTypes;
  static int32_t m_numDataTypes;
};
