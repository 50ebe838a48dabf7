// The relay board's answer to the input poll, as the serial line delivers it. An answer that is
// taken must give the same two numbers when the board writes them again in either case.

#include <cstdio>
#include <cstdlib>
#include <string>

#include <fmt/format.h>

#include "fuzz/FuzzTarget.h"
#include "online/board/OnlineBoard.h"

namespace {

void run(fuzz::Input input)
{
    const std::string answer(input.begin(), input.end());
    uint32_t inputs = 0;
    uint32_t resetWord = 0;
    if (!k6200::OnlineBoard::parseInputAnswer(answer, inputs, resetWord)) {
        return;
    }
    for (const std::string& again :
        { fmt::format("BIN:{:x},{:x};", inputs, resetWord), fmt::format("BIN:{:X},{:X};", inputs, resetWord) }) {
        uint32_t inputsAgain = 0;
        uint32_t resetAgain = 0;
        if (!k6200::OnlineBoard::parseInputAnswer(again, inputsAgain, resetAgain) || inputsAgain != inputs
            || resetAgain != resetWord) {
            std::fprintf(stderr, "an input answer does not read back\n");
            std::abort();
        }
    }
}

const fuzz::Registration registration("OnlineBoardAnswer", run);

} // namespace
