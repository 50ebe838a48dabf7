#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "core/stream/Stream.h"

namespace k6200 {

// Unbuffered file over a POSIX descriptor: for files read and written at known positions. It keeps
// the position itself and reads and writes there, so seeking and telling cost no system call and a
// read or write is exactly one. Only a regular file opens (see platform::openRegularFile).
class StreamFile : public Stream {
public:
    StreamFile() = default;
    ~StreamFile() override;
    StreamFile(const StreamFile&) = delete;
    StreamFile& operator=(const StreamFile&) = delete;

    // Whether a symbolic link in the file's place is followed or refused (code 11): files that must
    // not lead out of their folder are opened refusing one.
    enum class Links { Follow, Refuse };

    bool openRead(const std::filesystem::path& path, Links links = Links::Follow);
    bool openReadWrite(const std::filesystem::path& path, Links links = Links::Follow);
    bool openReadWriteCreate(const std::filesystem::path& path);
    bool openCreate(const std::filesystem::path& path);
    // Created when missing, positioned at its end. Every write goes to the file's end as it is at
    // that moment, in one call, whatever the position says, so the writes of two writers of one
    // file never overwrite each other; the position moves by the bytes written.
    bool openAppend(const std::filesystem::path& path, Links links = Links::Follow);
    bool close();
    bool isOpen() const { return handle_ >= 0; }
    // The open file's descriptor (-1 when closed), for advisory locks that its writers agree on.
    int descriptor() const { return handle_; }
    // Waits until the written bytes are on the disc, so a file can be renamed over another
    // without a crash leaving it empty; false, with code 24, when that fails.
    bool sync();

    bool write(const void* data, uint32_t count) override;
    bool read(void* data, uint32_t count) override;
    int64_t length() override;
    bool seek(int64_t position) override;
    bool seekRelative(int64_t offset) override;
    bool seekFromEnd(int64_t offset) override;
    bool rewind() override { return seek(0); }
    int64_t tell() override;
    bool setLength(int64_t length) override;
    // Opened for appending, a failed write is cut back to where its bytes began by the offset the
    // kernel gives after them, as another writer may have moved the file's end since this one's
    // last write.
    bool writeWhole(const void* data, uint32_t count) override;

private:
    bool open(const std::filesystem::path& path, int flags, Links links = Links::Follow);
    bool moveTo(int64_t position);
    // The bytes written before a failure, which sets the error code; count on success.
    uint32_t put(const void* data, uint32_t count);

    int handle_ = -1;
    int64_t position_ = 0;
    bool appending_ = false;
};

// Buffered file over the C library's FILE: for files written in many small pieces. Only a regular
// file opens.
class StreamFileBuffered : public Stream {
public:
    StreamFileBuffered() = default;
    ~StreamFileBuffered() override;
    StreamFileBuffered(const StreamFileBuffered&) = delete;
    StreamFileBuffered& operator=(const StreamFileBuffered&) = delete;

    bool openRead(const std::filesystem::path& path);
    bool openWrite(const std::filesystem::path& path);
    bool openAppend(const std::filesystem::path& path);
    bool close();
    bool isOpen() const { return file_ != nullptr; }
    // Pushes buffered bytes to the operating system; false when that fails.
    bool flush();

    bool write(const void* data, uint32_t count) override;
    bool read(void* data, uint32_t count) override;
    int64_t length() override;
    bool seek(int64_t position) override;
    bool seekRelative(int64_t offset) override;
    bool seekFromEnd(int64_t offset) override;
    bool rewind() override { return seek(0); }
    int64_t tell() override;
    bool setLength(int64_t length) override;

private:
    // The descriptor opened with flags, in a FILE of the matching fdopen mode.
    bool open(const std::filesystem::path& path, int flags, const char* mode);
    bool seekTo(int64_t offset, int whence);

    FILE* file_ = nullptr;
};

} // namespace k6200
