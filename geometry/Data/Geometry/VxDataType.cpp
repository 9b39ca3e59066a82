#include "geometry/Data/Geometry/VxDataType.h"

#include "core/QsExit.h"

#include <algorithm>
#include <cstring>

VxDataType** VxDataType::m_allDataTypes = nullptr;
int32_t VxDataType::m_numDataTypes = 0;

namespace {

VxData* createNothing() { return nullptr; }
void deleteNothing(VxData*) {}

}  // namespace

VxDataType::VxDataType(const char* name)
    : m_createFunction(createNothing), m_deleteFunction(deleteNothing) {
  setName(name);
  registerType();
}

VxDataType::VxDataType(VxDataType* parent, const char* name)
    : m_parent(parent), m_createFunction(createNothing), m_deleteFunction(deleteNothing) {
  setName(name);
  registerType();
}

VxDataType::~VxDataType() {
  delete[] m_name;
  m_name = nullptr;
}

void VxDataType::setName(const char* name) {
  delete[] m_name;
  const size_t length = std::strlen(name);
  m_name = new char[length + 1];
  std::memcpy(m_name, name, length + 1);
}

void VxDataType::setCreateFunction(CreateFunction f) { m_createFunction = f ? f : createNothing; }

void VxDataType::setDeleteFunction(DeleteFunction f) { m_deleteFunction = f ? f : deleteNothing; }

void VxDataType::deleteData(VxData* data) const {
  if (data) m_deleteFunction(data);
}

bool VxDataType::isDerivedFrom(const VxDataType* other) const {
  if (!other) return false;
  for (const VxDataType* t = this; t; t = t->m_parent)
    if (t == other) return true;
  return false;
}

// The list grows by exactly one slot per type; registration happens a few dozen times, at load.
void VxDataType::registerType() {
  if (m_numDataTypes < 0) return;  // closed at exit: nothing may register any more
  if (!m_allDataTypes) QsExit::addExitFun(onExit);
  auto** grown = new VxDataType*[m_numDataTypes + 1];
  std::copy(m_allDataTypes, m_allDataTypes + m_numDataTypes, grown);
  delete[] m_allDataTypes;
  m_allDataTypes = grown;
  m_allDataTypes[m_numDataTypes++] = this;
}

void VxDataType::onExit() {
  if (!m_allDataTypes) return;
  // A destructor may register or delete types: count and list are read again after each one.
  while (m_numDataTypes > 0) {
    --m_numDataTypes;
    delete m_allDataTypes[m_numDataTypes];
  }
  m_numDataTypes = -1;
  delete[] m_allDataTypes;
  m_allDataTypes = nullptr;
}
