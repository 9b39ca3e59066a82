#pragma once

class VxBrepShape;
class VxQdlIn;
class VxQdlOut;
struct VxIwBrepRecords;

// The payload of a ".qdl" file's "brep" chunk (layout in applayer/corvane/README.md): what a
// b-rep shape holds beyond the face set it is shown by, written right after that face set's
// chunk. The shape's tessellation settings, then its kit b-rep as records.

// Writes the chunk's payload for shape, whose b-rep gave records.
void vxWriteQdlBrep(VxQdlOut& out, const VxBrepShape& shape, const VxIwBrepRecords& records);
// Reads the payload into shape: its tessellation settings and its b-rep (exchanged in without a
// new tessellation: the face set read before it is what the b-rep showed). False, with in
// failed and the shape untouched, for a value out of its range or records the kit refuses.
bool vxReadQdlBrep(VxQdlIn& in, VxBrepShape& shape);
