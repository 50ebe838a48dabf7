// The measuring unit's 62-byte answers, each taken in turn as the answer to the status query, to
// the set-up (its calibration factors and input map go into the stream description), and as the
// output-mode values. A set-up answer that is taken must give back its factors' bytes when they are
// written big-endian again, and must count at most the unit's four inputs.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "device/usb/DeviceCommand.h"
#include "device/usb/SetupCommand.h"
#include "fuzz/FuzzTarget.h"

namespace {

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

void takeSetupAnswer(const DeviceCommand& received, k6200::RecordFormat& format)
{
    if (checkSetupAnswer(received.data()) != SetupAnswerCheck::Ok) {
        return;
    }
    DeviceCommand answer = received;
    setupAnswerToHostOrder(answer);
    applySetupAnswer(answer.data(), format);
    const int inputs = setupAnswerInputCount(answer.data());
    if (inputs < 0 || inputs > 4) {
        fail("a set-up answer counts inputs the unit cannot have");
    }
    for (size_t i = 0; i < 6; ++i) {
        float factor = 0.0f;
        std::memcpy(&factor, &answer[13 + 4 * i], sizeof factor);
        uint8_t again[4];
        writeFloatBE(factor, again);
        if (!std::equal(again, again + 4, &received[13 + 4 * i])) {
            fail("a calibration factor does not read back");
        }
    }
}

void run(fuzz::Input input)
{
    k6200::RecordFormat format;
    for (size_t at = 0; at < input.size(); at += UnitCommand::Size) {
        DeviceCommand answer {};
        std::copy_n(input.begin() + static_cast<std::ptrdiff_t>(at), std::min(UnitCommand::Size, input.size() - at),
            answer.begin());
        if (checkAnswer(UnitCommand::Status, answer.data(), answer.size()) == AnswerCheck::Ok) {
            statusSaysStreaming(answer.data());
        }
        takeSetupAnswer(answer, format);
        readOutputValues(answer.data());
    }
}

const fuzz::Registration registration("UnitAnswers", run);

} // namespace
