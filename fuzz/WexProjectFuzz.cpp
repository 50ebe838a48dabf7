// A deflection-shape project folder ("wex", "script" and the measurement's data file, in that
// order as parts of the input): opened as the page opens it, every stored result read back, and
// the first one stored again, which must then read back as it was stored.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/project/MeasurementSet.h"
#include "fuzz/FuzzTarget.h"
#include "module/wex/model/ProjectFiles.h"
#include "module/wex/model/Record.h"
#include "module/wex/model/WexException.h"
#include "module/wex/model/WexProject.h"
#include "platform/FsPath.h"
#include "testing/TempDir.h"

namespace {

// Lays the input out as a project folder, opens it, reads each measured direction and keeps the
// first result that is not the reference direction's. That result is stored again, read through a
// second Project and compared array by array. Each read needs a record made here, whose class,
// length and parameters follow the opened project's definition. A wex::Exception up to and
// including the store ends the run quietly; after the store it aborts.
std::unique_ptr<wex::IRecord> recordFor(const wex::Project& project)
{
    const k6200::MeasParams& params = project.definition().params;
    std::unique_ptr<wex::IRecord> record;
    if (params.dataType() == k6200::DataTypeFresp) {
        record = std::make_unique<wex::RecordFresp>(params.getDataLength());
    } else {
        record = std::make_unique<wex::RecordOrda>(params.getDataLength());
    }
    record->params() = params;
    return record;
}

bool sameArrays(const wex::IRecord& a, const wex::IRecord& b)
{
    // The shapes must match first, since the loop reads both records with a's counts.
    if (a.arrayCount() != b.arrayCount() || a.valueCount() != b.valueCount()) {
        return false;
    }
    const size_t bytes = static_cast<size_t>(a.valueCount()) * sizeof(double);
    for (int i = 0; i < a.arrayCount(); ++i) {
        // Compares bits, not numbers: a NaN stored unchanged passes, while 0.0 against -0.0 counts
        // as a difference.
        if (std::memcmp(a.array(i), b.array(i), bytes) != 0) {
            return false;
        }
    }
    return true;
}

void run(fuzz::Input input)
{
    const auto parts = fuzz::splitParts(input, 3);
    testing_support::TempDir root;
    const std::filesystem::path folder = root / "job";
    std::filesystem::create_directory(folder);
    testing_support::writeBytes(folder / "wex", { parts[0].begin(), parts[0].end() });
    testing_support::writeBytes(folder / "script", { parts[1].begin(), parts[1].end() });
    const std::wstring path = platform::widePath(folder);

    // The data file is named after the measurement node of the tree.
    uint32_t node = 2;
    // The tree is loaded once beforehand just for the node id, because the data file must be in
    // place before the project is opened below. If loading throws, node stays 2 and the file is
    // named after that.
    try {
        wex::Project tree;
        tree.setFolder(path);
        tree.loadTree();
        node = tree.measurementNode().id;
    } catch (const wex::Exception&) {
    }
    // An empty third part leaves the folder without a data directory.
    if (!parts[2].empty()) {
        std::filesystem::create_directory(folder / "data");
        testing_support::writeBytes(platform::fsPath(wex::dataFilePath(path, node)), { parts[2].begin(), parts[2].end() });
    }

    wex::Project project;
    std::unique_ptr<wex::IRecord> stored;
    int32_t storedAt = 0;
    try {
        project.open(path);
        project.deflectionCache();
        project.referenceDirection();
        for (const int direction : project.measuredDirections()) {
            std::unique_ptr<wex::IRecord> result = recordFor(project);
            project.readResult(direction, *result);
            // With directions 3, 5 and 7 and reference 3, the result of 5 is kept; 7 is still
            // read, then dropped.
            if (!stored && direction != project.referenceDirection()) {
                stored = std::move(result);
                storedAt = direction;
            }
        }
    } catch (const wex::Exception&) {
        return;
    }
    if (!stored) {
        return;
    }

    // Stored again as the page stores a fresh result: refused, or kept whole.
    try {
        stored->header().nodeId = project.measurementNode().id;
        std::vector<double> reference;
        // For this data type the record's first array is copied as the reference, so storeResult
        // gets a buffer apart from the record's own. Otherwise the vector stays empty and a null
        // pointer is passed.
        if (project.definition().params.dataType() == k6200::DataTypeFresp) {
            reference.assign(stored->array(0), stored->array(0) + stored->valueCount());
        }
        project.storeResult(storedAt, *stored, reference.empty() ? nullptr : reference.data(), k6200::MeasurementSet {});
    } catch (const wex::Exception&) {
        return;
    }
    // A new Project has to load the result from the folder, so nothing held in memory by the first
    // one can stand in for it.
    wex::Project again;
    std::unique_ptr<wex::IRecord> read;
    try {
        again.open(path);
        read = recordFor(again);
        again.readResult(storedAt, *read);
    } catch (const wex::Exception& e) {
        std::fprintf(stderr, "a stored project does not open again (code %d, line %d)\n", e.code(), e.line());
        std::abort();
    }
    if (!sameArrays(*stored, *read)) {
        std::fprintf(stderr, "a stored result does not read back as it was stored\n");
        std::abort();
    }
}

const fuzz::Registration registration("WexProject", run);

} // namespace
