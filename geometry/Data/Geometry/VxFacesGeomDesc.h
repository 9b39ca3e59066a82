#pragma once

// A borrowed, read-only view of the geometry of a mesh's faces (offsets, slots and points).
class VxFacesGeomDesc {};
