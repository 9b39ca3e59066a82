// The sub-selection of one mesh in texture space: selected and highlighted faces, edges and
// points in the selection colours. Mesh elements selected in a 3-D view are converted to the UV
// elements they stand for (one mesh point or edge may be several along a seam).

#include "plugins/RenderPlug/VxUVRenderOGL.h"

#include <GL/glew.h>

#include "core/QsBoolArray.h"
#include "framework/foundation/Param.h"
#include "framework/services/FViewServer.h"
#include "framework/services/FWorkspaceServer.h"
#include "framework/views/CameraView.h"
#include "framework/views/FToolManager.h"
#include "framework/views/FView.h"
#include "framework/views/Tool.h"
#include "geometry/Data/Geometry/VxEdgeData.h"
#include "kernel/KSelectionModeServer.h"
#include "applayer/corvane/VxBaseTool.h"
#include "applayer/corvane/VxFaceSetGeom.h"
#include "applayer/corvane/VxNodePath.h"
#include "applayer/corvane/VxSceneGraph.h"
#include "applayer/corvane/VxSelServer.h"
#include "applayer/corvane/VxSelection.h"
#include "applayer/plugrite/VxRenderSettings.h"
#include "plugins/RenderPlug/VxUVRenderOGLMesh.h"

namespace {

void subSelectionColour(const Color& c) {
  glColor3f(c.getColor3f().x(), c.getColor3f().y(), c.getColor3f().z());
}

bool hasUVMarks(const QsBoolArray* bits) { return bits && bits->findFirst(true) >= 0; }

// Whether the marks of path's scene-graph selection are UV elements already.
bool selectionIsUV(const VxNodePath& path) {
  VxSceneGraph* graph = path.getPath().getSceneGraph();
  const VxSelection* selection = graph ? graph->getVxSelection() : nullptr;
  return selection && selection->isUVSelection();
}

// The highlight comes from the current scene graph, whereas selectionIsUV asks the graph that the
// path itself belongs to.
const VxSelection* lastHighlight() {
  VxSceneGraph* graph = VxSceneGraph::getCurrentSceneGraph();
  return graph ? graph->getLastHilight() : nullptr;
}

// The selected UV elements of one kind: the marks themselves when they are UV elements, else
// their conversion into storage (empty when the object has no texture space to convert to).
const QsBoolArray* selectedUVs(const VxNodePath& path, QsBoolArray* marks, QsBoolArray& storage, bool edges) {
  // Null marks come back null and UV marks come back untouched. Otherwise the result points to
  // storage, which the caller must keep alive for as long as it reads the marks.
  if (!marks || selectionIsUV(path)) return marks;
  const bool converted = edges ? VxSelServer::convertEdgesSelToUVEdgesSel(&path, *marks, storage, true)
                               : VxSelServer::convertPointsSelToUVsSel(&path, *marks, storage, true);
  if (!converted) storage.clearArray();
  return &storage;
}

// Needs uvArraysFrom called first for the same mesh, because the indices address whatever vertex
// array is set.
void drawUVFace(const VxUVRenderOGLMesh& mesh, int f) {
  const int* indices = nullptr;
  int count = 0;
  if (mesh.getFace(f, indices, count)) glDrawElements(GL_POLYGON, count, GL_UNSIGNED_INT, indices);
}

void drawUVEdge(const QsArray<VxEdgeData>& edges, int e) {
  // The two indices may live on the stack: glDrawElements reads them before it returns.
  const GLuint ends[2] = {GLuint(edges[e].getFirst()), GLuint(edges[e].getSecond())};
  glDrawElements(GL_LINES, 2, GL_UNSIGNED_INT, ends);
}

// Leaves the vertex array as the only one of these four enabled. A normal, texture or colour array
// left on would be read at the same indices, though its pointer may belong to other data. Callers
// switch the vertex array off again when done.
void uvArraysFrom(const VxUVRenderOGLMesh& mesh) {
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(2, GL_FLOAT, 0, mesh.getUVs());
}

// The record of shared UV points of path to spread apart, when the base tool asks for it in the
// current UV view while no other tool runs; null otherwise.
const VxTransfoToolObjectData* sameUVRecord(const VxNodePath& path, FView*& view) {
  const Param* draw = VxBaseTool::getDrawSameUVParam();
  view = FViewServer::getCurrentView();
  FToolManager* tools = FWorkspaceServer::getCurrentToolManager();
  // A record is returned only past this test, so a caller that gets one may use view without
  // checking it.
  if (!draw || !draw->getBoolValue() || !view || !view->isUV() || !tools) return nullptr;
  Tool* master = tools->getCurrentMasterTool();
  // The base tool must itself be the master tool and stand at step 0; once another tool takes over
  // or a later step begins, the points return to their true places.
  if (!master || static_cast<Tool*>(tools->getBaseTool()) != master || master->getCurrentStep() != 0)
    return nullptr;
  for (const VxTransfoToolObjectData* record : VxBaseTool::getTTODs())
    if (record && record->active && record->textureSpace && !record->sameUVs.empty() && record->path &&
        record->path->getPath() == path.getPath())
      return record;
  return nullptr;
}

}  // namespace

