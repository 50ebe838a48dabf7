/*
 * Turns one client request into a status code and reply bytes. handle empties the member buffer
 * reply_, dispatch chooses the work by command code, and the branches that answer with data fill
 * reply_, which handle then swaps out to its caller. Request data are raw bytes cut into
 * fixed-width fields or UTF-16 text, and a path among them passes through confinedPath before a
 * file is touched. The branches that read the status or the measurements hold core_.objectsMutex
 * and answer SRV_ERR_NOT_RUNNING while their object is absent. Since reply_ is shared by the
 * calls, one handler object works on one request at a time.
 */
#include "server/command/CommandHandler.h"

#include <algorithm>
#include <sstream>

#include "core/stream/LittleEndian.h"
#include "core/util/FileTime.h"
#include "platform/Process.h"
#include "platform/RegularFile.h"
#include "platform/SystemClock.h"
#include "platform/WideText.h"
#include "server/command/ProjectUpload.h"
#include "server/command/ServerFiles.h"
#include "server/core/ServerCore.h"
#include "server/engine/EngineWatchdog.h"
#include "server/log/ServerLog.h"
#include "server/protocol/ServerCommand.h"

namespace r2616 {

namespace {

// A program started by a client is waited for at most this long.
constexpr int32_t maxExecWaitMs = 600'000;
// Longer paths of the delete command are refused.
constexpr size_t maxDeletePathChars = 253;
// A file sent back must fit into one reply frame.
constexpr size_t maxFileReplyBytes = maxFramePayload - 4;

// Packs eight fields of two bytes, low byte first, so the reply is 16 bytes long. A year of 2024,
// which is 0x07E8, goes out as E8 07. The field order has to stay the same as in systemTimeOf,
// which reads this layout back.
std::vector<uint8_t> timeReply(const SYSTEMTIME& time)
{
    const uint16_t fields[] = { time.wYear, time.wMonth, time.wDayOfWeek, time.wDay, time.wHour, time.wMinute,
        time.wSecond, time.wMilliseconds };
    std::vector<uint8_t> out;
    for (uint16_t field : fields) {
        out.push_back(static_cast<uint8_t>(field));
        out.push_back(static_cast<uint8_t>(field >> 8));
    }
    return out;
}

// Reads 16 bytes without a bounds check, so the size must be compared beforehand, as setTime does
// with systemTimeBytes. Putting each field together from single bytes makes the result independent
// of the buffer's alignment and the host's byte order.
SYSTEMTIME systemTimeOf(const uint8_t* bytes)
{
    auto field = [bytes](int i) { return static_cast<uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8)); };
    SYSTEMTIME time;
    time.wYear = field(0);
    time.wMonth = field(1);
    time.wDayOfWeek = field(2);
    time.wDay = field(3);
    time.wHour = field(4);
    time.wMinute = field(5);
    time.wSecond = field(6);
    time.wMilliseconds = field(7);
    return time;
}

// Sets the clock from calendar fields, local or UTC; false for fields that name no time.
bool setClock(const SYSTEMTIME& time, bool local)
{
    FILETIME given {};
    FILETIME utc {};
    // Local fields need a second conversion, from local to UTC file time; for UTC fields the
    // condition stops before it and the first result is used as it is.
    if (!systemTimeToFileTime(time, given) || (local && !localFileTimeToFileTime(given, utc))) {
        return false;
    }
    if (!local) {
        utc = given;
    }
    // A time_t counts whole seconds, so the milliseconds are passed beside it, straight from the
    // fields.
    return platform::setSystemClock(fileTimeToTimeT(utc), time.wMilliseconds);
}

