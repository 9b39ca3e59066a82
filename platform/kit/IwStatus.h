#pragma once

#include <cstdint>

// Status answered by the kit's operations. Codes other than these two are the kit's own error
// codes, which callers pass on unchanged.
using IwStatus = int32_t;

constexpr IwStatus IW_SUCCESS = 1000;
constexpr IwStatus IW_FAILURE = 1001;
