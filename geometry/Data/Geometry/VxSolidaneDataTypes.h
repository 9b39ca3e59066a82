#pragma once

// Registers the types of every record and cache class of the library, in the library's fixed
// order, and so fills the builder tables of the multi-part caches. Called once, while the
// library loads (VxSolidaneGlobals).
void registerSolidaneDataTypes();
