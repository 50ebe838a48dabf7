/*
 * Pairs posix_spawn's init and destroy calls, one each per object, as copying is deleted.
 */
#include "platform/SpawnFileActions.h"

namespace platform {

SpawnFileActions::SpawnFileActions()
{
    posix_spawn_file_actions_init(&actions_);
}

SpawnFileActions::~SpawnFileActions()
{
    posix_spawn_file_actions_destroy(&actions_);
}

} // namespace platform
