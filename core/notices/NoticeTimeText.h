#pragma once

#include <string>
#include <string_view>

#include "core/result/NoticeTime.h"

// The "time" member of a notices file: "2017-02-03-14-05-09", every field zero-padded, the year
// to at least four digits.
std::string formatNoticeTime(const NoticeTime& time);
// Reads the fields in order, each after the next '-'; from the first field that cannot be read on,
// the fields keep 2000-01-01 00:00:00.
NoticeTime parseNoticeTime(std::string_view text);

// The date lines of the older UTF-16 notices files, in one of three layouts:
//   "03.02.2017 14:05:09"   day.month.year
//   "2017/02/03 14:05:09"   year/month/day
//   "02/03/2017 02:05:09 p.m."   month/day/year and a word; "p.m." moves the hour past noon
// False (time untouched) for any other line, which is then text.
bool parseLegacyTime(std::string_view line, NoticeTime& time);
