#pragma once

#include <spawn.h>

namespace platform {

// The file actions that posix_spawn applies in the child (opens, dup2s, a working folder), made
// and destroyed with this object.
class SpawnFileActions {
public:
    SpawnFileActions();
    ~SpawnFileActions();
    SpawnFileActions(const SpawnFileActions&) = delete;
    SpawnFileActions& operator=(const SpawnFileActions&) = delete;

    posix_spawn_file_actions_t* get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

} // namespace platform