bool VxUVRenderOGL::drawUVSubSelection(VxNodePath* path) {
  if (!path) return false;
  // Bits 4, 2 and 1 choose faces, edges and points, so mode 6 draws faces and edges. Mode 16 has
  // none of these bits and stands for all three, hence its own test. Depth testing is off in a UV
  // frame, so the order matters: edges cover faces, and points cover both.
  const int mode = KSelectionModeServer::getSelectionMode();
  if (mode == 16 || (mode & 4)) drawUVSelectedFaces(path);
  if (mode == 16 || (mode & 2)) drawUVSelectedEdges(path);
  if (mode == 16 || (mode & 1)) drawUVSelectedPoints(path);
  return true;
}

bool VxUVRenderOGL::drawUVSelectedFaces(VxNodePath* path) {
  if (!path) return false;
  // Face marks need no conversion, unlike edges and points: a face has the same index in the mesh
  // and in texture space.
  const QsBoolArray* faces = VxSelServer::getSelectedFacesPoly(path, false);
  VxNodePath* highlighted = nullptr;
  int hi = VxSelServer::getHighlightedFace(highlighted);
  // The highlight may lie on another object of the selection; from here on -1 means that this
  // object has none.
  if (!highlighted || highlighted->getPath() != path->getPath()) hi = -1;
  if (!hasUVMarks(faces) && hi == -1) return false;
  VxUVRenderOGLMesh mesh;
  if (!mesh.set(path)) return false;

  const float alpha = VxRenderSettings::getSubSelectionTransparentCoef();
  auto faceColour = [alpha](const Color& c) {
    glColor4f(c.getColor3f().x(), c.getColor3f().y(), c.getColor3f().z(), alpha);
  };
  // The alpha set by faceColour works only while blending is on. No blend function is chosen here,
  // so the one already in force decides the mix.
  glEnable(GL_BLEND);
  faceColour(VxRenderSettings::getSelectedEntityColor());
  glPolygonMode(GL_FRONT, GL_FILL);
  uvArraysFrom(mesh);
  bool highlightedIsSelected = false;
  // Marks past the faces name no face.
  for (int f = faces ? faces->findFirst(true) : -1; f >= 0 && f < mesh.getNumFaces(); f = faces->findFirst(true, f + 1)) {
    // The highlighted face is held back for its own colour, since drawing it twice would blend two
    // translucent layers. With faces 2, 5 and 7 selected and 5 highlighted, the loop draws 2 and
    // 7, then 5 follows in the selected-and-highlighted colour.
    if (f == hi) {
      highlightedIsSelected = true;
      continue;
    }
    drawUVFace(mesh, f);
  }
  if (hi != -1) {
    faceColour(highlightedIsSelected ? VxRenderSettings::getSelectedHighlightedEntityColor()
                                     : VxRenderSettings::getHighlightedColor());
    drawUVFace(mesh, hi);
  }
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisable(GL_BLEND);
  return true;
}

