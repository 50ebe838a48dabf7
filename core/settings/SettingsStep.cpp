/*
 * Ties a profile session to a scope, so that leaving the scope commits what is pending.
 */
#include "core/settings/SettingsStep.h"

#include <cerrno>

#include "core/log/Log.h"
#include "core/textfile/StringUtils.h"

SettingsStep::SettingsStep(const std::filesystem::path& file)
    : file_(file)
    , session_(file)
{
}

SettingsStep::~SettingsStep()
{
    commit();
}

bool SettingsStep::commit()
{
    if (session_.commit()) {
        return true;
    }
    // Taken before anything else runs, since the logging calls may change errno.
    const int error = errno;
    Log::instance().print(0, L"settings not written to %s (%s)", file_.wstring(), formatSystemError(error));
    return false;
}
