#pragma once

#include "core/MultiRefObject.h"

class wxWindow;

// A stand-alone layout record over one toolkit widget: a rectangle, minimum sizes, margins and
// a space, with a parent record. Offered to clients; the framework's own windows use FLayout.
class TLayout : public virtual MultiRefObject {
public:
  TLayout() = default;
  TLayout(const TLayout&) = delete;
  TLayout& operator=(const TLayout&) = delete;

  virtual bool activate() { return true; }
  virtual void showLayout(bool shown) { m_shown = shown; }
  virtual void refreshLayout() {}
  virtual bool removeAll(bool) {
    showLayout(false);
    return true;
  }
  virtual bool setSize(int x, int y, int w, int h);
  virtual bool setUserMinSize(int w, int h);
  // The computed minimum becomes 1 x 1.
  virtual bool computeMinSizes();
  // The main widget is not owned; null is refused.
  virtual bool setMainWidget(wxWindow* widget);

  bool isShown() const { return m_shown; }
  // Per dimension the larger of the computed and the user minimum.
  void getMinSize(int& w, int& h) const;
  bool setMargin(int a, int b, int c, int d);
  void getMargin(int& a, int& b, int& c, int& d) const { a = m_margin[0], b = m_margin[1], c = m_margin[2], d = m_margin[3]; }
  void setSpace(int space) { m_space = space; }
  int getSpace() const { return m_space; }
  void getRect(int& x, int& y, int& w, int& h) const { x = m_x, y = m_y, w = m_width, h = m_height; }
  // False with a parent record or without a main widget; else takes the widget's client size.
  bool resizeFromMainWidget();
  TLayout* getParentLayout() const { return m_parentLayout; }
  void setParentLayout(TLayout* parent) { m_parentLayout = parent; }
  bool isHigherLayout() const { return m_parentLayout == nullptr; }

protected:
  ~TLayout() override = default;

private:
  bool m_shown = false;
  int m_x = 0;
  int m_y = 0;
  int m_width = 0;
  int m_height = 0;
  int m_computedMinWidth = 0;
  int m_computedMinHeight = 0;
  int m_userMinWidth = 0;
  int m_userMinHeight = 0;
  int m_margin[4] = {0, 0, 0, 0};
  int m_space = 0;
  wxWindow* m_mainWidget = nullptr;  // not owned
  TLayout* m_parentLayout = nullptr;  // not owned
};
