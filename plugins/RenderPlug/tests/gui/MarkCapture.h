#pragma once

#include "plugins/RenderPlug/tests/gui/RenderFixture.h"

#include "core/Vector3f.h"

#include <functional>
#include <vector>

// What the marker and measurement drawer tests look at: the vertices a draw hands the driver, and
// the line segments OpenGL receives (through feedback mode), both in object coordinates.
namespace markcapture {

// One drawPrimitive call: its primitive, vertex type and vertex positions (colour dropped).
struct DrawCall {
  PRIMITIVETYPE primitive;
  VERTEXTYPE vertexType;
  std::vector<Vector3f> positions;
  std::vector<Vector3f> colours;
};

// The fixture's kind of driver that also notes every drawing call (not the calls that only
// disable arrays).
class RecordingDriver : public DriverOpenGL {
public:
  RecordingDriver() : DriverOpenGL(nullptr, false) {}

  int32_t drawPrimitive(PRIMITIVETYPE primitive, VERTEXTYPE vertex, uint32_t count, void* data) override {
    if (primitive != PRIM_DISABLEDATA) {
      DrawCall call{primitive, vertex, {}, {}};
      const auto* f = static_cast<const float*>(data);
      const int stride = vertex == VERTEX_COLOR_POSITION ? 6 : 3;
      for (uint32_t i = 0; f && i < count; ++i) {
        const float* v = f + stride * i;
        if (stride == 6) {
          call.colours.emplace_back(v[0], v[1], v[2]);
          v += 3;
        }
        call.positions.emplace_back(v[0], v[1], v[2]);
      }
      calls.push_back(call);
    }
    return DriverOpenGL::drawPrimitive(primitive, vertex, count, data);
  }

  std::vector<DrawCall> calls;
};

// A segment OpenGL drew, with the colour of its first vertex.
struct Segment {
  Vector3f a, b;
  float rgba[4];
};

// The line segments that draw() sends to OpenGL, in object coordinates. The projection is set
// for the call to an orthographic one that maps x and y onto pixels one to one and z in
// [-100, 100] into the depth range, with the origin moved to pixel (32, 32): every segment
// within 32 units of the origin in x and y is seen unclipped. Matrices are restored afterwards.
inline std::vector<Segment> feedbackSegments(const std::function<void()>& draw) {
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(-32.0, 32.0, -32.0, 32.0, -100.0, 100.0);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  std::vector<GLfloat> buffer(1 << 16);
  glFeedbackBuffer(GLsizei(buffer.size()), GL_3D_COLOR, buffer.data());
  glRenderMode(GL_FEEDBACK);
  draw();
  const GLint used = glRenderMode(GL_RENDER);
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();

  // Window (x, y, depth) back to object coordinates; 7 floats a vertex (position, RGBA).
  const auto object = [](const GLfloat* v) {
    return Vector3f(v[0] - 32.0f, v[1] - 32.0f, 100.0f * (1.0f - 2.0f * v[2]));
  };
  std::vector<Segment> segments;
  for (GLint i = 0; i < used;) {
    const GLfloat token = buffer[i++];
    if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
      Segment s{object(&buffer[i]), object(&buffer[i + 7]), {buffer[i + 3], buffer[i + 4], buffer[i + 5], buffer[i + 6]}};
      segments.push_back(s);
      i += 14;
    } else if (token == GL_POINT_TOKEN || token == GL_BITMAP_TOKEN || token == GL_DRAW_PIXEL_TOKEN ||
               token == GL_COPY_PIXEL_TOKEN) {
      i += 7;
    } else if (token == GL_POLYGON_TOKEN) {
      i += 1 + 7 * GLint(buffer[i]);
    } else if (token == GL_PASS_THROUGH_TOKEN) {
      i += 1;
    } else {
      break;
    }
  }
  return segments;
}

inline bool near(const Vector3f& a, const Vector3f& b, float tolerance = 2e-3f) {
  return std::fabs(a.x() - b.x()) <= tolerance && std::fabs(a.y() - b.y()) <= tolerance &&
         std::fabs(a.z() - b.z()) <= tolerance;
}

// True when some segment joins a and b (either way).
inline bool hasSegment(const std::vector<Segment>& segments, const Vector3f& a, const Vector3f& b) {
  for (const Segment& s : segments)
    if ((near(s.a, a) && near(s.b, b)) || (near(s.a, b) && near(s.b, a))) return true;
  return false;
}

}  // namespace markcapture
