/*
 * Brings a run's online mode up and takes it down again. The constructor prepares the folders,
 * loads the regulator ids and builds the queue, then starts a thread that keeps trying to make the
 * server on that queue. createCell passes the same queue to the cells it makes. serverLock_ covers
 * the server and the stop flag, cellLock_ the names and the cell list.
 */
#include "online/interface/OnlineInterface.h"

#include <filesystem>
#include <system_error>

#include "core/buffer/DataBuffer.h"
#include "core/files/PathText.h"
#include "core/log/Log.h"
#include "core/paths/PathTable.h"
#include "core/project/TreeNode.h"
#include "online/cell/OnlineCell.h"
#include "online/config/OnlineQueueCfg.h"
#include "online/queue/OnlineQueue.h"
#include "platform/FsPath.h"
#include "platform/WideText.h"

namespace k6200 {

namespace {

constexpr std::wstring_view queueFolderName = L"queue";

void ensureFolder(const std::wstring& folder)
{
    std::error_code ignored;
    std::filesystem::create_directories(platform::fsPath(folder), ignored);
}

// Removes the entries but keeps the folder itself; a folder that cannot be opened gives an empty
// iteration.
void emptyFolder(const std::wstring& folder)
{
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(platform::fsPath(folder), ignored)) {
        std::filesystem::remove_all(entry.path(), ignored);
    }
}

} // namespace

OnlineInterface::OnlineInterface(const std::wstring& projectName, uint16_t port)
{
    const PathTable& paths = PathTable::current();
    folders_ = { paths.regulatorFolder(), paths.regulatorLogFolder() };
    ensureFolder(folders_.parameters);
    ensureFolder(folders_.logs);
    emptyFolder(folders_.logs);

    OnlineQueueCfg& config = OnlineQueueCfg::instance();
    config.loadIds(platform::fsPath(paths.regulatorsConfigPath(projectName)));

    Log::instance().print(0, L"OnlineInterface: creating OnlineQueue");
    queue_ = std::make_unique<OnlineQueue>(config, pathJoin(paths.dataFolder, queueFolderName));

    Log::instance().print(0, L"OnlineInterface: creating OnlineServer");
    OnlineServerOptions options;
    options.port = port;
    options.bindAddress = config.bindAddress;
    options.allowedPeers = config.allowedPeers;
    // Started last, because the thread dereferences queue_ as soon as it runs. The options are
    // captured by value, since the local is gone once the constructor returns.
    serverMaker_ = std::thread([this, options] { makeServer(options); });
}

void OnlineInterface::makeServer(OnlineServerOptions options)
{
    // Held while a server is being built, so serverPort waits for an attempt under way; the wait
    // between attempts gives the lock up.
    std::unique_lock guard(serverLock_);
    while (!stopping_) {
        try {
            server_ = std::make_unique<OnlineServer>(*queue_, options);
            Log::instance().print(0, L"OnlineInterface: OnlineServer created");
            return;
        } catch (const std::exception&) {
            // The server has logged why; the port may come free later.
            stopServerRetries_.wait_for(guard, serverRetry, [this] { return stopping_; });
        }
    }
}

uint16_t OnlineInterface::serverPort() const
{
    std::lock_guard guard(serverLock_);
    return server_ ? server_->port() : 0;
}

OnlineInterface::~OnlineInterface()
{
    {
        // Set under the lock that the retry wait uses. Otherwise the flag could change between the
        // wait's check and its sleep, and the join would sit out the rest of serverRetry.
        std::lock_guard guard(serverLock_);
        stopping_ = true;
    }
    stopServerRetries_.notify_all();
    serverMaker_.join();
    // The server was built on *queue_, so it goes before the queue, and after the join, when the
    // thread can no longer set server_.
    server_.reset();
    queue_.reset();
    cells_.clear();
}

OnlineResultCell* OnlineInterface::createCell(DataBuffer* buffer)
{
    if (buffer == nullptr) {
        Log::instance().print(0, L"OnlineInterface: error data");
        return nullptr;
    }
    const uint32_t id = buffer->getNode() != nullptr ? buffer->getNode()->id : 0;
    Log::instance().print(0, L"OnlineInterface: creating cell %d", id);
    std::lock_guard guard(cellLock_);
    std::string name = describeForCell(*buffer);
    if (names_.count(name) != 0) {
        // Two cells of one name would mix their measurements' results in one place.
        std::string suffix = "#";
        suffix += std::to_string(id);
        // Cuts the name so that it still fits nameCapacity with the suffix: #12 takes three places
        // from its end.
        std::string distinct = name.substr(0, OnlineData::nameCapacity - suffix.size()) + suffix;
        Log::instance().print(0, L"OnlineInterface: cell %d name %s already used, published as %s", id,
            platform::fromUtf8(name), platform::fromUtf8(distinct));
        name = distinct;
    }
    try {
        auto cell = std::make_unique<OnlineCell>(buffer, name, queue_.get(), OnlineQueueCfg::instance(), folders_);
        // Recorded only once the cell exists, so a failed construction leaves the name free.
        names_.insert(name);
        cells_.push_back(std::move(cell));
        Log::instance().print(0, L"OnlineInterface: cell %d created", id);
        return cells_.back().get();
    } catch (const std::exception& e) {
        Log::instance().print(0, L"OnlineInterface: cell %d error: %s", id, platform::fromUtf8(e.what()));
        return nullptr;
    }
}

} // namespace k6200
