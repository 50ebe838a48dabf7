#pragma once

#include <string>
#include <string_view>

namespace platform {

// The name under which a process-wide object (a shared-memory block, a named mutex) lives in the
// POSIX namespace: "/" and the given name, every byte outside letters, digits and "-_.,+=@" written
// as "%XX", so descriptions holding "/", blanks or 8-bit characters stay distinct and valid. A name
// too long for the system keeps its start and ends in "~" and a hash of the whole name. Every
// program that shares an object builds its name here.
std::string sharedObjectName(std::string_view name);

} // namespace platform
