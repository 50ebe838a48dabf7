// A sensor's sensitivities file (lines of frequency; amplitude; sensitivity;), looked up for a
// frequency and an amplitude that the first two bytes pick. A lookup without an error must give a
// finite scale factor from an entry of the file.

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "device/calibration/SensitivityLookup.h"
#include "fuzz/FuzzTarget.h"
#include "testing/TempDir.h"

namespace {

constexpr size_t choiceBytes = 2;
constexpr double frequencies[] = { 0.0, 0.1, 50.0, 159.2, 1000.0, 1e9 };
constexpr double amplitudes[] = { 0.0, 1.0, 10.0, -5.0, 1e300 };
const wchar_t* const units[] = { L"mV", L"g", L"mm/s", L"um" };

void run(fuzz::Input input)
{
    if (input.size() < choiceBytes) {
        return;
    }
    testing_support::TempDir folder;
    const auto file = input.subspan(choiceBytes);
    testing_support::writeBytes(folder / "sens.txt", { file.begin(), file.end() });
    CalibProcedureConfig::Sensor sensor;
    sensor.file = L"sens.txt";
    sensor.unit = fuzz::pick(units, input[1]);
    const SensitivityLookup lookup(
        sensor, L"mm/s", fuzz::pick(frequencies, input[0]), fuzz::pick(amplitudes, input[1]), folder.path());
    if (!lookup.errorText.empty()) {
        return;
    }
    if (!lookup.fromTable || !std::isfinite(lookup.factor) || lookup.sensitivity == 0.0) {
        std::fprintf(stderr, "a lookup without an error gave no usable factor\n");
        std::abort();
    }
    const auto row = lookup.table.find(lookup.tableFrequency);
    if (row == lookup.table.end() || !row->second.contains(lookup.tableAmplitude)) {
        std::fprintf(stderr, "the sensitivity is not an entry of the file\n");
        std::abort();
    }
}

const fuzz::Registration registration("SensitivitiesFile", run);

} // namespace
