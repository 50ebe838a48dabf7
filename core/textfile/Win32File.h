#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

// A system file whose every failure goes to the log at level 0 with the path and the system's
// error number; the data processors keep their value files through it.
class Win32File {
public:
    enum Access : uint32_t { Read = 1, Write = 2, ReadWrite = 3 };
    enum class Creation { CreateNew, CreateAlways, OpenExisting, OpenAlways, TruncateExisting };
    enum class Origin { Begin, Current, End };

    Win32File() = default;
    ~Win32File();
    Win32File(const Win32File&) = delete;
    Win32File& operator=(const Win32File&) = delete;

    // Closes an open file first. Linux has no share modes, so none is taken.
    bool open(const std::filesystem::path& path, uint32_t access, Creation creation);
    // True only when every byte was written; a short write is not logged.
    bool write(const void* bytes, uint32_t count);
    bool seek(int64_t distance, Origin origin);
    // Pushes the written bytes to the disc.
    bool flush();
    bool isOpen() const { return handle_ >= 0; }

private:
    void close();
    void logFailure(const wchar_t* format, int error) const;

    int handle_ = -1;
    std::filesystem::path path_;
};
