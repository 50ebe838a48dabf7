#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "core/thread/Processor.h"

namespace k6200 {
class DataBuffer;
} // namespace k6200

// Exports the current result, or the history trend, of result buffers as semicolon-separated text files for
// spreadsheets: one file per job, in the order the jobs were added.
class CsvConvertor : public Processor {
public:
    CsvConvertor();
    ~CsvConvertor() override;

    bool addJob(k6200::DataBuffer* buffer, std::wstring path);
    // The storage error of the last run's failing file, 0 when every file was written.
    int32_t failure() const { return failure_; }

protected:
    void run() override;

private:
    struct Job {
        k6200::DataBuffer* buffer;
        std::wstring path;
    };

    // Whether the buffer gives a file: a result with arrays, or history rows.
    bool hasFile() const;
    // The file's lines, with their line ends.
    std::vector<std::string> fileLines() const;
    std::string informationLine() const;
    void addTrendLines(std::vector<std::string>& lines) const;
    void addArrayLines(std::vector<std::string>& lines) const;
    void addOctaveLines(std::vector<std::string>& lines) const;
    void addOrderLines(std::vector<std::string>& lines) const;

    std::string computerName;
    // The buffer of the job being written.
    k6200::DataBuffer* buffer = nullptr;
    std::vector<Job> jobs;
    std::atomic<int32_t> failure_ { 0 };
};
