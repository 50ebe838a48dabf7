/*
 * Parses a JSON text with jsoncpp and turns the exceptions it throws into an ordinary failed
 * result.
 */
#include "core/util/JsonParse.h"

#include <memory>

#include <json/json.h>

bool parseJson(std::string_view text, Json::Value& root, std::string& messages, bool keepComments)
{
    Json::CharReaderBuilder builder;
    builder["collectComments"] = keepComments;
    builder["stackLimit"] = maxJsonDepth;
    const std::unique_ptr<Json::CharReader> parser(builder.newCharReader());
    try {
        return parser->parse(text.data(), text.data() + text.size(), &root, &messages);
    } catch (const Json::Exception& failure) {
        // Laid out like the parser's own messages, with a fixed position because the exception's
        // text is all there is.
        messages = std::string("* Line 1, Column 1\n  ") + failure.what() + "\n";
        return false;
    }
}
