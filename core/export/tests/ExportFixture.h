#pragma once

// A measurement node with its result buffer, a folder for the exported files, and a stand-in for
// the progress dialog that notes the job's questions and acknowledges them at once.

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/buffer/DataBuffer.h"
#include "core/project/TreeNode.h"
#include "core/thread/Processor.h"
#include "platform/FsPath.h"
#include "platform/MessageTarget.h"
#include "testing/TempDir.h"
#include "testing/WaitUntil.h"

namespace export_testing {

inline FILETIME timeOf(uint16_t year, uint16_t month, uint16_t day, uint16_t hour, uint16_t minute, uint16_t second,
    uint16_t millisecond = 0)
{
    SYSTEMTIME fields {};
    fields.wYear = year;
    fields.wMonth = month;
    fields.wDay = day;
    fields.wHour = hour;
    fields.wMinute = minute;
    fields.wSecond = second;
    fields.wMilliseconds = millisecond;
    FILETIME time;
    EXPECT_TRUE(systemTimeToFileTime(fields, time));
    return time;
}

struct MeasurementFixture {
    testing_support::TempDir temp;
    std::wstring folder = platform::widePath(temp.path());
    k6200::TreeNode node;
    std::unique_ptr<k6200::DataBuffer> buffer;

    explicit MeasurementFixture(const k6200::MeasParams& params)
    {
        node.initDefaultMeasurement();
        node.id = 7;
        node.content.measurement()->params = params;
        buffer = k6200::CreateDataBuffer(&node);
    }

    // A result of the definition's data length (or n), as a data processor stores it; fill sets
    // the arrays before the store.
    template <typename Fill> bool store(FILETIME time, Fill fill, int32_t n = -1)
    {
        std::lock_guard guard(*buffer);
        ResultHeader header;
        header.nodeId = node.id;
        header.timeStamp = time;
        header.acquisitionTime = time;
        header.dataLength
            = n >= 0 ? static_cast<uint32_t>(n) : static_cast<uint32_t>(buffer->nodeParams().getDataLength());
        header.linearFlag = 1;
        buffer->resize(header.dataLength);
        buffer->currentHeader->dataLength = header.dataLength;
        fill(*buffer);
        const bool stored = buffer->storeResult(header, true);
        buffer->updateDerived();
        return stored;
    }

    std::wstring path(const std::string& name) const { return folder + L"/" + platform::widePath(name); }
};

// Plays the progress dialog: notes each question and answers it with 0.
class QuestionLog : public platform::MessageTarget {
public:
    explicit QuestionLog(Processor& job)
        : job_(job)
    {
        job_.setNotifyTarget(this, Processor::WM_PROCESSOR_QUESTION);
    }

    void postMessage(uint32_t, uintptr_t, intptr_t) override
    {
        {
            std::lock_guard guard(lock_);
            questions_.push_back({ job_.question(), job_.buttons() });
        }
        job_.answer(0);
    }

    struct Question {
        ProcessorQuestion question;
        int buttons;
    };
    std::vector<Question> questions() const
    {
        std::lock_guard guard(lock_);
        return questions_;
    }

private:
    Processor& job_;
    mutable std::mutex lock_;
    std::vector<Question> questions_;
};

// Starts the job and waits, with a generous bound, until it has ended.
inline void runJob(Processor& job)
{
    job.start();
    ASSERT_TRUE(testing_support::waitUntil([&] { return !job.isRunning(); }));
}

// The file's lines split at "\r\n"; the text after the last one, if any, as the last line.
inline std::vector<std::string> crlfLines(const std::filesystem::path& file)
{
    const auto bytes = testing_support::readBytes(file);
    const std::string text(bytes.begin(), bytes.end());
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

} // namespace export_testing
