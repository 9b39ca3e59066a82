/*
 * Counts nested scoped locks in static state and, when the count returns to zero after a noted
 * change, runs the outermost lock's call-back.
 */
#include "applayer/corvane/VxSGTreeLock.h"

int32_t VxSGTreeLock::s_depth = 0;
bool VxSGTreeLock::s_modified = false;
bool VxSGTreeLock::s_inCallback = false;

VxSGTreeLock::VxSGTreeLock(Callback callback, void* data) : m_callback(callback), m_data(data) {
  if (s_depth++ == 0) s_modified = false;
}

VxSGTreeLock::~VxSGTreeLock() {
  if (--s_depth > 0 || !s_modified) return;
  s_modified = false;
  if (!m_callback || s_inCallback) return;
  s_inCallback = true;
  m_callback(m_data);
  s_inCallback = false;
}
