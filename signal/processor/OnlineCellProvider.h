#pragma once

namespace k6200 {
class DataBuffer;
}

// What a data processor needs of the online link: a cell per result buffer that it refreshes after
// every final result. The online interface implements both; a run without the online link passes
// no provider and the processors publish nothing.
class OnlineResultCell {
public:
    virtual ~OnlineResultCell() = default;
    // Copies the buffer's header, values and data into the cell. Called with the buffer's value
    // vector filled and the buffer's lock left.
    virtual void save() = 0;
};

class OnlineCellProvider {
public:
    virtual ~OnlineCellProvider() = default;
    // The cell of the buffer, owned by the provider; null when the buffer is missing or the cell
    // cannot be made.
    virtual OnlineResultCell* createCell(k6200::DataBuffer* buffer) = 0;
};
