#pragma once

// A static graph bound to a buffer of its kind on a hidden page, with results stored to a
// temporary folder for the trend view; the trend state is put back afterwards.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "core/buffer/tests/BufferFixture.h"
#include "graph/model/TrendWindow.h"
#include "graph/model/testing/RecordingCanvas.h"
#include "graph/tests/GraphTestApplication.h"

// The drawing of a graph kind, recorded.
template <typename Graph> class Recorded : public Graph {
public:
    std::vector<DrawCall> drawnCalls()
    {
        RecordingCanvas canvas(this->textMeasure());
        std::lock_guard lock(*this->dataBuffer());
        this->draw(canvas);
        return canvas.calls;
    }
    std::vector<std::string> drawn()
    {
        std::vector<std::string> ops;
        for (const DrawCall& call : drawnCalls())
            ops.push_back(call.op);
        return ops;
    }
};

template <typename Buffer> struct StaticGraphFixture : ::testing::Test {
    buffer_testing::FolderFixture folder;
    QWidget* page;
    k6200::TreeNode node;
    Buffer buffer;

    explicit StaticGraphFixture(k6200::DataType type)
    {
        graphTestApplication();
        page = new QWidget;
        page->setAttribute(Qt::WA_DontShowOnScreen);
        page->resize(600, 300);
        page->show();
        buffer_testing::makeMeasurementNode(node, type, 42);
        buffer.bind(&node);
    }
    ~StaticGraphFixture() override
    {
        delete page;
        trendState() = TrendState {};
    }

    // Stores a result made by `set` (which fills the buffer's values) at the second.
    void store(int64_t seconds, const std::function<void(Buffer&, ResultHeader&)>& set, bool save)
    {
        std::lock_guard lock(buffer);
        ResultHeader header = buffer_testing::processorHeader(buffer, seconds);
        set(buffer, header);
        buffer.storeResult(header, save);
    }

    // Results stored at the seconds, the trend view over them with its position at `at`.
    void storeHistory(
        const std::vector<int64_t>& seconds, const std::function<void(Buffer&, ResultHeader&, int)>& set, int64_t at)
    {
        ASSERT_TRUE(buffer.openAppend(folder.folder));
        for (size_t i = 0; i < seconds.size(); ++i)
            store(
                seconds[i], [&](Buffer& b, ResultHeader& h) { set(b, h, static_cast<int>(i)); }, true);
        buffer.closeFile();
        ASSERT_TRUE(buffer.openDataFile(folder.folder));
        TrendState& state = trendState();
        state.mode = 1;
        state.start = state.axisStart = fileTimeTicks(buffer_testing::stamp(seconds.front()));
        state.end = state.axisEnd = fileTimeTicks(buffer_testing::stamp(seconds.back()));
        state.position = fileTimeTicks(buffer_testing::stamp(at));
        std::lock_guard lock(buffer);
        buffer.selectResultAtTime(buffer_testing::stamp(at));
    }

    template <typename Graph> void show(Graph& graph)
    {
        graph.Attach(page, &buffer);
        graph.showAt(QRect(0, 0, 600, 300), 0);
        graph.refresh();
    }

    static bool endsWith(const std::vector<std::string>& ops, std::string_view text)
    {
        return std::any_of(ops.begin(), ops.end(), [&](const std::string& op) { return op.ends_with(text); });
    }
};
