#pragma once

#include <memory>

class FGFont;
class GraphicDriver;
class KString;
class VxRealtimeRenderer;
class VxRenderObjectCreator;
class VxSceneGraph;

// What the viewport renderer and the UV editor's renderer do alike, as plain functions: their
// place in a scene graph's render-object manager, the driver's font, the white border of a frame,
// smoothed lines and a picture saved from the back buffer. Each needs the view's context current
// where it draws or reads.

// Installs the renderer and its creator in the graph's render-object manager (nothing for null).
void installInRenderObjectManager(VxSceneGraph* graph, VxRealtimeRenderer* renderer,
                                  VxRenderObjectCreator* creator);
// Takes them out of the graph's manager only while they are the manager's: another view's
// renderer may have installed itself since.
void leaveRenderObjectManager(VxSceneGraph* graph, VxRealtimeRenderer* renderer, VxRenderObjectCreator* creator);

// Hands the driver the interface font's family and style at size 12 and returns that font, which
// the caller keeps for as long as the driver may print with it; null (nothing handed over)
// without the geometry library's font manager.
std::unique_ptr<FGFont> bindInterfaceFont(GraphicDriver* driver);
// The driver forgets the font a renderer is about to free.
void unbindInterfaceFont(GraphicDriver* driver);

// A white frame one pixel wide round a drawing area of w x h at (1, 1), cleared strip by strip;
// the scissor box is then the drawing area.
void clearWhiteBorder(GraphicDriver* driver, int w, int h);

// Smoothed and blended lines when the settings ask for antialiasing, plain ones otherwise;
// whether they are smoothed.
bool setUpLineSmoothing();

// The lower-left w x h pixels of the back buffer, RGBA, handed to the tool SDK's image writer
// (rows bottom first) and saved to the file; nothing without a writer or for an empty size.
void saveBackBufferPicture(int w, int h, KString& fileName);
