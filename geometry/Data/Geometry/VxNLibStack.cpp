/*
 * Ends the stacks before restarting them, leaving the destructor one set.
 */
#include "geometry/Data/Geometry/VxNLibStack.h"

VxNLibStack::VxNLibStack() : m_stack{nullptr} { N_inurbs(&m_stack); }

VxNLibStack::~VxNLibStack() { N_enurbs(&m_stack); }

void VxNLibStack::freeStack() {
  N_enurbs(&m_stack);
  N_inurbs(&m_stack);
}
