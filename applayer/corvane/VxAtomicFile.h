#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Writes a whole file so that the name holds either its old bytes or all the new ones, never a
// part: the bytes go to a new temporary file beside the target (created exclusively), which is
// flushed to the disk, renamed over the target, and the folder is flushed so that the rename
// lasts. The old file's permission bits are kept; a target that is a symbolic link is written
// through to the file it names. On failure the temporary is removed, the old file is untouched,
// and error says why (the system's text of the failing call). Costs one write and two fsyncs.
bool vxWriteFileAtomically(const std::string& path, const uint8_t* data, size_t size, std::string& error);
