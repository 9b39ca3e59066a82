#pragma once

#include "core/Color.h"
#include "core/QsArray.h"
#include "core/Vector3f.h"
#include "framework/views/Feedback.h"

#include <wx/string.h>

class GraphicDriver;
class CameraView;

// A dimension line between two points, with end marks (dots or arrowheads) and text labels,
// drawn over everything else. The static immediateDraw draws such a line with every setting
// given, so a tool can draw one without a feedback object.
class LineExtFeed : public Feedback {
public:
  // 1 dots at both ends, 2 arrowheads at both ends; any other value draws no end marks.
  enum DotMode { DOTS = 1, ARROWS = 2 };
  // 0 labels at the start, not drawn; 1 at the end, level and stacked; 2 at the middle, along
  // the line.
  enum LabelMode { LABEL_START = 0, LABEL_END = 1, LABEL_MIDDLE = 2 };

  LineExtFeed(const Vector3f& start, const Vector3f& end);

  void draw(FView*) override { drawLineExt(); }

  void setCoordinates(const Vector3f& start, const Vector3f& end) {
    m_start = start;
    m_end = end;
  }
  void getCoordinates(Vector3f& start, Vector3f& end) const {
    start = m_start;
    end = m_end;
  }
  void setLineColor(const Color& color) { m_lineColor = color; }
  Color getLineColor() const { return m_lineColor; }
  void setDotsColor(const Color& color) { m_dotsColor = color; }
  Color getDotsColor() const { return m_dotsColor; }
  void setLabelColor(const Color& color) { m_labelColor = color; }
  Color getLabelColor() const { return m_labelColor; }
  void setDotsMode(DotMode mode) { m_dotsMode = mode; }
  DotMode getDotsMode() const { return m_dotsMode; }
  void setLabelMode(LabelMode mode) { m_labelMode = mode; }
  LabelMode getLabelMode() const { return m_labelMode; }
  // A 16-bit stipple pattern; 65535 and above draw a solid line.
  void setLinePattern(int pattern) { m_linePattern = pattern; }
  int getLinePattern() const { return m_linePattern; }
  void setPenSize(int size) { m_penSize = size; }
  int getPenSize() const { return m_penSize; }
  void addLabel(const wxString& label) { m_labels.push_back(label); }
  int getNumOfLabels() const { return m_labels.size(); }
  // For 0 <= index < number of labels; empty otherwise.
  wxString getLabel(int index) const;
  void removeAllLabels() { m_labels.clear(); }

  // Draws through driver (nothing without one), with the camera given or else the current one
  // (without either, nothing is drawn). Window positions come from the camera; labels are
  // printed in window pixels from the top.
  static void immediateDraw(GraphicDriver* driver, Vector3f& start, Vector3f& end,
                            Color& lineColor, Color& dotsColor, DotMode& dotsMode,
                            int& linePattern, int& penSize, QsArray<wxString>& labels,
                            Color& labelColor, LabelMode& labelMode, CameraView* view);

  // The display's width in millimetres, which sizes arrowheads and label offsets: the
  // toolkit's unless a source is set (null restores it).
  static void setDisplayWidthSource(int (*source)());
  static int getDisplayWidthMM();

protected:
  void drawLineExt();

private:
  Vector3f m_start;
  Vector3f m_end;
  Color m_lineColor = Color(0, 0, 0.7f, 1);
  Color m_dotsColor = Color(Color::GREEN, 1);
  DotMode m_dotsMode = DOTS;
  int m_linePattern = 0xffff;
  int m_penSize = 4;
  QsArray<wxString> m_labels;
  Color m_labelColor = Color(Color::CYAN, 1);
  LabelMode m_labelMode = LABEL_MIDDLE;
};
