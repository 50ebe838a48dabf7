#pragma once

// The records of the recorder folder as the recorder's project list sees them. Records are
// exported into the data disc's "Orvrecorder" on request only: nothing is announced, renamed or
// deleted there.

#include "core/project/ProjectManager.h"

namespace recordlist {

class RecordProjects : public k6200::ProjectManagerForDirectories {
public:
    static constexpr wchar_t discFolder[] = L"Orvrecorder";

    RecordProjects(k6200::DataDiscUser& disc, const std::wstring& folder);

    bool offersFlashCopy() const override { return true; }
    bool offersExport() const override { return false; }
    // The records by name with the notices mark and the time of their data (else their header).
    void fillList(k6200::ProjectList& list) override;
    // An empty record with default settings.
    int32_t createProject(const std::wstring& name) override;
    // The source's settings, no data.
    int32_t copyProject(const std::wstring& name, const std::wstring& newName) override;
    // The samples removed, the settings kept.
    int32_t reworkProject(const std::wstring& name) override;
    // Holds samples.
    bool isValidProject(const std::wstring& name) override;
    void importFromFlash() override { }
    bool canExportData(const std::wstring&) override { return false; }
    void exportProject(const std::vector<std::wstring>&) override { }
    bool canExportProject(const std::wstring&) override { return true; }
    bool copyToFlash(const std::vector<std::wstring>& names) override;
    void setCurrent(const std::wstring&) override { }
};

} // namespace recordlist
