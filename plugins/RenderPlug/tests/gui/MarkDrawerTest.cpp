// The mark drawers that have nothing to show until they are given it (selection highlights,
// symmetry planes without a path, parameter handles without a parameter): drawn with a driver
// into a real context they leave the frame, the OpenGL state and the driver as they were. Boxes
// and centres always draw what they hold.

#include "plugins/RenderPlug/tests/gui/RenderFixture.h"

#include "applayer/plugrite/VxParam.h"
#include "applayer/plugrite/VxRenderObject.h"
#include "plugins/RenderPlug/VxRenderObjectCreatorImpl.h"

#include <memory>
#include <vector>

namespace {

using Slot = VxRenderObject* (VxRenderObjectCreator::*)();

// The state a drawer could leave changed: matrices, colour, capabilities, client arrays, bound
// buffers and textures, widths and sizes, as one list of numbers.
std::vector<float> glStateSnapshot() {
  std::vector<float> state;
  for (GLenum matrix : {GL_MODELVIEW_MATRIX, GL_PROJECTION_MATRIX, GL_TEXTURE_MATRIX}) {
    GLfloat m[16];
    glGetFloatv(matrix, m);
    state.insert(state.end(), m, m + 16);
  }
  GLfloat colour[4];
  glGetFloatv(GL_CURRENT_COLOR, colour);
  state.insert(state.end(), colour, colour + 4);
  for (GLenum cap : {GL_LIGHTING, GL_DEPTH_TEST, GL_BLEND, GL_CULL_FACE, GL_TEXTURE_2D,
                     GL_LINE_STIPPLE, GL_POLYGON_OFFSET_FILL, GL_POLYGON_OFFSET_LINE,
                     GL_ALPHA_TEST, GL_COLOR_MATERIAL, GL_NORMALIZE, GL_VERTEX_ARRAY,
                     GL_NORMAL_ARRAY, GL_COLOR_ARRAY, GL_TEXTURE_COORD_ARRAY})
    state.push_back(glIsEnabled(cap) ? 1.0f : 0.0f);
  for (GLenum name : {GL_MATRIX_MODE, GL_ARRAY_BUFFER_BINDING, GL_ELEMENT_ARRAY_BUFFER_BINDING,
                      GL_TEXTURE_BINDING_2D, GL_ACTIVE_TEXTURE, GL_DEPTH_FUNC,
                      GL_MODELVIEW_STACK_DEPTH, GL_PROJECTION_STACK_DEPTH, GL_ATTRIB_STACK_DEPTH,
                      GL_CLIENT_ATTRIB_STACK_DEPTH, GL_LINE_WIDTH, GL_POINT_SIZE})
    state.push_back(RenderTest::real(name));
  return state;
}

struct MarkCase {
  const char* name;
  Slot slot;
};

const MarkCase kMarks[] = {
    {"sel b-rep edges", &VxRenderObjectCreator::createSelBrepEdges},
    {"sel b-rep iso", &VxRenderObjectCreator::createSelBrepIso},
    {"sel points", &VxRenderObjectCreator::createSelPoints},
    {"sel edges", &VxRenderObjectCreator::createSelEdges},
    {"sel faces", &VxRenderObjectCreator::createSelFaces},
    {"sel specific edges", &VxRenderObjectCreator::createSelSpecificEdges},
    {"symmetry", &VxRenderObjectCreator::createSymmetry},
    {"angle", &VxRenderObjectCreator::createAngle},
    {"bezier", &VxRenderObjectCreator::createBezier},
    {"distance", &VxRenderObjectCreator::createDistance},
    {"point bitmap", &VxRenderObjectCreator::createPointBmp},
    {"sweep scale", &VxRenderObjectCreator::createSweepScale},
    {"tangent", &VxRenderObjectCreator::createTangent},
};

}  // namespace

TEST_F(RenderTest, MarkDrawersDrawNothingAndTouchNoDriver) {
  VxRenderObjectCreatorImpl creator;
  // The same check sees a drawer that draws: the vector slot, given a segment to show, lights
  // pixels and keeps the driver it drew with.
  {
    std::unique_ptr<VxRenderObject> drawing(creator.createVector());
    auto* vector = dynamic_cast<VxRenderObjectVector*>(drawing.get());
    ASSERT_NE(vector, nullptr);
    VxVectorParam param;
    param.setDisplayType(4);
    param.setStartPoint(Vector3f(0, 0, 0));
    param.setEndPoint(Vector3f(1, 0, 0));
    vector->setParam(&param);
    const auto before = readView();
    drawing->draw(&driver(), nullptr);
    EXPECT_NE(readView(), before);
    EXPECT_EQ(vector->getDriver(), &driver());
  }
  for (const MarkCase& c : kMarks) {
    SCOPED_TRACE(c.name);
    clearView();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    std::unique_ptr<VxRenderObject> mark((creator.*c.slot)());
    ASSERT_NE(mark, nullptr);
    const auto frame = readView();
    const auto state = glStateSnapshot();
    mark->draw(&driver(), nullptr);
    EXPECT_EQ(readView(), frame);
    EXPECT_EQ(glStateSnapshot(), state);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // The parameter handles keep the driver they draw with; these drew with none.
    if (auto* handle = dynamic_cast<VxRenderObjectParam*>(mark.get())) {
      EXPECT_EQ(handle->getDriver(), nullptr);
    }
  }
}
