#pragma once

#include <string>

namespace k6200 {
class InstrumentState;
}

// What the signals come from, as the screens name it: the replayed record, the demo file, or the
// kind of the first unit.
std::wstring unitNameText(const k6200::InstrumentState& instrument);
