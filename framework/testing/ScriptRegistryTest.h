#pragma once

#include "framework/foundation/CommandManager.h"
#include "framework/foundation/Param.h"
#include "framework/foundation/ParamListener.h"
#include "framework/foundation/Preferences.h"
#include "framework/testing/RecordingMessageManager.h"
#include "kernel/KMessageServer.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

// Calls the registered script function with the words, as the evaluator does: its result as
// text, "none" without one, "no function" when no function has that name.
inline std::string callScriptFunction(const char* name, std::initializer_list<const char*> given) {
  std::vector<std::unique_ptr<scw_object>> words;
  std::vector<scw_object*> pointers;
  for (const char* word : given) {
    words.push_back(std::make_unique<scw_object>(wxString::FromUTF8(word)));
    pointers.push_back(words.back().get());
  }
  pointers.push_back(nullptr);
  FunctionHandler* function = CommandManager::findFunction(name);
  if (!function) return "no function";
  scw_object* result = function->callback(static_cast<int>(given.size()), pointers.data());
  if (!result) return "none";
  const std::string text = result->text.ToStdString();
  if (!scw_object::isShared(result)) delete result;
  return text;
}

// A fixture for tests of the command language's built-ins and the preference file: an empty
// preference registry, the built-in functions registered, and the messages recorded.
class ScriptRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_messages = new RecordingMessageManager;
    KMessageServer::setMessageManager(m_messages);
    m_registry = std::make_unique<Preferences>();
    CommandManager::build();
  }
  void TearDown() override {
    m_registry.reset();
    CommandManager::destroy();
    KMessageServer::setMessageManager(nullptr);
  }

  RecordingMessageManager* m_messages = nullptr;
  std::unique_ptr<Preferences> m_registry;
};

// Counts the value changes of the Params it listens to.
class CountingListener : public ParamListener {
 public:
  CountingListener() : ParamListener("counter") {}
  void paramChangeCB(Param*) override { ++changes; }
  int changes = 0;
};
