#include "framework/services/FTabletServer.h"

TabletDriver* FTabletServer::m_driver = nullptr;

bool FTabletServer::build(void*) { return false; }
bool FTabletServer::handleEvent(void*) { return false; }
