#pragma once

#include <string>
#include <vector>

#include "core/result/NoticeTime.h"

// A dated free text that the user attaches to an item (a measurement node, a record).
struct Notice {
    NoticeTime time { 2000, 1, 1, 0, 0, 0 };
    // UTF-8
    std::string text;

    bool equals(const Notice& other) const { return calendarEqual(time, other.time) && text == other.text; }
};

// The notices of one item in file order. The notes screen compares the edited list with the one it
// read and writes the file only when they differ.
struct NoticeList {
    std::vector<Notice> items;

    bool equals(const NoticeList& other) const;
};
