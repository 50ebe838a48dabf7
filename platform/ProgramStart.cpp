/*
 * Launches child processes directly from an argument list; the child is then either left to a
 * detached thread that reaps it or waited for to get its exit status.
 */
#include "platform/ProgramStart.h"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

#include "platform/SpawnFileActions.h"

extern char** environ;

namespace platform {

namespace {

bool spawn(const std::vector<std::string>& command, const std::filesystem::path& workingFolder, pid_t& child)
{
    if (command.empty() || command[0].empty()) {
        return false;
    }
    SpawnFileActions actions;
    if (!workingFolder.empty()) {
        posix_spawn_file_actions_addchdir_np(actions.get(), workingFolder.c_str());
    }
    // posix_spawnp wants a null-terminated array of non-const pointers; they borrow the strings of
    // command, which outlives the call.
    std::vector<char*> arguments;
    for (const std::string& argument : command) {
        arguments.push_back(const_cast<char*>(argument.c_str()));
    }
    arguments.push_back(nullptr);
    return posix_spawnp(&child, arguments[0], actions.get(), nullptr, arguments.data(), environ) == 0;
}

int waitForExit(pid_t child)
{
    int status = 0;
    // A signal can interrupt the wait with EINTR while the child still runs, so only other errors
    // end it.
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

bool startProgram(const std::vector<std::string>& command, const std::filesystem::path& workingFolder)
{
    pid_t child = 0;
    if (!spawn(command, workingFolder, child)) {
        return false;
    }
    // An ended child stays a zombie until it is waited for; the thread takes the pid by copy
    // because this function has returned by then.
    std::thread([child] { waitForExit(child); }).detach();
    return true;
}

int runProgram(const std::vector<std::string>& command)
{
    pid_t child = 0;
    return spawn(command, {}, child) ? waitForExit(child) : -1;
}

} // namespace platform