bool VxUVRenderOGL::drawUVSelectedEdges(VxNodePath* path) {
  if (!path) return false;
  QsBoolArray converted;
  const QsBoolArray* edges = selectedUVs(*path, VxSelServer::getSelectedEdgesPoly(path, false), converted, true);

  VxNodePath* highlighted = nullptr;
  int hi = VxSelServer::getHighlightedEdge(highlighted);
  if (!highlighted || highlighted->getPath() != path->getPath()) hi = -1;
  // A highlight index past the object's edges names no edge.
  const auto* geom = VxFaceSetGeom::cast(path->getGeom());
  if (hi != -1 && (!geom || hi >= geom->getEdges().size())) hi = -1;
  QsBoolArray hiEdges;
  if (hi != -1) {
    const VxSelection* highlight = lastHighlight();
    // Both branches leave UV edges in hiEdges, and hi then only tells whether there are some. Mesh
    // edge 4 on a seam may become UV edges 9 and 12; hi is then 9, or -1 when the conversion
    // yields nothing.
    if (highlight && highlight->isUVSelection()) {
      hiEdges.setAutoResize(hi);
    } else {
      QsBoolArray one(hi + 1, false);
      one.set(hi);
      if (!VxSelServer::convertEdgesSelToUVEdgesSel(path, one, hiEdges, true)) hiEdges.clearArray();
      hi = hiEdges.findFirst(true);
    }
  }
  if (!hasUVMarks(edges) && hi == -1) return false;
  VxUVRenderOGLMesh mesh;
  if (!mesh.set(path)) return false;

  subSelectionColour(VxRenderSettings::getSelectedEntityColor());
  glLineWidth(VxRenderSettings::getSelectionEdgeWidth());
  // GLEW leaves this function pointer null where the driver does not offer the call. No edge is
  // drawn then, and the line width set just above is put back first.
  if (!glActiveTexture) {
    glLineWidth(1.0f);
    return false;
  }
  glActiveTexture(GL_TEXTURE0);
  // With texturing left on, the bound image would tint the plain selection colours.
  glDisable(GL_TEXTURE_2D);
  uvArraysFrom(mesh);
  // Texture space's edges join UV points that all exist (an edge list is made only then); marks
  // past the list name no edge.
  const QsArray<VxEdgeData>& uvEdges = mesh.getGeom()->getEdges(1);
  // Highlighted edges are left to the next loop, which picks their colour. hiEdges may be empty or
  // shorter than the edge list, so this relies on get reading as unmarked past its end.
  for (int e = edges ? edges->findFirst(true) : -1; e >= 0 && e < uvEdges.size(); e = edges->findFirst(true, e + 1))
    if (!hiEdges.get(e)) drawUVEdge(uvEdges, e);
  if (hi != -1)
    for (int e = hiEdges.findFirst(true); e >= 0 && e < uvEdges.size(); e = hiEdges.findFirst(true, e + 1)) {
      // Chosen per edge, because a highlight may cover several UV edges of which only some are
      // selected.
      subSelectionColour(edges && edges->get(e) ? VxRenderSettings::getSelectedHighlightedEntityColor()
                                                : VxRenderSettings::getHighlightedColor());
      drawUVEdge(uvEdges, e);
    }
  glDisableClientState(GL_VERTEX_ARRAY);
  glLineWidth(1.0f);
  return true;
}

