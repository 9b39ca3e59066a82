#pragma once

// Whether the current selection is a selection of texture coordinates; the kernel only stores it.
class KSelectionServer {
public:
  static void setSelectionIsUV(bool value) { m_selectionIsUV = value; }
  static bool selectionIsUV() { return m_selectionIsUV; }

private:
  static bool m_selectionIsUV;
};
