#pragma once

// Brings an analyser project folder whose "script" has version 3 or 4 up to the current layout:
// the script to version 5 with every node in its current form, the result files of the
// measurements to the current result layout, and everything else of the folder carried across
// unchanged. The converted folder is made beside the project under a work name carrying the
// in-progress marker; only when it is complete does the project move to a backup name and the
// converted folder take its name.

#include <array>
#include <cstdint>
#include <string>

#include "core/convert/OldRecords.h"
#include "core/thread/LongProcess.h"

namespace k6200 {

class MeasParams;
class Stream;
class TreeNode;

class ScriptConverter : public LongProcess {
public:
    // folder: the module folder that holds the project; name: the project's folder name.
    ScriptConverter(std::wstring folder, std::wstring name, ILongProcessListener* listener);

    // 0 done, also when some nodes could not be converted (they are written as far as they
    // converted) and after a cancel (which leaves the project as it was); 14 when the work folder
    // cannot be made; 22 when the converted project cannot be written completely or cannot take
    // the project's name, the project staying as it was; 12 for a name that would lead out of the
    // folder.
    int run() override;

private:
    void convertFolder(const std::wstring& source, const std::wstring& target);
    bool convertScript(const std::wstring& source, const std::wstring& target);
    bool convertNode(const std::array<uint8_t, oldNodeRecordBytes>& record, Stream& script, const std::wstring& oldData,
        const std::wstring& newData);
    void convertDataFile(TreeNode& node, const std::wstring& oldData, const std::wstring& newData);
    bool convertSpeedResults(Stream& old, Stream& converted, const MeasParams& params);
    bool convertResults(Stream& old, Stream& converted, TreeNode& node);
    // Every entry but the script, the results and the marker, as it is; sub-folders that hold an
    // older script (data sets) are converted themselves.
    void carryOtherEntries(const std::wstring& source, const std::wstring& target);
    bool cancelled() const;
    void addProgress(uint64_t bytes);

    std::wstring folder_;
    std::wstring name_;
    uint32_t progressStep_ = oldNodeRecordBytes; // bytes counted per old node record
    bool writeFailed_ = false;
};

} // namespace k6200
