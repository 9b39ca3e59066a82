#pragma once

#include "framework/foundation/CommandManager.h"
#include "framework/foundation/Param.h"
#include "framework/foundation/ParamListener.h"
#include "framework/foundation/Preferences.h"
#include "framework/testing/RecordingMessageManager.h"
#include "kernel/KMessageServer.h"

#include <gtest/gtest.h>

#include <memory>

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
