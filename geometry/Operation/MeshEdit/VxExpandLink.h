#pragma once

#include "core/QsArray.h"

// Links the elements an operation made to the elements they come from: entry i belongs to new
// element i. What the numbers mean is stated by the operation that fills it.
class VxExpandLink {
public:
  QsArray<int> m_links;
};
