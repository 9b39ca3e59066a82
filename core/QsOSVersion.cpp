/*
 * Holds the one shared version value, which matches no enumerator before init().
 */
#include "core/QsOSVersion.h"

eQsOSVersion QsOSVersion::m_osVersion = static_cast<eQsOSVersion>(0);
