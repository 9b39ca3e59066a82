/*
 * Keeps the four construction values in argument order; the pool is default-constructed.
 */
#include "platform/kit/IwContext.h"

IwContext::IwContext(int32_t value0, int32_t value1, int32_t value2, int32_t value3)
    : m_values{value0, value1, value2, value3} {}
