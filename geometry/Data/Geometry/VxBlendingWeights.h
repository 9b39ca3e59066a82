#pragma once

// Blending weights for interpolation along curves, t normally in [0, 1]. hermite30 and
// hermite31 weight the start and end values of a cubic Hermite segment, hermite32 and hermite33
// its start and end tangents; hermite10 and hermite11 are the linear weights. Evaluated in float
// in the factored forms noted, which later figures depend on.

float linear(float t);       // t
float antilinear(float t);   // 1 - t
float hermite10(float t);    // 1 - t
float hermite11(float t);    // t
float hermite30(float t);    // (2t - 3) t^2 + 1
float hermite31(float t);    // (3 - 2t) t^2
float hermite32(float t);    // t (1 - t)^2
float hermite33(float t);    // (t - 1) t^2
