#include "ui/dialogs/ScreenDataDisc.h"

#include <memory>

#include "ui/dialogs/ScreenPrompts.h"

namespace {

ScreenPrompts& prompts()
{
    static ScreenPrompts screenPrompts;
    return screenPrompts;
}

std::unique_ptr<DataDiscAccess>& access()
{
    static std::unique_ptr<DataDiscAccess> disc = std::make_unique<DataDiscAccess>(prompts());
    return disc;
}

} // namespace

DataDiscAccess& screenDataDisc()
{
    return *access();
}

void setScreenDataDiscFinder(DataDiscAccess::Finder finder)
{
    access() = std::make_unique<DataDiscAccess>(prompts(), std::move(finder));
}