// Words of the parameter text; the program gets them as its arguments, with no shell between.
std::vector<std::string> parameterWords(const std::string& text)
{
    // Extraction splits at runs of whitespace and treats quotes as ordinary characters: -o "a b"
    // gives the three words -o, "a and b". Text of blanks alone gives no words.
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

// A UTF-16 path of the delete and exist commands, up to its first zero.
std::wstring utf16Path(const uint8_t* bytes, size_t size)
{
    std::u16string units;
    // Units are read low byte first: 42 00 69 00 6E 00 00 00 gives "Bin". The bound i + 1 < size
    // leaves out a single odd byte at the end instead of reading past the data.
    for (size_t i = 0; i + 1 < size; i += 2) {
        const auto unit = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
        if (unit == 0) {
            break;
        }
        units.push_back(unit);
    }
    return platform::fromUtf16(units);
}

// The path narrowed unit by unit, as the log shows it.
std::string narrowed(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text) {
        // The cast keeps the low eight bits, so U+0141 is logged as "A". That is why the result
        // serves for log lines alone, while the path itself is converted with toUtf8.
        out += static_cast<char>(c);
    }
    return out;
}

} // namespace

// A command missing from this list counts as one that changes nothing, because default answers
// false. A new command that writes, starts or stops something must therefore be added here as well
// as in dispatch.
bool CommandHandler::changesTheInstallation(int32_t command)
{
    switch (command) {
    case SRV_CMD_REBOOT:
    case SRV_CMD_SHUTDOWN:
    case SRV_CMD_SEND_FILE:
    case SRV_CMD_EXEC:
    case SRV_CMD_CFG:
    case SRV_CMD_START_MEAS:
    case SRV_CMD_STOP_MEAS:
    case SRV_CMD_SET_TIME:
    case SRV_CMD_SET_SYSTEM_TIME:
    case SRV_CMD_RESET_REGULATOR:
    case SRV_CMD_DELETE_FILE:
        return true;
    default:
        return false;
    }
}

CommandHandler::CommandHandler(ServerCore& core, int32_t number)
    : core_(core)
    , n_(number)
{
}

// Clearing first keeps the data of an earlier request out of this reply. The swap moves the bytes
// out without a copy and leaves the caller's old content in reply_, where the next call clears it.
// The caller's vector is replaced on failure too.
int32_t CommandHandler::handle(int32_t command, const uint8_t* data, size_t size, std::vector<uint8_t>& reply)
{
    reply_.clear();
    const int32_t status = dispatch(command, data, size);
    reply.swap(reply_);
    return status;
}

int32_t CommandHandler::dispatch(int32_t command, const uint8_t* data, size_t size)
{
    switch (command) {
    case SRV_CMD_PING:
        logPrint("C%04d: CMD Ping", n_);
        return SRV_OK;
    case SRV_CMD_REBOOT:
        logPrint("C%04d: CMD Reboot", n_);
        return SRV_OK;
    case SRV_CMD_SHUTDOWN:
        logPrint("C%04d: CMD Shutdown", n_);
        return SRV_OK;
    case SRV_CMD_SEND_FILE:
        return sendFile(data, size);
    case SRV_CMD_RECV_FILE:
        return receiveFile(data, size);
    case SRV_CMD_EXEC:
        return exec(data, size);
    case SRV_CMD_CFG:
        return uploadProject(core_, n_, data, size);
    case SRV_CMD_STATUS: {
        // The null check and the packing share one lock, so code that replaces the status under
        // the same mutex cannot come between them.
        std::lock_guard lock(core_.objectsMutex);
        if (!core_.status) {
            return SRV_ERR_NOT_RUNNING;
        }
        reply_ = core_.status->pack();
        return SRV_OK;
    }
    case SRV_CMD_GET_SN:
        return serialNumber();
    case SRV_CMD_START_MEAS:
        logPrint("C%04d: Start Meas", n_);
        core_.startWatchdog();
        return SRV_OK;
    case SRV_CMD_STOP_MEAS:
        logPrint("C%04d: Stop Meas", n_);
        core_.stopWatchdog();
        return SRV_OK;
    case SRV_CMD_SET_TIME:
        return setTime(data, size, true);
    case SRV_CMD_GET_TIME:
        reply_ = timeReply(systemTimeNowLocal());
        logPrint("C%04d: CMD GetTime", n_);
        return SRV_OK;
    case SRV_CMD_TS_CONFIRM: {
        int32_t value = 0;
        platform::SharedMemoryBlock block(timeSetConfirmBlockId);
        block.readFixed(&value, 4);
        // The answer is the reverse of the stored value: 1 when the block holds 0, and 0 for any
        // other value.
        k6200::appendU32LE(reply_, value == 0 ? 1 : 0);
        return SRV_OK;
    }
    case SRV_CMD_SET_SYSTEM_TIME:
        return setTime(data, size, false);
    case SRV_CMD_GET_SYSTEM_TIME:
        reply_ = timeReply(systemTimeNowUtc());
        logPrint("C%04d: CMD GetSystemTime", n_);
        return SRV_OK;
    case SRV_CMD_GET_VER:
        logPrint("C%04d: Get Ver", n_);
        k6200::appendU32LE(reply_, serverVersion);
        return SRV_OK;
    case SRV_CMD_GET_MEAS_LIST:
        return measList();
    case SRV_CMD_GET_MEAS_DATA:
        return measData(data, size);
    case SRV_CMD_RESET_REGULATOR:
        return resetRegulator();
    case SRV_CMD_DELETE_FILE:
        return deleteFile(data, size);
    case SRV_CMD_FILE_EXIST:
        return fileExist(data, size);
    default:
        logPrint("C%04d: Unknown cmd", n_);
        return SRV_ERR_UNKNOWN_CMD;
    }
}

