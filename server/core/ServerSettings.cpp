/*
 * Reads the ini file over the built-in defaults and answers who may connect, who may change things
 * and how many connections other computers may hold. Loading begins with a default object and
 * replaces a field only when its key gives a usable value; the two peer lists are simply empty
 * without their keys, which leaves local clients alone admitted. Peers are compared as exact text,
 * so an entry must be spelled as the socket reports the address.
 */
#include "server/core/ServerSettings.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <sstream>

#include "platform/Profile.h"
#include "platform/WideText.h"

namespace r2616 {

namespace {

std::string setting(const std::filesystem::path& file, const wchar_t* key)
{
    return platform::toUtf8(platform::readProfileString(file, L"Server", key, L""));
}

// Words split at blanks and commas.
std::vector<std::string> words(const std::string& text)
{
    // Commas become blanks and the stream skips runs of blanks, so "a,, b" gives two words and no
    // empty one.
    std::string spaced = text;
    std::replace(spaced.begin(), spaced.end(), ',', ' ');
    std::istringstream in(spaced);
    std::vector<std::string> result;
    for (std::string word; in >> word;) {
        result.push_back(word);
    }
    return result;
}

// The number that the key's value starts with, up to the largest taken, or nothing.
std::optional<unsigned> numberSetting(const std::filesystem::path& file, const wchar_t* key, unsigned largest)
{
    const std::string text = setting(file, key);
    unsigned value = 0;
    // Digits are read up to the first other character: "30s" gives 30, while "-5" or a number too
    // big for unsigned gives nothing. For Port, 70000 parses but exceeds 65535 and is dropped as
    // well.
    if (text.empty() || std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc()
        || value > largest) {
        return std::nullopt;
    }
    return value;
}

bool listed(const std::vector<std::string>& list, const std::string& address)
{
    return std::find(list.begin(), list.end(), address) != list.end();
}

} // namespace

ServerSettings ServerSettings::load(const std::filesystem::path& file)
{
    ServerSettings settings;
    if (const auto port = numberSetting(file, L"Port", 65535)) {
        settings.port = static_cast<uint16_t>(*port);
    }
    if (const std::string bind = setting(file, L"BindAddress"); !bind.empty()) {
        settings.bindAddress = bind;
    }
    settings.allowedPeers = words(setting(file, L"AllowedPeers"));
    settings.watchPeers = words(setting(file, L"WatchPeers"));
    // Split at blanks without regard to quotes, so no single argument can contain a blank or a
    // comma.
    if (auto command = words(setting(file, L"RebootCommand")); !command.empty()) {
        settings.rebootCommand = command;
    }
    if (auto command = words(setting(file, L"PowerOffCommand")); !command.empty()) {
        settings.powerOffCommand = command;
    }
    // Zero is turned down here because it would refuse every connection, local ones included.
    if (const auto count = numberSetting(file, L"MaxConnections", 100'000); count && *count > 0) {
        settings.maxConnections = *count;
    }
    if (const auto count = numberSetting(file, L"MaxPeerConnections", 100'000); count && *count > 0) {
        settings.maxPeerConnections = *count;
    }
    if (const auto seconds = numberSetting(file, L"FrameTimeout", 86'400); seconds && *seconds > 0) {
        settings.frameTimeout = std::chrono::seconds(*seconds);
    }
    if (const auto seconds = numberSetting(file, L"FrameDeadline", 86'400); seconds && *seconds > 0) {
        settings.frameDeadline = std::chrono::seconds(*seconds);
    }
    // Zero is accepted, unlike for the limits around it, since it switches the pace rule off.
    if (const auto rate = numberSetting(file, L"FrameMinRate", 1u << 30)) {
        settings.frameMinRate = *rate;
    }
    if (const auto seconds = numberSetting(file, L"IdleTimeout", 86'400 * 7); seconds && *seconds > 0) {
        settings.idleTimeout = std::chrono::seconds(*seconds);
    }
    return settings;
}

bool ServerSettings::isLocal(const std::string& peerAddress)
{
    return peerAddress == "127.0.0.1" || peerAddress == "::1" || peerAddress == "::ffff:127.0.0.1";
}

bool ServerSettings::mayChange(const std::string& peerAddress) const
{
    return isLocal(peerAddress) || listed(allowedPeers, peerAddress);
}

bool ServerSettings::mayConnect(const std::string& peerAddress) const
{
    return mayChange(peerAddress) || listed(watchPeers, peerAddress);
}

uint32_t ServerSettings::remoteConnections() const
{
    // 256 and 32 give 224. The half keeps a large peer cap from using up everything or wrapping
    // below zero: 10 and 32 give 10 - 5 = 5, and 1 gives 1 - 0 = 1.
    return maxConnections - std::min(maxPeerConnections, maxConnections / 2);
}

} // namespace r2616
