#pragma once

#include <cstdio>

// Owns a run-time library file and closes it when cleared or destroyed.
class TextFile {
public:
    TextFile() = default;
    explicit TextFile(FILE* file)
        : file_(file)
    {
    }
    ~TextFile() { clear(); }
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    FILE* get() const { return file_; }
    void reset(FILE* file)
    {
        clear();
        file_ = file;
    }
    void clear()
    {
        if (file_ != nullptr) {
            std::fclose(file_);
            file_ = nullptr;
        }
    }

private:
    FILE* file_ = nullptr;
};
