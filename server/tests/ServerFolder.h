#pragma once

// A temporary program folder of the server for one test: "Bin" with the tests' engine under the
// engine's name, "Data" with a script of measurements, the serial-number file, the settings file
// with a free port, and the shared-memory names of the engine removed again at the end.

#include <filesystem>
#include <string>
#include <vector>

#include "core/project/TreeNode.h"
#include "online/script/OnlineScript.h"
#include "testing/SharedNames.h"
#include "testing/TempDir.h"

namespace server_test {

// A measurement node of the type on the channel, with its key (third link word).
k6200::TreeNode measurementNode(uint32_t id, uint32_t type, uint32_t key);
// A script of a project with these measurement nodes.
k6200::OnlineScript scriptOf(const std::wstring& projectName, const std::vector<k6200::TreeNode>& nodes);
std::string cellName(const k6200::TreeNode& node);

// A port nothing listens on at the moment.
uint16_t freePort();

class ServerFolder {
public:
    ServerFolder();
    ~ServerFolder();

    const std::filesystem::path& path() const { return dir_.path(); }
    std::filesystem::path operator/(const std::string& name) const { return dir_ / name; }
    uint16_t port() const { return port_; }

    // The engine's settings (see FakeEngineBlocks.h).
    void setEngine(const std::string& settings);
    // Also removes the names of the cells of its measurements at the end, which a server that reads
    // the script opens.
    void writeScript(const k6200::OnlineScript& script);
    // The server log as it stands; a server log of the test's own process is flushed first.
    std::string logText() const;
    // Removes the names of an online cell at the end.
    void rememberCell(const std::string& name);

private:
    testing_support::TempDir dir_;
    testing_support::SharedNames names_;
    uint16_t port_;
};

} // namespace server_test
