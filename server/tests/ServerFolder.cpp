/*
 * Builds the program folder that the server tests run against, and the measurement nodes and
 * scripts that go into it. The constructor picks a port, lays out the folders, copies the engine
 * in and writes the settings; a test then adds a script with writeScript before it starts a server
 * on the folder. Names of shared cells come from cellName here as in the tests, so what is
 * remembered for removal matches what the tests ask for.
 */
#include "server/tests/ServerFolder.h"

#include <fstream>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/WideText.h"
#include "server/data/R26Meas.h"
#include "server/log/ServerLog.h"
#include "testing/OnlineScriptWriter.h"

namespace server_test {

k6200::TreeNode measurementNode(uint32_t id, uint32_t type, uint32_t key)
{
    k6200::TreeNode node;
    node.initDefaultMeasurement();
    node.id = id;
    node.externalKey2 = key;
    node.content.measurement()->params = k6200::MeasParams(type);
    node.setDefaultName(0);
    return node;
}

k6200::OnlineScript scriptOf(const std::wstring& projectName, const std::vector<k6200::TreeNode>& nodes)
{
    k6200::OnlineScript script;
    script.projectName = projectName;
    for (const auto& node : nodes) {
        OnlineScriptMeasurement record;
        record.node = node;
        script.measurements.push_back(record);
    }
    return script;
}

std::string cellName(const k6200::TreeNode& node) { return platform::toUtf8(r2616::measurementName(node)); }

uint16_t freePort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The zeroed address asks for port 0, which lets the system pick a free one; getsockname then
    // reads back which it was. The socket is closed before the return so that the server can bind
    // the same port.
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    close(fd);
    return ntohs(address.sin_port);
}

ServerFolder::ServerFolder()
    : port_(freePort())
{
    std::filesystem::create_directories(dir_ / "Bin");
    std::filesystem::create_directories(dir_ / "Data");
    std::filesystem::create_directories(dir_ / "Regulator" / "sub");
    std::filesystem::copy_file(ORV_FAKE_ENGINE, dir_ / "Bin" / "R2616_MeasEngine");
    // The tests look for this file to tell whether the server has cleared the regulator folder or
    // kept it. It lies in a sub-folder, so the clearing has to go deeper than one level.
    std::ofstream(dir_ / "Regulator" / "sub" / "history.txt") << "old\n";
    std::ofstream(dir_ / "R2616_SN.TXT") << "SN-2616-0042";
    std::ofstream(dir_ / "R2616_Server.ini") << "[Server]\r\nPort=" << port_ << "\r\nBindAddress=127.0.0.1\r\n";
    setEngine("cards=2\n");
    names_.rememberEngine();
}

ServerFolder::~ServerFolder() = default;

void ServerFolder::setEngine(const std::string& settings)
{
    // Written under another name and renamed into place, so an engine that reads its settings
    // meanwhile finds the old text or the new one, not half of it. The temporary stream closes at
    // the end of its statement, before the rename.
    std::ofstream(dir_ / "Bin" / "fake_engine.ini.new") << settings;
    std::filesystem::rename(dir_ / "Bin" / "fake_engine.ini.new", dir_ / "Bin" / "fake_engine.ini");
}

void ServerFolder::writeScript(const k6200::OnlineScript& script)
{
    testing_support::writeOnlineScript(dir_ / "Data" / "script.r26", script);
    for (const auto& measurement : script.measurements) {
        rememberCell(cellName(measurement.node));
    }
}

std::string ServerFolder::logText() const
{
    r2616::flushServerLog();
    std::ifstream in(dir_ / "R2616_Server.log", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void ServerFolder::rememberCell(const std::string& name) { names_.rememberCell(name); }

} // namespace server_test
