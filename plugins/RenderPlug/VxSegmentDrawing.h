#pragma once

class VxRenderObjectSegment;

// The line colour of a segment drawer: the line material's ambient and diffuse colours on both
// faces when useMaterial is set and there is a material, else the plain line colour. Colour
// material would replace the material's colours by the current colour: it is turned off for a
// material, and the answer says whether it was on, for the drawer to turn it on after drawing.
bool applyLineColour(const VxRenderObjectSegment& segment, bool useMaterial);
