/*
 * Keeps the one disc access of the process, made on first use and replaced as a whole when a
 * finder is set.
 */
#include "ui/dialogs/ScreenDataDisc.h"

#include <memory>

#include "ui/dialogs/ScreenPrompts.h"

namespace {

std::unique_ptr<DataDiscAccess>& access()
{
    static std::unique_ptr<DataDiscAccess> disc = std::make_unique<DataDiscAccess>(screenPrompts());
    return disc;
}

} // namespace

UserPrompts& screenPrompts()
{
    static ScreenPrompts prompts;
    return prompts;
}

DataDiscAccess& screenDataDisc()
{
    return *access();
}

void setScreenDataDiscFinder(DataDiscAccess::Finder finder)
{
    // This destroys the previous access, so references fetched earlier must not be used
    // afterwards.
    access() = std::make_unique<DataDiscAccess>(screenPrompts(), std::move(finder));
}
