/*
 * Ties each text key of the "globals" section to a member of GlobalSettings. The member's type
 * decides how the value is read and written, so the loops in the settings code need no knowledge
 * of single keys. The two tables are handed out as views, and readGlobals and readGlobals2 take
 * one each.
 */
#include "core/settings/GlobalSettingsKeys.h"

namespace {

using G = GlobalSettings;
using Index = GlobalKey::Index;

// A row is written unless its third value is false. The key text is what the file contains: after
// a change of spelling, the old entry is no longer found and the factory value takes its place. A
// new setting needs a member with its default and one row here.
const GlobalKey keys[] = {
    { L"modul offset", &G::modulOffset },
    { L"dummy", &G::dummy },
    { L"ask save data", &G::askSaveData },
    { L"always all channels", &G::alwaysAllChannels },
    { L"use flash", &G::useFlash },
    { L"show cursor", &G::showCursor },
    { L"exit button", &G::exitButton },
    { L"precision graph", &G::precisionGraph },
    { L"precision status", &G::precisionStatus },
    { L"precision params", &G::precisionParams },
    { L"phase stability coef", &G::phaseStabilityCoef },
    { L"screen x", &G::screenX },
    { L"screen y", &G::screenY },
    { L"screen width", &G::screenWidth },
    { L"screen height", &G::screenHeight },
    { L"minimum static height", &G::minimumStaticHeight },
    { L"minimum dynamic height", &G::minimumDynamicHeight },
    { L"band lines", &G::bandLines },
    { L"band hz", &G::bandHz },
    // Set by the installation; the program only reads it.
    { L"update path", &G::updatePath, false },
    // The remote-access program the launcher's Remote key runs; installed with the system.
    { L"remote program", &G::remoteProgram, false },
    { L"obsolete project space", &G::obsoleteProjectSpace },
    { L"obsolete project days", &G::obsoleteProjectDays },
    { L"max update files", &G::maxUpdateFiles },
    { L"battery alert [%]", &G::batteryAlert },
    { L"battery danger [%]", &G::batteryDanger },
    { L"export question", &G::exportQuestion },
    { L"minimal meas count down graph", &G::minimalMeasCountDownGraph },
    { L"minimal meas count down global", &G::minimalMeasCountDownGlobal },
    { L"minimal sensor angles difference (sinus)", &G::minimalSensorAnglesDifference },
    { L"zero env lines", &G::zeroEnvLines },
    { L"tacho trig raise", &G::tachoTrigRaise },
    { L"remeasuring", &G::remeasuring },
    { L"virtual use window", &G::virtualUseWindow },
    { L"virtual use standard bmp", &G::virtualUseStandardBmp },
    { L"virtual title", &G::virtualTitle },
    { L"fast multiple channels", &G::fastMultipleChannels },
    { L"enable speed check", &G::enableSpeedCheck },
    { L"txt export", &G::txtExport },
    { L"demo file", &G::demoFile },
    { L"turn off codec hipass", &G::turnOffCodecHipass },
    { L"open", &G::open },
    { L"floating avg", &G::floatingAvg },
    { L"pascal ref", &G::pascalRef },
};

// Index rows carry a limit that is passed to the reader; it plays no part in writing. The
// frequency and speed units are plain integers instead, because their valid values do not form one
// unbroken range and repair checks them. Colour wraps its member so that it is handled as a
// colour.
const GlobalKey keys2[] = {
    { L"minimal coherence", &G::minimalCoherence },
    { L"route graph visibility", &G::routeGraphVisibility },
    { L"small num visible", &G::smallNumVisible },
    { L"route save", &G::routeSave },
    { L"route start button", Index { &G::routeStartButton, 2 } },
    { L"check route settings", &G::checkRouteSettings },
    { L"check off route settings", &G::checkOffRouteSettings },
    { L"units type", &G::unitsType },
    { L"stop if icp error", &G::stopIfIcpError },
    { L"cascade spectra", &G::cascadeSpectra },
    { L"date format", &G::dateFormat },
    { L"language", &G::language },
    { L"dc hibernate timeout [min]", &G::dcHibernateTimeout },
    { L"frequency unit", &G::frequencyUnit },
    { L"speed unit", &G::speedUnit },
    { L"utility freq", &G::utilityFreq },
    { L"phase range", Index { &G::phaseRange, 2 } },
    { L"show cursor values", &G::showCursorValues },
    { L"align graphs", &G::alignGraphs },
    { L"graph grid", &G::graphGrid },
    { L"color scheme", Index { &G::colorScheme, 3 } },
    { L"color scheme name", &G::colorSchemeName },
    { L"button text color", GlobalKey::Colour { &G::buttonTextColor } },
    { L"cursor type", Index { &G::cursorType, 2 } },
    { L"rec play speed", Index { &G::recPlaySpeed, 2 } },
    { L"rec play start", Index { &G::recPlayStart, 4 } },
};

} // namespace

// The view refers to an array that lasts as long as the program, so a caller may keep it; nothing
// is copied.
std::span<const GlobalKey> globalKeys()
{
    return keys;
}

std::span<const GlobalKey> globalKeys2()
{
    return keys2;
}
