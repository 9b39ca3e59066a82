#pragma once

// What an algorithm reports of the renumbering and movement of points, edges and faces it
// caused; the caller turns it into a VxGeomModif.
class VxGeomModifData {};
