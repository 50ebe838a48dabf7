/*
 * Moves a bearing's flags, geometry and fault frequencies between a record and one section of a
 * settings file. Reader and writer use the same key names, so a change to one must be made in the
 * other.
 */
#include "core/settings/BearingKeys.h"

#include "core/settings/IniValue.h"

// Overwrites each field it reads, so no earlier value survives a missing key. The record's number
// and name are not touched; the caller handles them.
void readBearingKeys(std::wstring_view section, k6200::BearingRecord& bearing, const std::filesystem::path& file)
{
    bearing.flags = static_cast<uint32_t>(readIniInt(section, L"flags", 0, file));
    bearing.elements = readIniDouble(section, L"Nb", 0.0, file);
    bearing.ballDiameter = readIniDouble(section, L"Bd", 0.0, file);
    bearing.pitchDiameter = readIniDouble(section, L"Pd", 0.0, file);
    bearing.contactAngle = readIniDouble(section, L"Ca", 0.0, file);
    bearing.ftf = readIniDouble(section, L"FTF", 0.0, file);
    bearing.bsf = readIniDouble(section, L"BSF", 0.0, file);
    bearing.bpfo = readIniDouble(section, L"BPFO", 0.0, file);
    bearing.bpfi = readIniDouble(section, L"BPFI", 0.0, file);
}

void writeBearingKeys(std::wstring_view section, const k6200::BearingRecord& bearing, const std::filesystem::path& file)
{
    // The unsigned flags pass through a signed integer and are cast back on reading, so a set top
    // bit survives: 0xFFFFFFFF goes out as -1.
    writeIniInt(section, L"flags", static_cast<int32_t>(bearing.flags), file);
    writeIniDouble(section, L"Nb", bearing.elements, file);
    writeIniDouble(section, L"Bd", bearing.ballDiameter, file);
    writeIniDouble(section, L"Pd", bearing.pitchDiameter, file);
    writeIniDouble(section, L"Ca", bearing.contactAngle, file);
    writeIniDouble(section, L"FTF", bearing.ftf, file);
    writeIniDouble(section, L"BSF", bearing.bsf, file);
    writeIniDouble(section, L"BPFO", bearing.bpfo, file);
    writeIniDouble(section, L"BPFI", bearing.bpfi, file);
}
