/*
 * Builds the whole JSON document in memory, then hands it to the file replacement in one call. The
 * outcome stays in the state and error number, from which errorText() forms its message later.
 */
#include "core/notices/NoticesWriter.h"

#include <cerrno>

#include <json/json.h>

#include "core/notices/NoticeTimeText.h"
#include "core/notices/NoticesFormat.h"
#include "platform/FileReplace.h"
#include "platform/FsPath.h"

bool NoticesWriter::write(std::wstring_view path, const NoticeList& list)
{
    Json::Value root(Json::objectValue);
    Json::Value& notes = root[noticesFormat::notes] = Json::Value(Json::arrayValue);
    for (const Notice& notice : list.items) {
        Json::Value item(Json::objectValue);
        item[noticesFormat::time] = formatNoticeTime(notice.time);
        item[noticesFormat::text] = notice.text;
        notes.append(std::move(item));
    }
    const std::string document = Json::writeString(Json::StreamWriterBuilder(), root);

    // Cleared first, so that a number left by an earlier call is not taken for this failure; a
    // failure that sets none counts as EIO.
    errno = 0;
    if (!platform::replaceFile(platform::fsPath(path), document)) {
        errorNumber_ = errno != 0 ? errno : EIO;
        state_ = FileError;
        return false;
    }
    state_ = NoError;
    return true;
}

std::string NoticesWriter::errorText() const
{
    return state_ == FileError ? noticesFormat::fileErrorText(errorNumber_) : std::string(noticesFormat::noErrorText);
}
