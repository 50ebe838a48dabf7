/*
 * Creates the listing file, starts the given program with its output sent there, and waits for it
 * to end. The file is created first and exclusively, so an existing listing means that no program
 * is started.
 */
#include "core/log/DriverListing.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/SpawnFileActions.h"

extern char** environ;

namespace {

void waitForChild(pid_t child)
{
    int status = 0;
    // A signal can interrupt the wait; without the retry the child could still be writing when the
    // caller goes on.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) { }
}

} // namespace

DriverListingResult writeDriverListing(
    const std::filesystem::path& listingFile, const std::vector<std::string>& command, std::string& failure)
{
    // The lister writes its output straight into the new file, so it cannot be made whole first.
    const int output = open(listingFile.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (output < 0) {
        return errno == EEXIST ? DriverListingResult::FileExists : DriverListingResult::FileNotCreated;
    }
    DriverListingResult result = DriverListingResult::NotStarted;
    if (command.empty()) {
        failure = "no command";
    } else {
        platform::SpawnFileActions actions;
        posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        // The duplicates stay open in the program, while the original descriptor closes at exec
        // because of O_CLOEXEC.
        posix_spawn_file_actions_adddup2(actions.get(), output, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(actions.get(), output, STDERR_FILENO);
        std::vector<char*> arguments;
        for (const std::string& argument : command) {
            // The pointers refer to the strings in command, which outlives the spawn.
            arguments.push_back(const_cast<char*>(argument.c_str()));
        }
        arguments.push_back(nullptr);
        pid_t child = 0;
        // posix_spawnp returns the error number itself, so errno is not consulted.
        const int error = posix_spawnp(&child, arguments[0], actions.get(), nullptr, arguments.data(), environ);
        if (error == 0) {
            waitForChild(child);
            // Written means started and waited for; the exit status plays no part.
            result = DriverListingResult::Written;
        } else {
            failure = std::strerror(error);
        }
    }
    close(output);
    return result;
}

std::vector<std::string> usbListerCommand()
{
    return { "lsusb", "-t" };
}
