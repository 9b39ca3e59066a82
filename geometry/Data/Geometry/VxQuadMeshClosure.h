#pragma once

#include <cstdint>

// The closure flags of a quad mesh: whether rows and columns wrap around, whether each end is
// filled (capped) or a pole, and whether the faces are reversed. The up end is the first row,
// down the last row, left the first column, right the last column. The closing and filling
// operations keep the pairs consistent (a filled up or down end implies closed rows and open
// columns, a filled left or right end the reverse); setValue stores any integer.
class VxQuadMeshClosure {
public:
  enum : int32_t {
    e_columnsClosed = 0x1,
    e_rowsClosed = 0x2,
    e_downFilled = 0x4,
    e_upFilled = 0x8,
    e_leftFilled = 0x10,
    e_rightFilled = 0x20,
    e_downPole = 0x40,
    e_upPole = 0x80,
    e_leftPole = 0x100,
    e_rightPole = 0x200,
    e_reversed = 0x400
  };

  VxQuadMeshClosure() = default;
  VxQuadMeshClosure(const VxQuadMeshClosure&) = default;
  VxQuadMeshClosure& operator=(const VxQuadMeshClosure&) = default;

  void clear() { m_value = 0; }
  void setValue(int value) { m_value = value; }
  int getValue() const { return m_value; }

  bool areColumnsClosed() const { return m_value & e_columnsClosed; }
  bool areRowsClosed() const { return m_value & e_rowsClosed; }
  bool isDownFilled() const { return m_value & e_downFilled; }
  bool isUpFilled() const { return m_value & e_upFilled; }
  bool isLeftFilled() const { return m_value & e_leftFilled; }
  bool isRightFilled() const { return m_value & e_rightFilled; }
  bool isDownAPole() const { return m_value & e_downPole; }
  bool isUpAPole() const { return m_value & e_upPole; }
  bool isLeftAPole() const { return m_value & e_leftPole; }
  bool isRightAPole() const { return m_value & e_rightPole; }
  bool isReversed() const { return m_value & e_reversed; }

  void closeColumns() { change(e_columnsClosed, e_downFilled | e_upFilled); }
  void openColumns() { change(0, e_columnsClosed | e_leftFilled | e_rightFilled); }
  void closeRows() { change(e_rowsClosed, e_leftFilled | e_rightFilled); }
  void openRows() { change(0, e_rowsClosed | e_downFilled | e_upFilled); }
  void setDownFilled() { change(e_rowsClosed | e_downFilled, e_columnsClosed); }
  void setUpFilled() { change(e_rowsClosed | e_upFilled, e_columnsClosed); }
  void setLeftFilled() { change(e_columnsClosed | e_leftFilled, e_rowsClosed); }
  void setRightFilled() { change(e_columnsClosed | e_rightFilled, e_rowsClosed); }
  void setDownEmpty() { change(0, e_downFilled); }
  void setUpEmpty() { change(0, e_upFilled); }
  void setLeftEmpty() { change(0, e_leftFilled); }
  void setRightEmpty() { change(0, e_rightFilled); }

  void setDownIsAPole() { change(e_downPole, 0); }
  void setUpIsAPole() { change(e_upPole, 0); }
  void setLeftIsAPole() { change(e_leftPole, 0); }
  void setRightIsAPole() { change(e_rightPole, 0); }
  void setDownIsNotAPole() { change(0, e_downPole); }
  void setUpIsNotAPole() { change(0, e_upPole); }
  void setLeftIsNotAPole() { change(0, e_leftPole); }
  void setRightIsNotAPole() { change(0, e_rightPole); }

  void reverse() { m_value ^= e_reversed; }
  void setReversed(bool reversed) { reversed ? change(e_reversed, 0) : change(0, e_reversed); }

  int32_t m_value = e_reversed;

private:
  void change(int32_t set, int32_t cleared) { m_value = (m_value & ~cleared) | set; }
};
