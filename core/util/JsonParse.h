#pragma once

// JSON documents the program reads from files. The parser recurses for each level of nesting and
// throws beyond its limit: every reader goes through here, so a document nested deeper than any
// of the program's formats is refused as malformed, with the parser's message, and never ends the
// program.

#include <string>
#include <string_view>

namespace Json {
class Value;
}

// The program's documents nest three or four deep.
inline constexpr int maxJsonDepth = 64;

// False with the parser's messages ("* Line l, Column c" and the error, as jsoncpp words them)
// when the text is no JSON or nests deeper than maxJsonDepth; comments are kept on the values
// when asked.
bool parseJson(std::string_view text, Json::Value& root, std::string& messages, bool keepComments = false);
