/*
 * Defines one constant per integer pair type, set before any dynamic initialiser can read it.
 */
#include "core/Vector2i.h"
#include "core/Vector2s.h"
#include "core/Vector2ui.h"

constinit const Vector2s Vector2s::m_zero{};
constinit const Vector2i Vector2i::m_zero{};
constinit const Vector2ui Vector2ui::m_zero{};
