#include "framework/services/FShortCutServer.h"

bool FShortCutServer::executeCommand(FKeyEvent&) { return false; }