// Takes the requested path relative to the program folder and logs a refusal here, so the callers
// only have to return their own error status.
std::optional<std::filesystem::path> CommandHandler::pathInFolder(const std::string& requested)
{
    auto path = confinedPath(core_.paths().programFolder, requested);
    if (!path) {
        logPrint("C%04d: Path refused - %s", n_, requested);
    }
    return path;
}

// The request is a path field of requestPathBytes followed by the file's content, so the content's
// length is whatever remains. The size check comes first because the subtraction below would wrap
// around for a shorter request.
int32_t CommandHandler::sendFile(const uint8_t* data, size_t size)
{
    logPrint("C%04d: CMD Send File", n_);
    if (data == nullptr || size < requestPathBytes) {
        return SRV_ERR_FAILED;
    }
    const std::string requested = fieldText(data, requestPathBytes);
    const size_t count = size - requestPathBytes;
    logPrint("C%04d: File :%s Size:%d", n_, requested, static_cast<int>(count));
    const auto path = pathInFolder(requested);
    if (!path) {
        return SRV_ERR_FAILED;
    }
    switch (writeWholeFile(*path, data + requestPathBytes, count)) {
    case FileResult::Done:
        logPrint("C%04d: File written", n_);
        return SRV_OK;
    case FileResult::CannotCreate:
        logPrint("C%04d: !! Cannot create file !!", n_);
        return SRV_ERR_CREATE_FILE;
    // A request without content also ends here: writeWholeFile answers CannotWrite for a count of
    // 0.
    default:
        logPrint("C%04d: !! Cannot write file !!", n_);
        return SRV_ERR_FAILED;
    }
}

