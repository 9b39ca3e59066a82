#include "framework/services/FTabletServer.h"

TabletDriver* FTabletServer::m_driver = nullptr;
