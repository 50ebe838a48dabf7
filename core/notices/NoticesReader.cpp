#include "core/notices/NoticesReader.h"

#include <algorithm>
#include <cstring>

#include <json/json.h>

#include "core/notices/NoticeTimeText.h"
#include "core/notices/NoticesFormat.h"
#include "core/util/AbsentValueText.h"
#include "core/util/JsonParse.h"
#include "platform/FsPath.h"
#include "platform/RegularFile.h"
#include "platform/WideText.h"

namespace {

// The member of an object, or null when there is none or the value is no object.
const Json::Value* member(const Json::Value& object, const char* name)
{
    return object.isObject() ? object.find(name, name + std::strlen(name)) : nullptr;
}

bool hasUtf16Mark(std::string_view bytes)
{
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF
        && static_cast<unsigned char>(bytes[1]) == 0xFE;
}

// The older form: a line that reads as a date and time opens a notice, the lines up to the next
// such line are its text. Text before the first date line keeps the default time; a date line
// without text makes no notice.
void readLegacyNotices(std::string_view bytes, std::vector<Notice>& notices)
{
    std::wstring wide = platform::fromUtf16le(bytes.substr(2));
    wide.resize(std::min(wide.size(), wide.find(L'\0')));
    const std::string text = platform::toUtf8(wide);

    Notice current;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string_view line(text.data() + start, end - start);
        start = end + 1;
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        NoticeTime time;
        if (parseLegacyTime(line, time)) {
            if (!current.text.empty()) {
                notices.push_back(std::move(current));
            }
            current = Notice { time, {} };
        } else {
            if (!current.text.empty()) {
                current.text += '\n';
            }
            current.text += line;
        }
    }
    if (!current.text.empty()) {
        notices.push_back(std::move(current));
    }
}

// The JSON form. An element whose "time" is not a string is dropped; a "text" that is not a string
// reads as the no-text mark. Bytes that are no UTF-8 become U+FFFD here: the writer would
// otherwise take the characters after them for part of a sequence and lose them.
bool readJsonNotices(std::string_view bytes, std::vector<Notice>& notices, std::string& messages)
{
    Json::Value root;
    if (!parseJson(bytes, root, messages, true)) {
        return false;
    }
    const Json::Value* notes = member(root, noticesFormat::notes);
    if (!root.isObject() || (notes != nullptr && !notes->isArray())) {
        messages = "* Line 1, Column 1\n  Not a notices document: expected an object with a \"notes\" array\n";
        return false;
    }
    if (notes == nullptr) {
        return true;
    }
    for (const Json::Value& element : *notes) {
        const Json::Value* time = member(element, noticesFormat::time);
        if (time == nullptr || !time->isString()) {
            continue;
        }
        const Json::Value* text = member(element, noticesFormat::text);
        notices.push_back(Notice { parseNoticeTime(time->asString()),
            text != nullptr && text->isString() ? platform::toUtf8(platform::fromUtf8(text->asString()))
                                                : platform::toUtf8(AbsentValueText) });
    }
    return true;
}

} // namespace

bool NoticesReader::read(std::wstring_view path, NoticeList& list)
{
    std::string bytes;
    const int errorNumber = platform::readRegularFile(platform::fsPath(path), noticesFormat::maxFileBytes, bytes);
    if (errorNumber != 0) {
        return failFile(errorNumber);
    }
    std::vector<Notice> notices;
    if (hasUtf16Mark(bytes)) {
        readLegacyNotices(bytes, notices);
    } else {
        std::string messages;
        if (!readJsonNotices(bytes, notices, messages)) {
            return failSyntax(std::move(messages));
        }
    }
    list.items.insert(
        list.items.end(), std::make_move_iterator(notices.begin()), std::make_move_iterator(notices.end()));
    state_ = NoError;
    return true;
}

std::string NoticesReader::errorText() const
{
    switch (state_) {
    case FileError:
        return noticesFormat::fileErrorText(errorNumber_);
    case SyntaxError:
        return syntaxMessages_;
    case NoError:
        break;
    }
    return std::string(noticesFormat::noErrorText);
}

bool NoticesReader::failFile(int errorNumber)
{
    state_ = FileError;
    errorNumber_ = errorNumber;
    return false;
}

bool NoticesReader::failSyntax(std::string messages)
{
    state_ = SyntaxError;
    syntaxMessages_ = std::move(messages);
    return false;
}
