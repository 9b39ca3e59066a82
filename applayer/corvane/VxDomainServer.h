#pragma once

#include "core/QsArray.h"

class VxMaterialDomain;
class VxSelection;

// The material domains a selection designates.
class VxDomainServer {
public:
  // For each item of selection in order: the domains of its marked faces, each once, in face
  // order; an item without marked faces (the whole object), or whose object is not a face-set
  // shape, gives one null entry. out is emptied first; returns its size (0 for a null
  // selection).
  static int getSelectedDomains(QsArray<VxMaterialDomain*>& out, const VxSelection* selection);
};
