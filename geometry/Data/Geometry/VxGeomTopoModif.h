#pragma once

// How an edit renumbered, removed, split or merged the elements of one kind.
class VxGeomTopoModif {};
