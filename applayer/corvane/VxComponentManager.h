#pragma once

#include "framework/services/ComponentManager.h"

// The application's component manager: the framework's registry of rooms and dialogs, told each
// time a tool enters a step or changes the options it shows, so that the tool panels follow.
// The one that exists is reachable through getInstance (none before the workspace is built).
class VxComponentManager : public ComponentManager {
public:
  VxComponentManager();
  ~VxComponentManager() override;

  static VxComponentManager* getInstance() { return s_instance; }
  // Tells the manager, when there is one, that a tool is scheduling.
  static void toolIsScheduling() {
    if (s_instance) s_instance->schedulingTool();
  }

  virtual void schedulingTool() { ++m_schedulingCount; }
  int getSchedulingCount() const { return m_schedulingCount; }

private:
  static inline VxComponentManager* s_instance = nullptr;
  int m_schedulingCount = 0;
};
