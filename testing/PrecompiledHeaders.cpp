// Nothing of its own: the targets built from this file only precompile the test binaries' headers
// (CMake builds a target's precompiled headers along with its sources).
