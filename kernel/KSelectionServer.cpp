/*
 * Gives the flag its storage and its starting value, false.
 */
#include "kernel/KSelectionServer.h"

bool KSelectionServer::m_selectionIsUV = false;
