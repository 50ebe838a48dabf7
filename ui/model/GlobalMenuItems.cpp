#include "ui/model/GlobalMenuItems.h"

#include "core/util/Printf.h"
#include "text/sections/MenuGlobalsTexts.h"
#include "text/sections/ModulsTexts.h"
#include "text/sections/SignalSourceTexts.h"

using namespace globalmenu;

std::vector<MenuItem> globalMenuItems(const GlobalMenuState& state)
{
    std::vector<MenuItem> items;
    const auto add = [&items](bool shown, std::wstring label, int32_t id) {
        if (shown) {
            items.push_back({ std::move(label), id });
        }
    };
    const MenuGlobalsSection& t = MenuGlobalsTexts;
    add(state.triggerSettings, t.TriggerSettings, TriggerSettings);
    add(true, t.GlobalSettings, GlobalSettings);
    add(true, t.Appearance, Appearance);
    add(true, ModulsTexts.Runup, Runup);
    add(state.specSettings, t.SpecSettings, SpecSettings);
    add(state.clockSettable, t.DateTime, DateTime);
    add(state.speedCheck, L"Speed Check", SpeedCheck);
    add(state.profilesAndNotices, t.UserNotices, UserNotices);
    add(state.profilesAndNotices, t.Profiles, Profiles);
    add(true, t.About, About);
    add(true, t.Help, Help);
    add(true, t.Screenshot, Screenshot);
    add(state.brightness, t.Brightness, Brightness);
    items.push_back(
        { printfText(std::wstring_view(L"%s = %s"), SignalSourceTexts.SignalSource.str(), state.signalSourceName),
            SignalSource, state.signalSourceSelectable });
    return items;
}
