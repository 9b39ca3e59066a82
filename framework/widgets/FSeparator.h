#pragma once

#include "framework/widgets/FWindow.h"

// An empty window whose preferred size is fixed at construction.
class FSeparator : public FWindow {
public:
  FSeparator(FWindow* parent, int width, int height) : FWindow(parent), m_width(width), m_height(height) {}

  bool computePreferredSize(int& w, int& h) override {
    storePreferredSize(m_width, m_height);
    w = m_width;
    h = m_height;
    return true;
  }

protected:
  ~FSeparator() override = default;

private:
  int m_width;
  int m_height;
};
