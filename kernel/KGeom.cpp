#include "kernel/KGeom.h"

#include <cmath>

K_DEFINE_CLASS(KGeom, "KGeom", KClass)

// 0.8813912868499756 rad is 50.5 degrees rounded to float; its cosine is taken in single
// precision (0.63607824).
KGeom::KGeom() : m_creaseAngle(std::cos(0.8813912868499756f)) {}
