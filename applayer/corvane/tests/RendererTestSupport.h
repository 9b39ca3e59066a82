#pragma once

#include "core/Matrix4f.h"
#include "framework/views/tests/RecordingGraphicDriver.h"
#include "kernel/KString.h"
#include "applayer/plugrite/VxRenderObject.h"

#include <map>
#include <string>
#include <vector>

// A recording driver that also keeps the matrix stacks, so that what a renderer loads can be
// read back: one stack per transform mode, each starting with the identity.
class MatrixRecordingDriver : public RecordingGraphicDriver {
public:
  void setTransformMode(TRANSFORMMODE m) override {
    mode = m;
    log("mode " + std::to_string(int(m)));
  }
  int32_t pushTransform() override {
    stack().push_back(stack().back());
    log("push");
    return 0;
  }
  int32_t popTransform() override {
    if (stack().size() > 1) stack().pop_back();
    log("pop");
    return 0;
  }
  void setIdentity() override {
    stack().back() = Matrix4f();
    log("identity");
  }
  void loadMatrix(float* m) override {
    stack().back() = Matrix4f(m);
    log("load");
  }
  void multMatrix(float* m) override {
    stack().back().multRightBy(Matrix4f(m));
    log("mult");
  }
  void print(float x, float y, float, float, Color&, const KString& text) override {
    log("print " + std::to_string(int(x)) + " " + std::to_string(int(y)) + " " + text.toUtf8());
  }

  const Matrix4f& top(TRANSFORMMODE m) { return stacks[m].back(); }
  size_t depth(TRANSFORMMODE m) { return stacks[m].size(); }

  TRANSFORMMODE mode = TRANSFORM_MODELVIEW;

private:
  std::vector<Matrix4f>& stack() {
    std::vector<Matrix4f>& s = stacks[mode];
    if (s.empty()) s.push_back(Matrix4f());
    return s;
  }
  void log(const std::string& line) { calls.push_back(line); }

  std::map<int, std::vector<Matrix4f>> stacks{{TRANSFORM_PROJECTION, {Matrix4f()}},
                                              {TRANSFORM_MODELVIEW, {Matrix4f()}},
                                              {TRANSFORM_TEXTURE, {Matrix4f()}}};
};

// A render object that writes its validation and its drawing into a shared log, with the
// model-view matrix the driver holds while it draws.
class RecordingRenderObject : public VxRenderObject {
public:
  RecordingRenderObject(std::string n, std::vector<std::string>& l) : name(std::move(n)), log(l) {}

  void validateCaches() override { log.push_back("validate " + name); }
  void draw(GraphicDriver* d, VxRenderObjectManager* m) override {
    log.push_back("draw " + name);
    drawnWith = d;
    manager = m;
    if (auto* recording = dynamic_cast<MatrixRecordingDriver*>(d))
      modelViewAtDraw = recording->top(TRANSFORM_MODELVIEW);
  }

  std::string name;
  std::vector<std::string>& log;
  GraphicDriver* drawnWith = nullptr;
  VxRenderObjectManager* manager = nullptr;
  Matrix4f modelViewAtDraw;
};
