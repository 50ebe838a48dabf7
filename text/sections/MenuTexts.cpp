/*
 * Defines the shared Menu section object and registers captions, naming for each the member, a key
 * and the English text.
 */
#include "text/sections/MenuTexts.h"

MenuSection MenuTexts;

MenuSection::MenuSection()
    : LanguageSection(L"Menu")
{
    addText(Project, L"Project", L"Project");
    addText(Set, L"Set", L"Set");
    addText(Route, L"Route", L"Route");
    addText(Machine, L"Machine", L"Machine");
    // The key follows the member name and not the caption: Level1 is the key here, while the text
    // shown is "L1".
    addText(Level1, L"Level1", L"L1");
    addText(Level2, L"Level2", L"L2");
    addText(Point, L"Point", L"Point");
    addText(Sensors, L"Sensors", L"Sensors");
    addText(Update, L"Update", L"Update");
    addText(Settings, L"Settings", L"Settings");
    // The line feed breaks the caption into two lines, "MORAV" above "Settings".
    addText(MoravSettings, L"MoravSettings", L"MORAV\nSettings");
    addText(LubriSettings, L"LubriSettings", L"Lubri\nSettings");
    addText(PlaybackSettings, L"PlaybackSettings", L"Playback\nSettings");
    addText(Meas, L"Meas", L"Meas");
    addText(Trend, L"Trend", L"Trend");
    addText(Record, L"Record", L"Record");
    addText(BalancerSettings, L"BalancerSettings", L"Balancer\nSettings");
    addText(Global, L"Global", L"Global");
    addText(MainScreen, L"MainScreen", L"Main\nScreen");
    addText(CloseProject, L"CloseProject", L"Close\nProject");
    addText(Exit, L"Exit", L"Exit");
}
