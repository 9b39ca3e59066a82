/*
 * Gives the two static settings their storage and starting values.
 */
#include "platform/plugrite/VxRenderSettings.h"

bool VxRenderSettings::s_showBackfaces = false;
Color VxRenderSettings::s_paramColor(1.0f, 1.0f, 0.0f, 1.0f);
