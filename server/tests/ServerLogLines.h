#pragma once

// The texts of the server log's lines, without level, date and time.

#include <algorithm>
#include <string>
#include <vector>

namespace server_test {

inline std::vector<std::string> logTexts(const std::string& log)
{
    std::vector<std::string> texts;
    size_t start = 0;
    while (start < log.size()) {
        size_t end = log.find("\r\n", start);
        if (end == std::string::npos) {
            break;
        }
        const std::string line = log.substr(start, end - start);
        const size_t text = line.find("  ");
        texts.push_back(text == std::string::npos ? line : line.substr(text + 2));
        start = end + 2;
    }
    return texts;
}

inline bool hasLine(const std::string& log, const std::string& text)
{
    const auto texts = logTexts(log);
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Whether the lines appear in this order (others may lie between them).
inline bool hasInOrder(const std::string& log, const std::vector<std::string>& lines)
{
    const auto texts = logTexts(log);
    auto at = texts.begin();
    for (const auto& line : lines) {
        at = std::find(at, texts.end(), line);
        if (at == texts.end()) {
            return false;
        }
        ++at;
    }
    return true;
}

// The lines of one connection, from its "CMD" line on.
inline std::vector<std::string> linesAfter(const std::string& log, const std::string& first, size_t count)
{
    const auto texts = logTexts(log);
    auto at = std::find(texts.begin(), texts.end(), first);
    std::vector<std::string> out;
    for (; at != texts.end() && out.size() < count; ++at) {
        out.push_back(*at);
    }
    return out;
}

} // namespace server_test
