#pragma once

// The change record of a whole edit: which points moved and how points, edges, faces and vertex
// indices were renumbered.
class VxGeomModif {};
