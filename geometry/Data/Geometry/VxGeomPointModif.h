#pragma once

// Which points an edit moved.
class VxGeomPointModif {};
