// The fuzz targets that reach shared memory leave none of its named objects behind: a long fuzz run
// would otherwise fill the system with a mutex for every name it met.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include "core/stream/LittleEndian.h"
#include "fuzz/FuzzTarget.h"
#include "platform/WideText.h"
#include "server/data/R26Meas.h"
#include "server/engine/EngineStatus.h"
#include "server/protocol/FrameSocket.h"
#include "server/protocol/ServerCommand.h"
#include "testing/OnlineScriptWriter.h"
#include "testing/SharedNames.h"

namespace {

bool present(const std::string& object)
{
    const int fd = shm_open(object.c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    close(fd);
    return true;
}

// The objects of the names still there after the target ran over the input; earlier runs' are
// removed first.
std::vector<std::string> leftAfter(const std::string& target, const std::vector<uint8_t>& input,
    const testing_support::SharedNames& names)
{
    for (const auto& object : names.objects()) {
        shm_unlink(object.c_str());
    }
    fuzz::targets().at(target)(fuzz::Input(input.data(), input.size()));
    std::vector<std::string> left;
    for (const auto& object : names.objects()) {
        if (present(object)) {
            left.push_back(object);
        }
    }
    return left;
}

std::vector<uint8_t> joined(const std::vector<std::vector<uint8_t>>& parts)
{
    std::vector<uint8_t> input;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            input.insert(input.end(), fuzz::partSeparator.begin(), fuzz::partSeparator.end());
        }
        input.insert(input.end(), parts[i].begin(), parts[i].end());
    }
    return input;
}

// An engine with every card the server opens.
std::vector<uint8_t> engineInput()
{
    std::vector<uint8_t> global;
    k6200::appendU32LE(global, r2616::globalBlockBytes);
    k6200::appendU32LE(global, r2616::maxCardCount);
    std::vector<uint8_t> cards(static_cast<size_t>(r2616::maxCardCount * r2616::cardStatusBytes), 0);
    for (size_t at = 0; at < cards.size(); at += r2616::cardStatusBytes) {
        cards[at] = r2616::cardStatusBytes;
    }
    return joined({ global, cards, std::vector<uint8_t>(r2616::multiplexerStatusBytes, 0),
        std::vector<uint8_t>(r2616::onlineBoardStatusBytes, 0) });
}

// A client asking for the engine's status and the time-set confirmation.
std::vector<uint8_t> requestsInput()
{
    std::vector<uint8_t> input;
    for (const int32_t command : { r2616::SRV_CMD_STATUS, r2616::SRV_CMD_TS_CONFIRM }) {
        std::vector<uint8_t> payload;
        k6200::appendU32LE(payload, static_cast<uint32_t>(command));
        uint8_t header[r2616::frameHeaderBytes];
        r2616::encodeFrameHeader(header, payload.data(), static_cast<uint32_t>(payload.size()));
        input.insert(input.end(), header, header + sizeof header);
        input.insert(input.end(), payload.begin(), payload.end());
    }
    return input;
}

TEST(SharedObjects, TheEnginesNamesAreRemovedAfterTheTargetsThatOpenThem)
{
    testing_support::SharedNames engine;
    engine.rememberEngine();
    EXPECT_THAT(leftAfter("EngineStatus", engineInput(), engine), ::testing::IsEmpty());
    EXPECT_THAT(leftAfter("ServerRequests", requestsInput(), engine), ::testing::IsEmpty());
}

// The server opens the cell of each measurement of the script under the measurement's name: names
// that come from the input, new ones in every run.
TEST(SharedObjects, TheCellsOfAScriptsMeasurementsAreRemovedAfterTheServersRead)
{
    k6200::OnlineScript script;
    script.measurements.push_back(
        testing_support::scriptMeasurement(static_cast<uint32_t>(getpid()), k6200::DataTypeWideband, 1));
    testing_support::SharedNames cell;
    cell.rememberCell(platform::toUtf8(r2616::measurementName(script.measurements.front().node)));
    const auto bytes = testing_support::onlineScriptBytes(script);
    EXPECT_THAT(leftAfter("ServerScript", joined({ bytes, {} }), cell), ::testing::IsEmpty());
}

} // namespace