// The reply is the bare content of the file, without a length in front. A refused path, a file
// that cannot be opened and one above maxFileReplyBytes share the status SRV_ERR_OPEN_FILE, so
// only the log tells them apart.
int32_t CommandHandler::receiveFile(const uint8_t* data, size_t size)
{
    logPrint("C%04d: CMD Recv File", n_);
    if (data == nullptr || size < requestPathBytes) {
        logPrint("C%04d: CMD Recv File - ERR request size - %d", n_, static_cast<int>(size));
        return SRV_ERR_FAILED;
    }
    const std::string requested = fieldText(data, requestPathBytes);
    logPrint("C%04d: CMD Recv File - %s", n_, requested);
    const auto path = pathInFolder(requested);
    if (!path) {
        return SRV_ERR_OPEN_FILE;
    }
    std::vector<uint8_t> bytes;
    switch (readWholeFile(*path, maxFileReplyBytes, bytes)) {
    case FileResult::CannotOpen:
        logPrint("C%04d: !! Cannot open file !!", n_);
        return SRV_ERR_OPEN_FILE;
    case FileResult::TooLarge:
        logPrint("C%04d: !! Cannot open file -2 !!", n_);
        return SRV_ERR_OPEN_FILE;
    case FileResult::Done:
        logPrint("C%04d: CMD Recv File - file opened", n_);
        logPrint("C%04d: CMD Recv File - file size - %d", n_, static_cast<int>(bytes.size()));
        logPrint("C%04d: File - %s, Size:%d", n_, requested, static_cast<int>(bytes.size()));
        logPrint("C%04d: File read", n_);
        reply_ = std::move(bytes);
        return SRV_OK;
    // CannotRead arrives here, which readWholeFile also returns for an empty file; a successful
    // reply therefore holds at least one byte.
    default:
        logPrint("C%04d: CMD Recv File - file opened", n_);
        logPrint("C%04d: !! Cannot read file !!", n_);
        return SRV_ERR_FAILED;
    }
}

// Cuts the request into a path, a parameter text and a four-byte wait in milliseconds, then blocks
// until the program ends or the wait is over. The size check covers all three fields, so the reads
// after it stay within the data.
int32_t CommandHandler::exec(const uint8_t* data, size_t size)
{
    logPrint("C%04d: CMD Exec", n_);
    if (data == nullptr || size < execRequestBytes) {
        return SRV_ERR_FAILED;
    }
    const std::string file = fieldText(data, requestPathBytes);
    const std::string parameters = fieldText(data + requestPathBytes, execParameterBytes);
    const auto wait = static_cast<int32_t>(k6200::loadU32LE(data + requestPathBytes + execParameterBytes));
    // Only the programs of the "Bin" folder may be started.
    const auto program = confinedPath(core_.paths().programFolder, file);
    std::error_code error;
    // The parent must equal the resolved "Bin" folder, so a program in a subfolder of it is
    // refused. Both sides have their links resolved, otherwise equal folders could compare as
    // different. The last test is needed because confinedPath also accepts a name that does not
    // exist yet.
    if (!program || program->parent_path() != std::filesystem::canonical(core_.paths().binFolder, error)
        || !std::filesystem::is_regular_file(*program, error)) {
        logPrint("C%04d: Program refused - %s", n_, file);
        return SRV_ERR_FAILED;
    }
    std::vector<std::string> command { program->string() };
    for (auto& word : parameterWords(parameters)) {
        command.push_back(std::move(word));
    }
    const auto started = platform::spawnProgram(command);
    if (!started) {
        return SRV_ERR_FAILED;
    }
    // A negative wait means the longest one, and larger values are cut: -1 and 700000 both become
    // 600000, while 5000 stays and 0 does not wait.
    const int32_t bounded = wait < 0 || wait > maxExecWaitMs ? maxExecWaitMs : wait;
    if (platform::waitForChild(started->pid, std::chrono::milliseconds(bounded))) {
        return SRV_OK;
    }
    // The program does not outlive its time limit unattended: it is terminated and then given up
    // to five seconds to end. The client gets the timeout status whatever the second wait returns.
    platform::terminate(*started);
    platform::waitForChild(started->pid, std::chrono::seconds(5));
    return SRV_ERR_EXEC_TIMEOUT;
}

int32_t CommandHandler::serialNumber()
{
    logPrint("C%04d: GetSN", n_);
    // The file holds the number alone; one much larger is no serial number file.
    constexpr size_t maxFileBytes = 4096;
    std::string text;
    if (platform::readRegularFile(core_.paths().serialNumberFile, maxFileBytes, text) != 0 || text.empty()) {
        return SRV_ERR_FAILED;
    }
    // The reply has a fixed length. The vector starts as zeros, so a shorter text is padded with
    // them, and a longer one is cut at serialNumberBytes.
    std::vector<uint8_t> number(serialNumberBytes);
    std::copy_n(text.begin(), std::min(text.size(), number.size()), number.begin());
    reply_ = std::move(number);
    return SRV_OK;
}

