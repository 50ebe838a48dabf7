#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// Starts a program (command[0], a path or a name looked up in PATH) with its arguments in the
// working folder (empty: the current one) and returns without waiting; the child is reaped when it
// ends. No shell is involved. False when it cannot be started.
bool startProgram(const std::vector<std::string>& command, const std::filesystem::path& workingFolder = {});

// Runs a program and waits for it: its exit status, or -1 when it could not be started or did not
// end normally.
int runProgram(const std::vector<std::string>& command);

} // namespace platform
