#pragma once

// Texts of dates, clock times, durations and time stamps. The setting "date format" picks the date
// order: 0 (and any value but 1 and 2) day.month.year, 1 year/month/day, 2 month/day/year with the
// 12-hour clock ("a.m."/"p.m." right after the last number).

#include <cstdint>
#include <string>
#include <string_view>

#include "core/util/FileTime.h"

struct NoticeTime;

// A year from 0 to 99 is taken as 2000 to 2099.
std::wstring dateText(int32_t year, int32_t month, int32_t day);
std::wstring hourText(int32_t hour);
std::wstring hourMinuteText(int32_t hour, int32_t minute);
std::wstring timeText(int32_t hour, int32_t minute, int32_t second);
std::wstring dateTimeText(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second);
std::wstring dateTimeRecordText(const NoticeTime& time);
std::wstring systemTimeDateText(const SYSTEMTIME& time);
// The calendar fields of a file time, without any zone shift; "???" for a time before 1601.
std::wstring fileTimeDateText(const FILETIME& time);
std::wstring fileTimeTimeText(const FILETIME& time);
std::wstring fileTimeText(const FILETIME& time);

// Durations in 100-ns units: "36:00:00", "00:01:01.500", and the short "01m01.500s".
std::wstring durationText(int64_t duration);
std::wstring durationMsText(int64_t duration);
std::wstring durationShortText(int64_t duration);
std::wstring secondsText(int32_t seconds);

// Labels of time axes. The scales are the codes of the axis range and of its tick step: 0 below
// one second, 1 seconds, 2 minutes, 3 hours.
std::wstring axisSecondsText(double seconds, int range, int step);
// Resolution 0 seconds.milliseconds, 1 minutes:seconds, 2 hours:minutes, 3 day/hour, 4 month and
// day, 5 year and month, 6 year; "???" for any other.
std::wstring axisDateTimeText(const FILETIME& time, int resolution);

// "2017_02_03_10_05_09_250": names of stored files.
void writeFileTimeStamp(std::wstring& out, const FILETIME& time);
// The prefix and the current local time: names of screen captures.
std::wstring nowStampText(std::wstring_view prefix);
// Names of exported files: "spectrum_3_2017_02_03_10_05_09_250", and "spectrum_003".
void writeExportFileStamp(std::wstring& out, uint32_t measurementType, int32_t number, const FILETIME& time);
std::wstring exportFileBaseText(uint32_t measurementType, int32_t number);

// The pattern of a date format from the language's letters ("dd.mm.yyyy"); "???" for an unknown format.
void writeDateFormatText(std::wstring& out, const int32_t* format);
std::wstring dateFormatText(const int32_t* format);
// 1 "p.m.", any other value "a.m.".
std::wstring amPmText(const int32_t* afternoon);
// A name of six numbers joined by '_' (a time) shows as that date and time; one of twelve (a
// start and an end) as "start (end)". False, with out untouched, for any other name.
bool timeRangeNameText(std::wstring_view name, std::wstring& out);
