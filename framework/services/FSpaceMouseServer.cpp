#include "framework/services/FSpaceMouseServer.h"

bool FSpaceMouseServer::build(void*) { return false; }
bool FSpaceMouseServer::handleEvent(void*) { return false; }
