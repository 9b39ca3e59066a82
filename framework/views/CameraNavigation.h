#pragma once

#include "core/Vector2s.h"

#include <functional>

class CameraView;
class Floor;

// How the 3-D views move their camera by mouse and wheel, and how the floor's axis trihedron
// answers the mouse, apart from the view's window so that the rules can be tested alone. The
// view (FView) calls these with its events' modifier masks (FModifier: 1 Shift, 2 Alt,
// 4 Control, 16 left, 32 right, 64 middle button).
//
// Terms: the camera modifier is Alt without Shift; Alt alone is Alt without Shift and Control;
// no modifier is none of the three; left, middle or right only is that button without the other
// two. The camera drag mode (KCameraDragContext: 0 none, 1 rotate, 2 pan, 3 zoom) is chosen
// elsewhere and only read here.
namespace CameraNavigation {

// Whether a key event with these modifiers is a camera gesture: the camera modifier, or a drag
// mode set.
bool isKeyGesture(int modifiers);
// Whether a mouse event is: the camera modifier, no modifier with the middle button only, or a
// drag mode set.
bool isMouseGesture(int modifiers);
// Whether the camera alone takes a button event (the camera modifier or a drag mode set): the
// tools and the window's listeners do not see it.
bool isCameraOnly(int modifiers);
// The kernel's camera-drag bracket: a drag starts with the first event whose gesture is on and
// ends with the first whose gesture is off.
void updateCameraDrag(bool gesture);

// One mouse drag over a view of width × height pixels, delta pixels since the last event (y
// down). The steps, in order, each that applies running (capture first, when given):
// - pan (drag mode 2, or none with Alt alone and the right button only, or none with no
//   modifier and the middle button only): sideways by s × 0.05 × dx, up by s × 0.05 × dy;
// - rotate (drag mode 1, or none with Alt alone and the left button only): about the special
//   rotation centre when "rotate-around-selection" is missing or true and one is set, else
//   turns of π/20 × dx × k / width and −π/20 × dy × k / height, k = −s × speed × 19;
// - opposite rotate (left only, and drag mode 1 or Control and Alt without Shift): the same,
//   about the centre when the preference is missing or false;
// - zoom (drag mode 3, or none with Alt alone and the middle button only): 0.06 toward the
//   target for a move up, away for a move down, whatever the distance; it ends the step.
// s is −1 when "invert-mouse" is true, else 1; speed is "rotation-speed" (1 when missing).
// Every camera call asks the kernel to render. True when a camera call was made.
bool drag(CameraView& camera, int modifiers, const Vector2s& delta, int width, int height,
          const std::function<void()>& capture = {});
// A wheel turn of notches: a zoom of 0.3 a notch, toward the mouse when the camera wants it.
void wheel(CameraView& camera, int notches, const Vector2s& mouse);

// Motion without a button: over the trihedron's pick rectangle the plane picked under the mouse
// (true when one is); outside, none (false). A change asks the kernel to render.
bool hoverTrihedron(Floor& floor, const Vector2s& mouse);
// A left press on a plane of the trihedron: on the selected plane it frees the plane (the shared
// frame keeps its axes, orientation mode 0); on another, with the shared frame in mode 0 or in
// mode 5 with a plane selected, it fixes that plane type (mode 5). The current ruler then
// follows and the views redraw. True when the press was the trihedron's (also when the mode
// allowed no change).
bool clickTrihedron(Floor& floor, const Vector2s& mouse);

}  // namespace CameraNavigation