bool VxUVRenderOGL::drawUVSelectedPoints(VxNodePath* path) {
  if (!path) return false;
  QsBoolArray converted;
  const QsBoolArray* points = selectedUVs(*path, VxSelServer::getSelectedVerticesPoly(path, false), converted, false);

  // The highlighted points: the first sub-selection of the last highlight on this object that
  // has points.
  QsBoolArray hiPoints;
  int hiFirst = -1;
  if (const VxSelection* highlight = lastHighlight()) {
    QsArray<int> indices;
    bool found = false;
    for (int i = 0; !found && i < highlight->getNumItems(); ++i) {
      VxSelectionItem* item = highlight->getSelectionItem(i);
      VxSubSelection* sub = item ? item->getSubSelection(0) : nullptr;
      VxNodePath* object = item ? item->getObject() : nullptr;
      if (!sub || !object || object->getPath() != path->getPath() || !sub->hasSelectedPoints()) continue;
      // When this fails, found stays false and the search goes on with the next item.
      found = sub->getSelectedPoints(indices);
    }
    if (found) {
      QsBoolArray marks;
      for (int p : indices)
        if (p >= 0) marks.setAutoResize(p);
      // Marks of a UV highlight are taken over as they are; mesh points are converted, and one on
      // a seam may give several UV points.
      if (highlight->isUVSelection()) hiPoints.swap(marks);
      else if (!VxSelServer::convertPointsSelToUVsSel(path, marks, hiPoints, true)) hiPoints.clearArray();
      hiFirst = hiPoints.findFirst(true);
    }
  }

  // Shared UV points shown spread apart, 15 pixels along their directions.
  FView* view = nullptr;
  const VxTransfoToolObjectData* marks = sameUVRecord(*path, view);
  float shift = 0.0f;
  // This comes before the early return below, so drawSameUVs runs even when no point is selected
  // or highlighted. Without a camera the shift stays 0, and shared points are drawn at their true
  // places.
  if (marks) {
    VxBaseTool::drawSameUVs(view, marks);
    if (CameraView* camera = view->getCameraView())
      shift = camera->getWorldLengthFromPixelAtPoint(15.0f, Vector3f(0.0f, 0.0f, 0.0f));
  }

  if (!hasUVMarks(points) && hiFirst == -1) return false;
  VxUVRenderOGLMesh mesh;
  if (!mesh.set(path)) return false;
  const int numUVs = mesh.getNumUVs();
  const Vector2f* uv = mesh.getUVs();
  // Without a record no point counts as shared, and both loops below draw every marked point where
  // it lies.
  auto shared = [marks](int p) { return marks && marks->sameUVFlags.get(p); };

  glPointSize(VxRenderSettings::getSelectionDotSize());
  // Set when either loop holds back a shared point for the last pass. It can become true only with
  // a record, so that pass may use marks unchecked.
  bool sharedMet = false;
  if (hasUVMarks(points)) {
    subSelectionColour(VxRenderSettings::getSelectedEntityColor());
    glBegin(GL_POINTS);
    // Marks past the UV points name no point.
    for (int p = points->findFirst(true); p >= 0 && p < numUVs; p = points->findFirst(true, p + 1)) {
      if (hiPoints.get(p)) continue;
      if (shared(p)) {
        sharedMet = true;
        continue;
      }
      glVertex2f(uv[p].x(), uv[p].y());
    }
    glEnd();
  }
  if (hiFirst != -1) {
    glBegin(GL_POINTS);
    for (int p = hiFirst; p >= 0 && p < numUVs; p = hiPoints.findFirst(true, p + 1)) {
      if (shared(p)) {
        sharedMet = true;
        continue;
      }
      // OpenGL allows a colour change between vertices, so both kinds of highlighted point fit in
      // one glBegin block.
      subSelectionColour(points && points->get(p) ? VxRenderSettings::getSelectedHighlightedEntityColor()
                                                  : VxRenderSettings::getHighlightedColor());
      glVertex2f(uv[p].x(), uv[p].y());
    }
    glEnd();
  }
  if (sharedMet) {
    glBegin(GL_POINTS);
    // The two arrays run in parallel, offsets[k] being the direction for sameUVs[k], so the loop
    // ends with the shorter one.
    for (int k = 0; k < marks->sameUVs.size() && k < marks->offsets.size(); ++k) {
      const int p = marks->sameUVs[k];
      if (p < 0 || p >= numUVs) continue;
      // The record also lists shared points that carry no mark; those fall through to the continue
      // and are not drawn.
      const bool selected = points && points->get(p);
      if (selected)
        subSelectionColour(hiPoints.get(p) ? VxRenderSettings::getSelectedHighlightedEntityColor()
                                           : VxRenderSettings::getSelectedEntityColor());
      else if (hiPoints.get(p))
        subSelectionColour(VxRenderSettings::getHighlightedColor());
      else
        continue;
      // If 15 pixels span 0.03 UV units, a point at u 0.5 with offset (1, 0) is drawn at 0.53. The
      // shift follows the zoom, so the gap on screen stays the same.
      const Vector2f& offset = marks->offsets[k];
      glVertex2f(uv[p].x() + offset.x() * shift, uv[p].y() + offset.y() * shift);
    }
    glEnd();
  }
  glPointSize(1.0f);
  return true;
}
