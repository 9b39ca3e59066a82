#pragma once

class VxRenderObjectSegment;

// The line colour of a segment drawer: the line material's ambient and diffuse colours on both
// faces when useMaterial is set and there is a material, else the plain line colour.
void applyLineColour(const VxRenderObjectSegment& segment, bool useMaterial);
