#pragma once

#include "core/Color.h"
#include "core/Vector3f.h"
#include "framework/views/Feedback.h"
#include "kernel/KPickerObject.h"

#include <cstdint>

class KPickableFaceElement;

// A box drawn as the outlines of its six faces; a left press records which face it hit.
// Faces: 1 y minimum, 2 y maximum, 3 x maximum, 4 x minimum, 5 z maximum, 6 z minimum.
class BoxFeed : public Feedback {
public:
  BoxFeed(const Vector3f& minimum, const Vector3f& maximum);
  ~BoxFeed() override;

  void setCoordinates(const Vector3f& minimum, const Vector3f& maximum);
  void getCoordinates(Vector3f& minimum, Vector3f& maximum) const;
  void setColor(const Color& color) { m_color = color; }
  Color getColor() const { return m_color; }
  // -1, or the face (1 to 6) of the last left press that hit the box.
  int getFaceIndexPick() const { return m_pickedFace; }
  // The face's first four corners; false for a face outside 1 to 6.
  bool getFaceIndexCoordinates(int face, Vector3f& a, Vector3f& b, Vector3f& c,
                               Vector3f& d) const;
  KPickerObject& getPickerObject() { return m_picker; }
  const KPickerObject& getPickerObject() const { return m_picker; }

  void draw(FView*) override { drawBox(); }
  // Always false: the press travels on to the other feedbacks and the tools.
  bool buttonCB(wxMouseEvent& event) override;

protected:
  // A flat side has no pickable faces.
  void buildPicker();
  void drawBox();

private:
  void corners(Vector3f (&out)[8]) const;
  void destroyFaces();

  Vector3f m_min;
  Vector3f m_max;
  Color m_color;
  int32_t m_pickedFace = -1;
  KPickableFaceElement* m_faces[6] = {};
  KPickerObject m_picker;
};
