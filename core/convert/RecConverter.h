#pragma once

// Turns a record of the older single-file layout (a file named like the record in the recorder's
// folder) into a record folder in place. The converted folder is made under a side name of the job
// (FreshEntry); only when it is whole and on the disc does it take the record's name, the old file
// staying beside it under the first free "<name>_backNN", as one result: a kill at any step leaves
// the record under its name, old or converted, once the folder is listed or converted again.

#include <cstdint>
#include <string>
#include <vector>

#include "core/records/RecorderHeader.h"
#include "core/thread/LongProcess.h"
#include "frame/FrameDecoder.h"

namespace k6200 {

class StreamFile;

class RecConverter : public LongProcess {
public:
    RecConverter(std::wstring root, std::wstring name, ILongProcessListener* listener);

    // 0 (also after a cancel, which leaves nothing new); 14 when the work folder cannot be made;
    // 22 when the old file is no convertible record or every backup name is taken; the failing
    // stream's code when the converted record cannot be written; 24 when it cannot take the
    // record's name, or that name is not known to be on the disc. A failure leaves the old file as
    // it was (but for the last case) and nothing new.
    int run() override;

private:
    int convertInto(const std::wstring& workName);
    int readOldHeader(StreamFile& old, RecorderHeader& header);
    // Positions the old file at the first valid block head at or after its position; false when
    // there is none.
    bool seekFirstBlock(StreamFile& old, uint32_t blockSize);
    int copyBlocks(StreamFile& old, StreamFile& data, StreamFile& preview, const RecordFormat& format);
    // Tacho speed, DC values, then minimum and maximum of each AC channel of the decoded block.
    void fillPreview(const RecordFormat& format);
    bool cancelled() const;
    void addProgress(uint64_t bytes);

    std::wstring root_;
    std::wstring name_;
    FrameDecoder decoder_;
    std::vector<float> preview_;
};

} // namespace k6200
