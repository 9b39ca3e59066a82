#pragma once

#include "core/BoundingBox.h"
#include "core/Vector3f.h"
#include "framework/views/FTool.h"

class GraphicDriver;
class KCamera;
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
