/*
 * Builds the global menu as one flat list, filtered by the flags of the state. The order of the
 * add calls is the order of the items; the ids play no part in it.
 */
#include "ui/model/GlobalMenuItems.h"

#include "core/util/Printf.h"
#include "text/sections/MenuGlobalsTexts.h"
#include "text/sections/ModulsTexts.h"
#include "text/sections/SignalSourceTexts.h"

std::vector<MenuItem> globalMenuItems(const GlobalMenuState& state)
{
    std::vector<MenuItem> items;
    // A false flag leaves the item out altogether, so an item's position in the list varies and
    // must not be used to identify it; the id does that.
    const auto add = [&items](bool shown, std::wstring label, int32_t id) {
        if (shown) {
            items.push_back({ std::move(label), id });
        }
    };
    const MenuGlobalsSection& t = MenuGlobalsTexts;
    add(state.triggerSettings, t.TriggerSettings, globalmenu::TriggerSettings);
    add(true, t.GlobalSettings, globalmenu::GlobalSettings);
    add(true, t.Appearance, globalmenu::Appearance);
    add(true, ModulsTexts.Runup, globalmenu::Runup);
    add(state.specSettings, t.SpecSettings, globalmenu::SpecSettings);
    add(state.clockSettable, t.DateTime, globalmenu::DateTime);
    add(state.speedCheck, L"Speed Check", globalmenu::SpeedCheck);
    add(state.profilesAndNotices, t.UserNotices, globalmenu::UserNotices);
    add(state.profilesAndNotices, t.Profiles, globalmenu::Profiles);
    add(true, t.About, globalmenu::About);
    add(true, t.Help, globalmenu::Help);
    add(true, t.Screenshot, globalmenu::Screenshot);
    add(state.brightness, t.Brightness, globalmenu::Brightness);
    // This item bypasses add because it is listed in any state: its flag goes into the entry
    // instead of hiding it, and the label carries the current source after " = ".
    items.push_back(
        { printfText(std::wstring_view(L"%s = %s"), SignalSourceTexts.SignalSource.str(), state.signalSourceName),
            globalmenu::SignalSource, state.signalSourceSelectable });
    return items;
}
