#pragma once

// A bounded container of whole queue records, in memory or in a file. The result queue keeps a
// fixed pool of them and fills one at a time.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace k6200 {

class StreamFile;

class OnlineQueuePacket {
public:
    virtual ~OnlineQueuePacket() = default;

    virtual bool isInMemory() const = 0;
    // An empty packet for at most capacity bytes; false, with the error text set, on failure.
    virtual bool open(uint32_t capacity) = 0;
    // Appends the bytes: their count, 0 when there is no room, -1 on failure (error text set).
    virtual int64_t write(const std::vector<uint8_t>& bytes) = 0;
    // The whole content; false, with out empty and the error text set, on failure.
    virtual bool read(std::vector<uint8_t>& out) = 0;
    virtual void clear() = 0;
    virtual uint32_t size() const = 0;

    const std::wstring& name() const { return name_; }
    const std::wstring& errorText() const { return errorText_; }

protected:
    explicit OnlineQueuePacket(std::wstring name)
        : name_(std::move(name))
    {
    }

    std::wstring name_;
    std::wstring errorText_;
    uint32_t capacity_ = 0;
};

// Grows with its records up to the capacity instead of taking the whole capacity at once.
class OnlineQueuePacketMem : public OnlineQueuePacket {
public:
    explicit OnlineQueuePacketMem(uint32_t index);

    bool isInMemory() const override { return true; }
    bool open(uint32_t capacity) override;
    int64_t write(const std::vector<uint8_t>& bytes) override;
    bool read(std::vector<uint8_t>& out) override;
    void clear() override;
    uint32_t size() const override { return static_cast<uint32_t>(bytes_.size()); }

private:
    std::vector<uint8_t> bytes_;
};

// Takes at least one record, however large; opens only when the volume has room for the capacity.
class OnlineQueuePacketFile : public OnlineQueuePacket {
public:
    OnlineQueuePacketFile(const std::wstring& folder, uint32_t index);
    ~OnlineQueuePacketFile() override;

    bool isInMemory() const override { return false; }
    bool open(uint32_t capacity) override;
    int64_t write(const std::vector<uint8_t>& bytes) override;
    bool read(std::vector<uint8_t>& out) override;
    // Closes and deletes the file.
    void clear() override;
    uint32_t size() const override { return written_; }

private:
    std::unique_ptr<StreamFile> file_;
    uint32_t written_ = 0;
};

} // namespace k6200
