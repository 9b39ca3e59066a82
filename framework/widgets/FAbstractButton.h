#pragma once

#include "core/MultiRefObject.h"

// Base of the framework's buttons. Only its shared part exists yet: an event that names a button
// as its source keeps the button alive through this reference count.
class FAbstractButton : public virtual MultiRefObject {
public:
  FAbstractButton() = default;
  FAbstractButton(const FAbstractButton&) = delete;
  FAbstractButton& operator=(const FAbstractButton&) = delete;

protected:
  ~FAbstractButton() override = default;
};
