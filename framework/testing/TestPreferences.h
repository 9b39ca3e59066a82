#pragma once

#include "core/Vector3f.h"
#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"

#include <gtest/gtest.h>

#include <vector>

// Preferences a test adds for its own life, in the hidden group: when the object goes they are
// taken out of the registry and deleted, last added first.
class TestPreferences {
public:
  TestPreferences() = default;
  TestPreferences(const TestPreferences&) = delete;
  TestPreferences& operator=(const TestPreferences&) = delete;
  ~TestPreferences() {
    for (auto p = m_added.rbegin(); p != m_added.rend(); ++p) {
      Preferences::remove((*p)->getName());
      delete *p;
    }
  }

  // A preference of the type; a key the registry holds already fails the test (null then).
  Param* add(const char* key, Param::Type type) {
    auto* p = new Param(key, type, "", 0);
    if (!Preferences::add(p, "hidden-group")) {
      ADD_FAILURE() << "the preference " << key << " is registered already";
      delete p;
      return nullptr;
    }
    m_added.push_back(p);
    return p;
  }
  Param* addV3f(const char* key, const Vector3f& value) {
    Param* p = add(key, Param::e_v3f);
    if (p) p->setV3fValue(value, nullptr);
    return p;
  }
  Param* addInt(const char* key, int value) {
    Param* p = add(key, Param::e_int);
    if (p) p->setIntValue(value, nullptr);
    return p;
  }
  Param* addBool(const char* key, bool value) {
    Param* p = add(key, Param::e_bool);
    if (p) p->setBoolValue(value, nullptr);
    return p;
  }

private:
  std::vector<Param*> m_added;
};
