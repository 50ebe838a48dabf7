#pragma once

#include <array>
#include <string_view>

// Sections and keys of the online configuration "online.cfg" and of the regulator files
// "regulators_%s.cfg", each table in the order the online mode reads it.
namespace k6200::onlineConfig {

inline constexpr std::wstring_view fileName = L"online.cfg";
// Formatted with the online id.
inline constexpr std::wstring_view regulatorsFileFormat = L"regulators_%s.cfg";

inline constexpr std::wstring_view queueSection = L"Queue";
inline constexpr std::wstring_view useQueue = L"use queue";
inline constexpr std::wstring_view optimalPacket = L"optimal packet";
inline constexpr std::wstring_view memoryPackets = L"memory packets";
inline constexpr std::wstring_view filePackets = L"file packets";
inline constexpr std::array<std::wstring_view, 4> queueKeys = { useQueue, optimalPacket, memoryPackets, filePackets };

// Where the online server listens and whom it serves; empty: every local address, every peer.
inline constexpr std::wstring_view serverSection = L"Server";
inline constexpr std::wstring_view bindAddress = L"bind address";
// IPv4 addresses parted by ',' or ';'.
inline constexpr std::wstring_view allowedPeers = L"allowed peers";

// Read from "online.cfg", then from the section of each regulator in its regulator file.
inline constexpr std::wstring_view regulatorSection = L"Regulator";
inline constexpr std::wstring_view allReadings = L"all readings";
inline constexpr std::wstring_view shortDynamicMaxSamples = L"short dynamic max samples";
inline constexpr std::wstring_view staticsIntervalSave = L"statics interval save";
inline constexpr std::wstring_view shortDynamicsIntervalSave = L"short dynamics interval save";
inline constexpr std::wstring_view longDynamicsIntervalSave = L"long dynamics interval save";
inline constexpr std::wstring_view adaptive = L"adaptive";
inline constexpr std::wstring_view intervalCheckChanges = L"interval check changes";
inline constexpr std::wstring_view intervalCheckRunups = L"interval check runups";
inline constexpr std::wstring_view minimum = L"min";
inline constexpr std::wstring_view relative = L"rel";
inline constexpr std::wstring_view absolute = L"abs";
inline constexpr std::wstring_view nMaxAbs = L"n max abs";
inline constexpr std::wstring_view nMaxRel = L"n max rel";
inline constexpr std::wstring_view nMinRel = L"n min rel";
inline constexpr std::wstring_view signsRel = L"signs rel";
inline constexpr std::wstring_view runupsMax = L"runups max";
inline constexpr std::wstring_view runupsMin = L"runups min";
inline constexpr std::wstring_view log = L"log";
inline constexpr std::wstring_view summaryInterval = L"summary interval [sec]";
inline constexpr std::array<std::wstring_view, 19> regulatorKeys
    = { allReadings, shortDynamicMaxSamples, staticsIntervalSave, shortDynamicsIntervalSave, longDynamicsIntervalSave,
          adaptive, intervalCheckChanges, intervalCheckRunups, minimum, relative, absolute, nMaxAbs, nMaxRel, nMinRel,
          signsRel, runupsMax, runupsMin, log, summaryInterval };

} // namespace k6200::onlineConfig
