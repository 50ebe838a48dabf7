#pragma once

#include <filesystem>
#include <string>

#include "core/instrument/InstrumentState.h"
#include "core/paths/PathTable.h"
#include "core/settings/GlobalSettings.h"
#include "core/settings/ModuleSettings.h"
#include "platform/FsPath.h"
#include "testing/SourceDir.h"
#include "testing/TempDir.h"

namespace analyser_test {

// The shipped sample (a 3-s record of the synthetic 50 Hz signal and the single-set project
// "Sample" measuring it) in a fresh data folder; the program folder is the source's resources, so
// the committed filter coefficients serve. The global and module settings start from their
// defaults, and the module settings are put back when the data goes.
struct SampleData {
    testing_support::TempDir temp;
    std::filesystem::path data = temp / "data";
    std::wstring analyser;

    SampleData()
    {
        const std::filesystem::path resources = testing_support::sourceDir() / "resources";
        std::filesystem::copy(resources / "sample", data, std::filesystem::copy_options::recursive);
        k6200::PathTable::build(platform::widePath(data), platform::widePath(resources / "Orv"));
        analyser = k6200::PathTable::current().analyserFolder;
        GlobalSettings::live() = GlobalSettings::factory();
        ModuleSettings::live() = ModuleSettings();
        k6200::InstrumentState::instance().createUnits(1, 1);
    }
    ~SampleData() { ModuleSettings::live() = ModuleSettings(); }
    SampleData(const SampleData&) = delete;
    SampleData& operator=(const SampleData&) = delete;

    std::wstring project(const std::string& name = "Sample") const { return analyser + L"/" + platform::widePath(name); }
};

} // namespace analyser_test
