#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "core/stream/Stream.h"

namespace k6200 {

// Unbuffered file over a POSIX descriptor: for files read and written at known positions. It keeps
// the position itself and reads and writes there, so seeking and telling cost no system call and a
// read or write is exactly one.
class StreamFile : public Stream {
public:
    StreamFile() = default;
    ~StreamFile() override;
    StreamFile(const StreamFile&) = delete;
    StreamFile& operator=(const StreamFile&) = delete;

    // Whether a symbolic link in the file's place is followed or refused (code 11): files that must
    // not lead out of their folder are opened refusing one.
    enum class Links { Follow, Refuse };

    bool openRead(const std::filesystem::path& path);
    bool openReadWrite(const std::filesystem::path& path, Links links = Links::Follow);
    bool openReadWriteCreate(const std::filesystem::path& path);
    bool openCreate(const std::filesystem::path& path);
    bool openAppend(const std::filesystem::path& path, Links links = Links::Follow);
    bool close();
    bool isOpen() const { return handle_ >= 0; }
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

private:
    bool open(const std::filesystem::path& path, int flags, Links links = Links::Follow);
    bool moveTo(int64_t position);

    int handle_ = -1;
    int64_t position_ = 0;
};

// Buffered file over the C library's FILE: for files written in many small pieces.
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
    bool open(const std::filesystem::path& path, const char* mode);
    bool seekTo(int64_t offset, int whence);

    FILE* file_ = nullptr;
};

} // namespace k6200
