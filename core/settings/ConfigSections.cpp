#include "core/settings/Config.h"

// The settings sections and their order are added here as their records are built; until then a
// full load and save touch only what the store itself keeps (the profile name).
void Config::loadSections()
{
}
void Config::saveSections()
{
}
