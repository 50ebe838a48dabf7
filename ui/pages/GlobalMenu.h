#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>

class CDrwListBox;
class Screen;
class SourceLists;

// The global menu (F8) that every page offers: the instrument-wide settings and tools. It works
// for the page that shows it: the page's gates say which items it offers, its status row names
// the item being run, and it is told of the settings that changed.
class GlobalMenu {
public:
    explicit GlobalMenu(SourceLists& lists)
        : lists_(lists)
    {
    }

    void fill(CDrwListBox& menu, const Screen& page) const;
    void choose(Screen& page, int32_t id);

    // The clock the Date/Time item sets: whether it can be set, and the setter that gives the
    // system's reason when it refuses. The system's time service unless replaced (tests).
    using ClockSetter = std::function<std::optional<std::string>(std::time_t)>;
    static void setClockService(std::function<bool()> available, ClockSetter set);

private:
    SourceLists& lists_;
};
