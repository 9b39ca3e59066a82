/*
 * Lets tests check drawing without a window by turning the render-state and indexed-draw calls
 * into text. The recording methods build a line and pass it to log(), which appends it to `calls`,
 * so the order of the list is the order of the calls. Vertex data sent ahead of a draw is kept
 * apart in `lastVertices`. The remaining overrides only satisfy the interface: they leave no trace
 * and, where they return something, give zero or false.
 */
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "gldriver/GraphicDriver.h"

// Declarations are enough here, since the overrides use these types only by reference or pointer.
class Color;
class FGFont;
class FGFontManager;
class KString;

// A graphic driver without a display that writes down the calls the feedback shapes make: each
// as a line "name arguments".
class RecordingGraphicDriver : public GraphicDriver {
 public:
  void pushRenderingState(uint32_t mask) override {
    std::ostringstream line;
    line << "push " << mask;
    log(line.str());
  }
  void popRenderingState() override { log("pop"); }
  int32_t setRenderState(RENDERSTATE type, uint32_t command, void* data) override {
    // Written through a stream: g++ 12 at -O3 warns falsely on literal + std::string here.
    std::ostringstream line;
    line << "state " << int(type) << ' ' << command;
    // Only material data is written out, and it must hold at least four floats. Each is cut to
    // four characters, not rounded: 0.5 becomes "0.50" and 0.999 becomes "0.99".
    if (data && type == RS_MATERIAL) {
      const float* rgba = static_cast<const float*>(data);
      for (int i = 0; i < 4; ++i) line << ' ' << std::to_string(rgba[i]).substr(0, 4);
    }
    log(line.str());
    return 0;
  }
  int32_t drawIndexedPrimitive(PRIMITIVETYPE primitive, VERTEXTYPE vertex, uint32_t count,
                               void* data, uint32_t indexCount, void* indices, uint32_t) override {
    std::ostringstream line;
    line << "draw " << int(primitive) << ' ' << int(vertex) << ' ' << count;
    // Indices follow a colon and only when given, so a draw without them ends at its vertex count.
    if (indices) {
      const uint32_t* list = static_cast<const uint32_t*>(indices);
      line << " :";
      for (uint32_t i = 0; i < indexCount; ++i) line << ' ' << list[i];
    }
    // Copies three floats for each vertex, so 4 vertices give 12 values, and replaces the previous
    // copy. The caller's buffer is not needed afterwards.
    if (data && primitive == PRIM_SETDATAONLY)
      lastVertices.assign(static_cast<float*>(data), static_cast<float*>(data) + 3 * count);
    log(line.str());
    return 0;
  }
  const DRIVERINFO& getDriverInfo() override { return info; }

  bool initDisplay(void*, void*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                   uint32_t, uint32_t, uint32_t) override {
    // Reports failure, as no display is ever opened.
    return false;
  }
  void clear(int32_t) override {}
  void viewport(uint32_t, uint32_t, uint32_t, uint32_t) override {}
  void display(bool) override {}
  void shutDown() override {}
  void setContextEnabled(bool) override {}
  void setTransformMode(TRANSFORMMODE) override {}
  int32_t pushTransform() override { return int32_t(); }
  void setIdentity() override {}
  void addTranslate(float*) override {}
  void addRotate(float, float*) override {}
  void addScale(float*) override {}
  void loadMatrix(float*) override {}
  void multMatrix(float*) override {}
  int32_t popTransform() override { return int32_t(); }
  int32_t drawPrimitive(PRIMITIVETYPE, VERTEXTYPE, uint32_t, void*) override { return int32_t(); }
  COMMANDSMODE getCommandsMode() override { return COMMANDSMODE(); }
  int32_t renderCompiledCommands(int32_t) override { return int32_t(); }
  int32_t deleteCompiledCommands(int32_t) override { return int32_t(); }
  void print(float, float, float, float, Color&, const KString&) override {}
  void print(float, float, float, float, float, float, float, float, const wchar_t*, ...) override {
  }
  void printSize(float&, float&, float, float, float, float, const KString&) override {}
  void printSize(float&, float&, float, float, float, float, const wchar_t*, ...) override {}
  void setFontManager(FGFontManager*, FGFont*, int) override {}
  int32_t begin3D() override { return int32_t(); }
  void end3D() override {}
  bool project(float* const, float* const) override { return false; }
  bool unProject(float* const, float* const) override { return false; }
  int32_t lockCoreData(COREDATATYPE, uint32_t, void**, uint32_t*, uint32_t*) override {
    return int32_t();
  }
  void unlockCoreData() override {}
  void flushDatas() override {}
  int32_t copyBuffer(COREDATATYPE, float, float, float, float, float, float, bool) override {
    return int32_t();
  }
  int32_t drawBuffer(COREDATATYPE, void*, int, int, int, int, bool, int, int) override {
    return int32_t();
  }
  bool isIn3DRendering() override { return false; }
  void getRenderingDimensions(uint32_t*, uint32_t*) override {}
  void getNumberOfProcessedDatas(uint32_t*, uint32_t*) override {}
  uint32_t getRenderSettingValue(uint32_t, uint32_t) override { return uint32_t(); }
  bool resetGraphicDriverStatus() override { return false; }
  void setStipple(float) override {}
  std::vector<std::string> calls;
  std::vector<float> lastVertices;
  // Held as a member because getDriverInfo() returns a reference to it; a test can change it
  // between calls.
  DRIVERINFO info;

 private:
  void log(const std::string& line) { calls.push_back(line); }
};
