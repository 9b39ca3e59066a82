/*
 * Enters each driver in the shared list on construction and removes it on destruction.
 */
#include "gldriver/GraphicDriver.h"

QsPtrList<GraphicDriver> GraphicDriver::m_graphicDriverList;

GraphicDriver::GraphicDriver() {
  m_graphicDriverList.removeData(this);
  m_graphicDriverList.append(this);
}

GraphicDriver::~GraphicDriver() { m_graphicDriverList.removeData(this); }