// Serves both set commands; local decides how the fields are converted and which log lines appear.
// The size must match exactly, so longer data are refused as well.
int32_t CommandHandler::setTime(const uint8_t* data, size_t size, bool local)
{
    const char* name = local ? "SetTime" : "SetSystemTime";
    logPrint("C%04d: CMD %s(size :%d)", n_, name, static_cast<int>(size));
    if (data == nullptr || size != systemTimeBytes) {
        logPrint("C%04d: CMD %s(%d)", n_, name, static_cast<int>(SRV_ERR_FAILED));
        return SRV_ERR_FAILED;
    }
    const SYSTEMTIME time = systemTimeOf(data);
    if (local) {
        logPrint("C%04d: CMD Set Time - %04d/%02d/%02d %02d:%02d:%02d.%02d", n_, time.wYear, time.wMonth, time.wDay,
            time.wHour, time.wMinute, time.wSecond, time.wMilliseconds);
    }
    // The clock is set twice from the same fields, the second time only after the first succeeded,
    // and both must succeed for SRV_OK.
    const bool done = setClock(time, local) && setClock(time, local);
    if (local) {
        logPrint(done ? "C%04d: CMD SetTime(%d) - OK" : "C%04d: CMD SetTime(%d) - Error", n_,
            static_cast<int>(done ? SRV_OK : SRV_ERR_SET_TIME));
    } else if (done) {
        logPrint("C%04d: CMD SetSystemTime(%d) - %04d/%02d/%02d %02d:%02d:%02d.%02d", n_, static_cast<int>(SRV_OK),
            time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond, time.wMilliseconds);
    } else {
        logPrint("C%04d: CMD SetSystemTime(%d)", n_, static_cast<int>(SRV_ERR_SET_TIME));
    }
    return done ? SRV_OK : SRV_ERR_SET_TIME;
}

// The reply is a count followed by each header with its own four-byte length. Two headers of 10
// bytes make 4 + 2 * (4 + 10) = 32 bytes. With no measurements it is the count 0 alone, still with
// SRV_OK.
int32_t CommandHandler::measList()
{
    logPrint("C%04d: Get Meas List", n_);
    std::lock_guard lock(core_.objectsMutex);
    if (!core_.dataServer) {
        return SRV_ERR_NOT_RUNNING;
    }
    CR26DataServer::MeasMap map;
    core_.dataServer->getMeasList(map);
    k6200::appendU32LE(reply_, static_cast<uint32_t>(map.size()));
    for (const auto& [name, meas] : map) {
        const std::vector<uint8_t> header = meas->getHeader();
        k6200::appendU32LE(reply_, static_cast<uint32_t>(header.size()));
        reply_.insert(reply_.end(), header.begin(), header.end());
    }
    return SRV_OK;
}

