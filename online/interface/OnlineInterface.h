#pragma once

// The owner of one measurement run's online mode: the regulator settings, the result queue, the
// online server and one online cell per result buffer that the run feeds. The measuring engine
// makes one while it prepares a run whose configuration asks for the queue, and the data
// processors ask it for their buffers' cells. The server is made in the background, so a busy
// port delays only the collector, never the run.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "online/regulator/OnlineRegulator.h"
#include "online/server/OnlineServer.h"
#include "signal/processor/OnlineCellProvider.h"

namespace k6200 {

class OnlineCell;
class OnlineQueue;

class OnlineInterface : public OnlineCellProvider {
public:
    static constexpr auto serverRetry = std::chrono::milliseconds(5000);

    // projectName: the project open in the calling module, empty when none; it names the
    // regulator file. The folders come from the path table.
    explicit OnlineInterface(const std::wstring& projectName, uint16_t port = OnlineServerOptions::defaultPort);
    ~OnlineInterface() override;
    OnlineInterface(const OnlineInterface&) = delete;
    OnlineInterface& operator=(const OnlineInterface&) = delete;

    // The buffer's cell; null, with the reason logged, when the buffer is missing or the cell
    // cannot be made. A description name that another cell carries already is made distinct.
    OnlineResultCell* createCell(DataBuffer* buffer) override;

    OnlineQueue& queue() { return *queue_; }
    const std::vector<std::unique_ptr<OnlineCell>>& cells() const { return cells_; }
    // Zero until the server listens.
    uint16_t serverPort() const;

private:
    void makeServer(OnlineServerOptions options);

    RegulatorFolders folders_;
    std::unique_ptr<OnlineQueue> queue_;

    mutable std::mutex serverLock_;
    std::condition_variable stopServerRetries_;
    bool stopping_ = false;
    std::unique_ptr<OnlineServer> server_;
    std::thread serverMaker_;

    std::mutex cellLock_;
    std::set<std::string> names_;
    std::vector<std::unique_ptr<OnlineCell>> cells_;
};

} // namespace k6200
