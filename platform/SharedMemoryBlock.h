#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/NamedMutex.h"

namespace platform {

// A block of bytes that other processes of the machine can open by name. The shared memory holds a
// 12-byte little-endian header {int32 initialised (1 while valid, 0 once withdrawn), int32
// capacity, int32 used length} and then the payload; a named mutex guards header and payload.
// The names come from the block's id: "SharedMirelData-<id>" for the memory and
// "SharedMirelMutex-<id>" for its mutex, both made valid by sharedObjectName.
//
// The publisher creates the block and holds it while it lives; its process may crash and leave the
// block behind, so a later create replaces a leftover block that no live publisher holds. A
// withdrawn block is removed from the namespace at once. Nothing here trusts the header: the
// object's real size is checked before mapping and the used length on every read.
//
// One object is used by one thread at a time; processes and threads share a block through separate
// objects and its mutex. No operation throws: each reports failure by its result.
class SharedMemoryBlock {
public:
    enum Access : int32_t { Read = 0, Write = 1, ReadWrite = 2, Closed = 3 };
    static constexpr int32_t headerBytes = 12;

    // Creates or opens the block's mutex; no mapping yet.
    explicit SharedMemoryBlock(std::string_view id);
    // Closes the view; releases the mutex if this thread still holds it.
    ~SharedMemoryBlock();
    SharedMemoryBlock(const SharedMemoryBlock&) = delete;
    SharedMemoryBlock& operator=(const SharedMemoryBlock&) = delete;

    // The publisher's side: opens an existing initialised block of this capacity with its contents,
    // or makes a new one {1, capacity, 0} with a zero payload, opened for reading and writing. A
    // live block of another capacity fails; a leftover one is replaced.
    bool create(int32_t capacity);
    // A reader's (or a second writer's) side: true when the block exists and is initialised.
    bool open(Access mode);
    bool close();

    // 1 while the block is valid. A view of a withdrawn block is closed; 0 without a block.
    int32_t isInitialised();
    // The payload's size; 0 without a block.
    int32_t capacity();
    // The payload while mapped and initialised, else null. Read it under lock().
    uint8_t* data();
    // Sets the used length and copies the bytes to the payload's start, under the mutex; false
    // (changing nothing) when not open for writing, not initialised or longer than the capacity.
    bool write(const void* bytes, int32_t length);
    // Withdraws the block: readers then see it as empty and close their views.
    bool invalidate();

    // The used length, opening the block for the moment when it is closed; 0 without a block.
    int32_t usedSize();
    // Copies min(used length, length) payload bytes and sets length to that count; false when not
    // open or not initialised (length 0), or when the header's used length is damaged.
    bool read(void* buffer, int32_t& length);
    // Opens the block when needed (read-write, else read-only) and reads up to n bytes; bytes the
    // block does not hold keep their content. A failed read closes the block.
    bool readFixed(void* buffer, int32_t n);
    // Opens the block for writing when needed and writes the 4 bytes of value.
    bool writeInt(int32_t value);
    // Closes, then withdraws the block.
    void reset();

    bool lock();
    bool unlock();

    Access accessMode() const { return access_; }
    const std::string& mappingName() const { return mappingName_; }

private:
    // Maps the named object with the mode's access after checking its real size against its header.
    bool mapExisting(Access mode);
    bool makeNew(int32_t capacity);
    bool isOpenForWriting() const { return access_ == Write || access_ == ReadWrite; }
    bool exists() const;
    int32_t headerField(int32_t offset) const;
    void setHeaderField(int32_t offset, int32_t value);
    // The header's used length when it lies within the capacity, else -1.
    int32_t checkedUsedLength() const;

    std::string mappingName_;
    std::unique_ptr<NamedMutex> mutex_;
    int fd_ = -1;
    uint8_t* view_ = nullptr;
    int32_t capacity_ = 0;
    Access access_ = Closed;
};

} // namespace platform