// The request is a row of names, each in a field of measNameBytes, so its size must be a multiple
// of that. Non-null data of size 0 pass the check and give a count of 0.
int32_t CommandHandler::measData(const uint8_t* data, size_t size)
{
    logPrint("C%04d: Get Meas Data", n_);
    if (data == nullptr || size % measNameBytes != 0) {
        logPrint("C%04d: Wrong size %d", n_, static_cast<int>(size));
        return SRV_ERR_FAILED;
    }
    std::lock_guard lock(core_.objectsMutex);
    if (!core_.dataServer) {
        logPrint("C%04d: Not running", n_);
        return SRV_ERR_NOT_RUNNING;
    }
    // Holds the place of the count, which is known only after the loop and is then stored over
    // these first four bytes.
    k6200::appendU32LE(reply_, 0);
    uint32_t count = 0;
    for (size_t at = 0; at < size; at += measNameBytes) {
        const std::string requested = fieldText(data + at, measNameBytes);
        std::wstring name;
        for (char c : requested) {
            // Each byte becomes the character of the same value. Without the step through unsigned
            // char, a byte such as 0xE4 would turn negative where char is signed and match no
            // name.
            name += static_cast<wchar_t>(static_cast<unsigned char>(c));
        }
        CR26ServerMeas* meas = core_.dataServer->find(name);
        // Unknown names and measurements that fail to refresh are left out without an error. The
        // client has to match records by the name in front of them, not by their position in the
        // request.
        if (meas == nullptr || !meas->refresh()) {
            continue;
        }
        const std::vector<uint8_t> record = meas->getRecord();
        std::vector<uint8_t> field(measNameBytes);
        // The name goes back in a full field padded with zeros. It fits because fieldText returned
        // at most measNameBytes characters.
        std::copy(requested.begin(), requested.end(), field.begin());
        reply_.insert(reply_.end(), field.begin(), field.end());
        k6200::appendU32LE(reply_, static_cast<uint32_t>(record.size()));
        reply_.insert(reply_.end(), record.begin(), record.end());
        ++count;
    }
    k6200::storeU32LE(reply_.data(), count);
    return SRV_OK;
}

// The watchdog runs again whether or not the history went: the measurement goes on either way.
int32_t CommandHandler::resetRegulator()
{
    logPrint("C%04d: CMD Reset regulator", n_);
    // The folder is emptied between stopping and starting the watchdog, and the outcome is kept
    // until after the restart, so a failure cannot return early and leave it stopped.
    core_.stopWatchdog();
    std::error_code error;
    const bool cleared = deleteDirectoryContent(core_.paths().regulatorFolder, error);
    core_.startWatchdog();
    if (!cleared) {
        logPrint("C%04d: CMD Reset regulator failed - %s: %s", n_, core_.paths().regulatorFolder.string(),
            error.message());
        return SRV_ERR_FAILED;
    }
    return SRV_OK;
}

// The path is UTF-16 and takes up the whole request, unlike the fixed fields of the file transfer.
// Its length is checked before the path is resolved, and an empty path is refused by confinedPath.
int32_t CommandHandler::deleteFile(const uint8_t* data, size_t size)
{
    if (data == nullptr) {
        logPrint("C%04d: CMD Delete file - empty data", n_);
        return SRV_ERR_FAILED;
    }
    const std::wstring requested = utf16Path(data, size);
    const std::string shown = narrowed(requested);
    if (requested.size() > maxDeletePathChars) {
        logPrint("C%04d: CMD Delete file - path too long - %s", n_, shown);
        return SRV_ERR_FAILED;
    }
    const auto path = pathInFolder(platform::toUtf8(requested));
    if (!path) {
        return SRV_ERR_FAILED;
    }
    // A file already gone counts as deleted, so a client can repeat the command and still get
    // SRV_OK.
    if (!fileExists(*path)) {
        logPrint("C%04d: CMD Delete file (file not found) - %s", n_, shown);
        return SRV_OK;
    }
    std::error_code error;
    if (!std::filesystem::remove(*path, error)) {
        logPrint("C%04d: CMD Delete file failed - %s", n_, shown);
        return SRV_ERR_FAILED;
    }
    logPrint("C%04d: CMD Delete file - %s", n_, shown);
    return SRV_OK;
}

// The status alone is the answer: SRV_ERR_FAILED stands for a missing file as well as for a
// refused path. Null data become an empty path, which confinedPath refuses.
int32_t CommandHandler::fileExist(const uint8_t* data, size_t size)
{
    const std::wstring requested = data != nullptr ? utf16Path(data, size) : std::wstring();
    logPrint("C%04d: CMD File exist - %s", n_, narrowed(requested));
    const auto path = pathInFolder(platform::toUtf8(requested));
    return path && fileExists(*path) ? SRV_OK : SRV_ERR_FAILED;
}

} // namespace r2616
