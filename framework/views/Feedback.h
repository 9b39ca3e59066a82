#pragma once

#include "core/BoundingBox.h"
#include "core/Color.h"
#include "core/Vector3f.h"
#include "framework/views/FTool.h"
#include "kernel/KPickerObject.h"

class GraphicDriver;
class KCamera;
class KPickableFaceElement;
class Tool;

// A shape that a tool shows in the views while it runs. It receives input like a tool (before
// the tools) and is drawn while its owner lies in the active segment of the tool stack. The
// feed stack holds one reference while it is on it.
class Feedback : public FTool {
public:
  Feedback() = default;
  ~Feedback() override;

  // Called by the tool manager when pushed, and when popped or removed.
  virtual void openFeed() {}
  virtual void closeFeed() {}
  virtual void show() { m_visible = true; }
  virtual void hide() { m_visible = false; }
  virtual void setTransparent(bool transparent) { m_transparent = transparent; }
  virtual void setNotify(bool notify) { m_notify = notify; }

  // The feedbacks directly above and below this one on the current feed stack.
  Feedback* child() const;
  Feedback* parent() const;
  Tool* getOwner() const { return m_owner; }
  void setOwner(Tool* owner) { m_owner = owner; }
  bool isVisible() const { return m_visible; }
  bool isGrabbing() const { return m_grabbing; }
  bool isTransparent() const { return m_transparent; }
  bool isNotifying() const { return m_notify; }
  bool onMouseButton(wxMouseEvent& event) { return buttonCB(event); }

  static BoundingBox& getFeedbacksBBox() { return m_feedbacksBBox; }

  // The driver feedbacks draw through: the current view's, which is its camera's.
  static GraphicDriver* getCurrentGraphicDriver();

protected:
  // Stores the current view, camera and graphic driver; true when all three exist.
  bool updateFrameworkObjects();
  void setGrabbing(bool grabbing) { m_grabbing = grabbing; }

  // The frame every feedback shape draws in: state saved, lighting and 2-D texturing off, the
  // normal, colour and texture arrays released; end restores the state.
  static void beginDrawing(GraphicDriver& driver, uint32_t stateMask);
  static void endDrawing(GraphicDriver& driver);
  // Line smoothing and blending while "renderer-antialias" is set; answers whether it was.
  static bool beginAntialias(GraphicDriver& driver);
  static void endAntialias(GraphicDriver& driver, bool was);
  static void setDrawColor(GraphicDriver& driver, float r, float g, float b, float a);
  // Hands over the vertex array, locked when the driver allows it; answers whether it is.
  static bool setVertices(GraphicDriver& driver, Vector3f* vertices, uint32_t count);
  static void unlockVertices(GraphicDriver& driver, bool locked);

  Tool* m_owner = nullptr;
  bool m_notify = false;
  KCamera* m_camera = nullptr;
  GraphicDriver* m_driver = nullptr;
  FView* m_view = nullptr;
  bool m_visible = true;
  bool m_grabbing = false;
  bool m_transparent = false;

  static BoundingBox m_feedbacksBBox;
};

// The feedback at the bottom of the feed stack; it leaves the feedback part of the picture valid.
class BaseFeed : public Feedback {
public:
  void onBeforeDraw() override {}
};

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

// A translucent quadrilateral, drawn at opacity 0.5 whatever its colour's alpha.
class PlaneFeed : public Feedback {
public:
  PlaneFeed(const Vector3f& a, const Vector3f& b, const Vector3f& c, const Vector3f& d);

  void setCoordinates(const Vector3f& a, const Vector3f& b, const Vector3f& c, const Vector3f& d);
  // Corners centre - a + b, centre + a + b, centre + a - b, centre - a - b with
  // a = u * width / 2 and b = v * height / 2.
  void setCoordinatesFromBase(const Vector3f& u, const Vector3f& v, const Vector3f& centre,
                              float width, float height);
  void getCoordinates(Vector3f (&out)[4]) const;
  void setColor(const Color& color) { m_color = color; }
  Color getColor() const { return m_color; }

  void draw(FView*) override { drawPlane(); }

protected:
  void drawPlane();

private:
  Vector3f m_corners[4];
  Color m_color;
  float m_opacity = 0.5f;
};
