#pragma once

#include "platform/kit/NLib.h"

// The kit's C-layer work stacks for one computation: started on construction, ended on
// destruction, passed to every C call of the computation through getStack. Everything taken
// from the stacks lives until they end (or freeStack restarts them).
class VxNLibStack {
public:
  VxNLibStack();
  ~VxNLibStack();

  // Releases everything taken so far and leaves fresh stacks.
  void freeStack();
  stacks* getStack() { return &m_stack; }

private:
  VxNLibStack(const VxNLibStack&);
  VxNLibStack& operator=(const VxNLibStack&);

  stacks m_stack;
};
