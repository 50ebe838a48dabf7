// The input multiplexer's answer lines on its serial port (a pseudo-terminal here), read as the
// online engine reads them: one line per selection, each up to its ';' or at most 15 bytes. The
// input is followed by enough ';' that no read waits for its time-out. A selection counts as
// confirmed exactly when its answer was "ACK;".

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include "device/serial/Multiplexer.h"
#include "fuzz/FuzzTarget.h"

namespace {

// Well within what the terminal holds, so the writes never wait for the reader.
constexpr size_t inputCap = 1024;

struct Line {
    Line()
    {
        char name[256] = {};
        if (::openpty(&device, &terminal, name, nullptr, nullptr) != 0) {
            return;
        }
        ::fcntl(device, F_SETFL, ::fcntl(device, F_GETFL) | O_NONBLOCK);
        multiplexer.setup({ 3, 9600, name });
    }
    int device = -1;
    int terminal = -1;
    Multiplexer multiplexer;
};

void run(fuzz::Input input)
{
    static Line line;
    if (line.device < 0) {
        return;
    }
    ::tcflush(line.device, TCIOFLUSH);
    ::tcflush(line.terminal, TCIOFLUSH);
    std::string answers(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(std::min(input.size(), inputCap)));
    answers.append(ComPortLink::AnswerCapacity, ';');
    (void)::write(line.device, answers.data(), answers.size());

    size_t taken = 0;
    for (int position = 0; taken < answers.size() - ComPortLink::AnswerCapacity; ++position) {
        const bool confirmed = line.multiplexer.select(position);
        if (line.multiplexer.link().state() == ComPortLink::ConnectionError) {
            break;
        }
        const std::string answer = line.multiplexer.link().answer();
        if (confirmed != (answer == "ACK;") || (line.multiplexer.confirmedPosition() == position) != confirmed) {
            std::fprintf(stderr, "a selection was confirmed by another answer than ACK\n");
            std::abort();
        }
        taken += answer.size();
    }
}

const fuzz::Registration registration("MultiplexerAnswers", run);

} // namespace
