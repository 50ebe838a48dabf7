/*
 * Reads and edits text files of sections and keys, keeping comments and other lines in place. Each
 * operation opens an Access, which uses the document of a session this thread has open for the
 * path, or else takes the process-wide lock and loads the file itself. Loading decodes the bytes
 * into lines; saving encodes them again with the encoding and line break found. Without a session
 * a change is written at once, with one it waits in memory for the commit. Open sessions form a
 * stack per thread, so they must end in reverse order of their creation.
 */
#include "platform/Profile.h"

#include <cerrno>
#include <mutex>
#include <optional>

#include "platform/CaseFold.h"
#include "platform/FileReplace.h"
#include "platform/LineBreaks.h"
#include "platform/RegularFile.h"
#include "platform/WideText.h"

namespace platform {

namespace {

// Chosen by decode from the leading mark or the content, and kept so that encode writes the same
// form back.
enum class Encoding { Utf16le, Utf16be, Utf8Bom, Utf8, Latin1 };

// A profile file as lines of text without their line breaks.
struct Document {
    // These defaults apply to a file that does not exist yet. An existing empty file has no mark
    // and is taken as Utf8 instead.
    Encoding encoding = Encoding::Utf16le;
    std::wstring lineBreak = L"\r\n";
    std::vector<std::wstring> lines;
};

// The largest size_t, which no index into the lines can reach.
constexpr size_t noLine = static_cast<size_t>(-1);

// Makes each read and each read-change-write of a file one step for the threads of the process,
// so that two threads writing keys of one file do not lose one another's change.
std::mutex filesLock;

// 0, or the error number of the failing step.
int readWholeFile(const std::filesystem::path& file, std::string& bytes)
{
    return readRegularFile(file, maxProfileBytes, bytes);
}

bool startsWith(std::string_view bytes, std::string_view prefix)
{
    return bytes.substr(0, prefix.size()) == prefix;
}

std::wstring decode(std::string_view bytes, Encoding& encoding)
{
    if (startsWith(bytes, "\xFF\xFE")) {
        encoding = Encoding::Utf16le;
        return fromUtf16le(bytes.substr(2));
    }
    if (startsWith(bytes, "\xFE\xFF")) {
        encoding = Encoding::Utf16be;
        // Swapping each pair lets the little-endian decoder do the work: 00 41 becomes 41 00, the
        // letter A. An odd last byte stays where it is.
        std::string swapped(bytes.substr(2));
        for (size_t i = 0; i + 1 < swapped.size(); i += 2) {
            std::swap(swapped[i], swapped[i + 1]);
        }
        return fromUtf16le(swapped);
    }
    if (startsWith(bytes, "\xEF\xBB\xBF")) {
        encoding = Encoding::Utf8Bom;
        return fromUtf8(bytes.substr(3));
    }
    std::wstring text = fromUtf8(bytes);
    // Decoding replaces invalid bytes, so a text that does not encode back to the same bytes was
    // not UTF-8; reading it byte for byte keeps an old 8-bit file intact when it is written back.
    if (toUtf8(text) == bytes) {
        encoding = Encoding::Utf8;
        return text;
    }
    encoding = Encoding::Latin1;
    std::wstring latin1;
    latin1.reserve(bytes.size());
    for (char byte : bytes) {
        // The cast keeps bytes from 0x80 up positive: E9 becomes U+00E9, where a signed char would
        // widen to a wrong value.
        latin1.push_back(static_cast<unsigned char>(byte));
    }
    return latin1;
}

std::string encode(std::wstring_view text, Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf16le:
        return "\xFF\xFE" + toUtf16le(text);
    case Encoding::Utf16be: {
        std::string bytes = toUtf16le(text);
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
            std::swap(bytes[i], bytes[i + 1]);
        }
        return "\xFE\xFF" + bytes;
    }
    case Encoding::Utf8Bom:
        return "\xEF\xBB\xBF" + toUtf8(text);
    case Encoding::Utf8:
        return toUtf8(text);
    case Encoding::Latin1:
        break;
    }
    std::string bytes;
    bytes.reserve(text.size());
    for (wchar_t c : text) {
        // One byte holds no more than U+00FF, so U+20AC written to such a file becomes '?'.
        bytes.push_back(static_cast<uint32_t>(c) <= 0xFF ? static_cast<char>(c) : '?');
    }
    return bytes;
}

// 0, or the error number when the file cannot be read; a missing file is an empty document in the
// default encoding.
int load(const std::filesystem::path& file, Document& document)
{
    std::string bytes;
    int error = readWholeFile(file, bytes);
    if (error != 0) {
        // A missing file is no error, so that the first write can create it. Any other error must
        // stop the caller, or a save would replace content that was never read.
        return error == ENOENT ? 0 : error;
    }
    std::wstring text = decode(bytes, document.encoding);
    size_t firstBreak = text.find(L'\n');
    // The first break decides for the whole file: "a\nb\r\n" is written back with LF throughout. A
    // text without a break keeps CR LF.
    if (firstBreak != std::wstring::npos && (firstBreak == 0 || text[firstBreak - 1] != L'\r')) {
        document.lineBreak = L"\n";
    }
    document.lines = splitAtLineBreaks(text);
    return 0;
}

// Each line gets a break, so a last line that had none gains one.
bool save(const std::filesystem::path& file, const Document& document)
{
    std::wstring text;
    for (const std::wstring& line : document.lines) {
        text += line;
        text += document.lineBreak;
    }
    return replaceFile(file, encode(text, document.encoding));
}

// Cuts blanks and tabs only. The result is a view into the argument and must not outlive the text
// behind it.
std::wstring_view trim(std::wstring_view text)
{
    size_t first = text.find_first_not_of(L" \t");
    if (first == std::wstring_view::npos) {
        return {};
    }
    size_t last = text.find_last_not_of(L" \t");
    return text.substr(first, last - first + 1);
}

// Takes what stands before the first ']' and ignores the rest: "[ Main ] x" gives "Main". "[]"
// gives an empty name, which still counts as a header and ends the section above; "[Main" is no
// header.
std::optional<std::wstring_view> sectionNameOf(std::wstring_view line)
{
    std::wstring_view text = trim(line);
    if (text.empty() || text.front() != L'[') {
        return std::nullopt;
    }
    size_t close = text.find(L']');
    if (close == std::wstring_view::npos) {
        return std::nullopt;
    }
    return trim(text.substr(1, close - 1));
}

// A key line is "key = value"; comment lines (";") never hold keys.
bool splitKeyLine(std::wstring_view line, std::wstring_view& key, std::wstring_view& value)
{
    std::wstring_view text = trim(line);
    // The first sign splits the line, so "a = b=c" gives the key "a" and the value "b=c".
    size_t sign = text.find(L'=');
    if (text.empty() || text.front() == L';' || sign == std::wstring_view::npos) {
        return false;
    }
    key = trim(text.substr(0, sign));
    value = trim(text.substr(sign + 1));
    return true;
}

// Of several sections with the same name the first is used.
size_t findSection(const Document& document, std::wstring_view section)
{
    const std::wstring_view wanted = trim(section);
    for (size_t i = 0; i < document.lines.size(); ++i) {
        auto name = sectionNameOf(document.lines[i]);
        if (name && profileNamesEqual(*name, wanted)) {
            return i;
        }
    }
    return noLine;
}

// One past the last line of the section whose header is at `header`.
size_t sectionEnd(const Document& document, size_t header)
{
    size_t i = header + 1;
    while (i < document.lines.size() && !sectionNameOf(document.lines[i])) {
        ++i;
    }
    return i;
}

// Of equal keys in the section the first is used. The value is set only on a match and views the
// document's line, so it is invalid once that line changes.
size_t findKey(const Document& document, size_t header, std::wstring_view key, std::wstring_view* value = nullptr)
{
    const std::wstring_view wanted = trim(key);
    size_t end = sectionEnd(document, header);
    for (size_t i = header + 1; i < end; ++i) {
        std::wstring_view name, text;
        if (splitKeyLine(document.lines[i], name, text) && profileNamesEqual(name, wanted)) {
            if (value != nullptr) {
                *value = text;
            }
            return i;
        }
    }
    return noLine;
}

// A break inside a name or value would make two lines of it at the next load.
bool hasLineBreak(std::wstring_view text)
{
    return text.find_first_of(L"\r\n") != std::wstring_view::npos;
}

// "key=value" would be no key line: a comment, or a section header.
bool readsAsOtherLine(std::wstring_view key)
{
    const std::wstring_view name = trim(key);
    return !name.empty() && (name.front() == L';' || (name.front() == L'[' && name.find(L']') != std::wstring_view::npos));
}

} // namespace

struct ProfileSession::State {
    std::filesystem::path file;
    Document document;
    bool loaded = false;
    int readError = 0;
    bool changed = false;
    // A change was asked of a file that could not be read: it was refused, and the commit fails.
    bool changeRefused = false;
    // The session that was innermost when this one opened; the destructor puts it back.
    State* previous = nullptr;

    // Loads at the first access and not again, even after a failure, so all operations of a
    // session work on one document. The lock is released after the load, leaving other threads
    // free to use files while the session is open.
    bool ensureLoaded()
    {
        if (!loaded) {
            std::lock_guard guard(filesLock);
            loaded = true;
            readError = load(file, document);
        }
        return readError == 0;
    }
};

namespace {

// The top of this thread's session stack, null when none is open. Being thread-local, it keeps a
// session from serving calls of other threads.
thread_local ProfileSession::State* innermostSession = nullptr;

// Paths are compared as written, without asking the file system: "a.ini" and "./a.ini" do not
// match.
ProfileSession::State* sessionFor(const std::filesystem::path& file)
{
    for (ProfileSession::State* session = innermostSession; session != nullptr; session = session->previous) {
        if (session->file == file) {
            return session;
        }
    }
    return nullptr;
}

// Decides whether an unreadable file is remembered: a refused change makes the session's commit
// fail, a failed read does not.
enum class Purpose { Read, Change };

// The document of a file for one operation: the session's copy when one is open, else the file.
class Access {
public:
    Access(const std::filesystem::path& file, Purpose purpose)
        : file_(file)
        , session_(sessionFor(file))
    {
        if (session_ != nullptr) {
            readable_ = session_->ensureLoaded();
            if (!readable_ && purpose == Purpose::Change) {
                session_->changeRefused = true;
            }
        } else {
            // Held until the Access is destroyed, which makes load, change and save one step. The
            // mutex is not recursive, so a thread must not open a second Access without a session
            // while this one lives.
            lock_ = std::unique_lock(filesLock);
            readable_ = load(file, own_) == 0;
        }
    }

    bool readable() const { return readable_; }
    Document& document() { return session_ != nullptr ? session_->document : own_; }

    // Makes a change lasting: at once, or when the session ends.
    bool store()
    {
        if (session_ != nullptr) {
            // True here means accepted, not written; a write error shows only at the commit.
            session_->changed = true;
            return true;
        }
        return save(file_, own_);
    }

private:
    // A reference, so the path must outlive the Access.
    const std::filesystem::path& file_;
    // Not owned. When null, own_ holds the document and lock_ the mutex.
    ProfileSession::State* session_;
    std::unique_lock<std::mutex> lock_;
    Document own_;
    bool readable_ = false;
};

} // namespace

bool profileNamesEqual(std::wstring_view a, std::wstring_view b)
{
    // Letters are folded one to one, so names of different lengths cannot match.
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (lowerCase(a[i]) != lowerCase(b[i])) {
            return false;
        }
    }
    return true;
}

std::wstring readProfileString(
    const std::filesystem::path& file, std::wstring_view section, std::wstring_view key, std::wstring_view fallback)
{
    Access access(file, Purpose::Read);
    if (!access.readable()) {
        return std::wstring(fallback);
    }
    const Document& document = access.document();
    size_t header = findSection(document, section);
    std::wstring_view value;
    // A missing section or key gives the fallback, but "key=" is found and gives an empty string.
    if (header == noLine || findKey(document, header, key, &value) == noLine) {
        return std::wstring(fallback);
    }
    // Copied while the Access still lives, as the view points into its document.
    return std::wstring(value);
}

std::vector<ProfileEntry> readProfileSection(const std::filesystem::path& file, std::wstring_view section)
{
    std::vector<ProfileEntry> entries;
    Access access(file, Purpose::Read);
    if (!access.readable()) {
        return entries;
    }
    const Document& document = access.document();
    size_t header = findSection(document, section);
    if (header == noLine) {
        return entries;
    }
    size_t end = sectionEnd(document, header);
    for (size_t i = header + 1; i < end; ++i) {
        std::wstring_view key, value;
        if (splitKeyLine(document.lines[i], key, value)) {
            // Entries keep the file's order, and repeated keys are all listed.
            entries.push_back({ std::wstring(key), std::wstring(value) });
        }
    }
    return entries;
}

bool writeProfileString(
    const std::filesystem::path& file, std::wstring_view section, std::wstring_view key, std::wstring_view value)
{
    // Refuses names that would read back differently: the section "a]b" would end at "a", and the
    // key "a=b" would become "a". This comes before the Access, so a refused call takes no lock
    // and marks no session.
    if (trim(section).empty() || trim(key).empty() || hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value)
        || section.find(L']') != std::wstring_view::npos || key.find(L'=') != std::wstring_view::npos
        || readsAsOtherLine(key)) {
        return false;
    }
    Access access(file, Purpose::Change);
    if (!access.readable()) {
        return false;
    }
    Document& document = access.document();
    std::wstring line = std::wstring(key) + L"=" + std::wstring(value);
    size_t header = findSection(document, section);
    if (header == noLine) {
        document.lines.push_back(L"[" + std::wstring(section) + L"]");
        document.lines.push_back(line);
        return access.store();
    }
    size_t found = findKey(document, header, key);
    if (found != noLine) {
        std::wstring_view name, old;
        splitKeyLine(document.lines[found], name, old);
        // An equal value needs no store, which spares rewriting the file.
        if (old == trim(value)) {
            return true;
        }
        // The key keeps the spelling it was first written with.
        line = std::wstring(name) + L"=" + std::wstring(value);
        // The name is a view into this very line, so the new text is built in full before it
        // replaces the old.
        document.lines[found] = line;
        return access.store();
    }
    // After the last non-blank line of the section, so a blank line before the next one stays.
    size_t at = sectionEnd(document, header);
    // With the header at 0, a key at 1, a blank line at 2 and the next header at 3, the position
    // moves from 3 to 2. The bound keeps it behind the section's own header.
    while (at > header + 1 && trim(document.lines[at - 1]).empty()) {
        --at;
    }
    document.lines.insert(document.lines.begin() + static_cast<std::ptrdiff_t>(at), line);
    return access.store();
}

bool removeProfileKey(const std::filesystem::path& file, std::wstring_view section, std::wstring_view key)
{
    Access access(file, Purpose::Change);
    if (!access.readable()) {
        return false;
    }
    Document& document = access.document();
    size_t header = findSection(document, section);
    size_t found = header == noLine ? noLine : findKey(document, header, key);
    // A key that is not there counts as removed, and nothing is written.
    if (found == noLine) {
        return true;
    }
    document.lines.erase(document.lines.begin() + static_cast<std::ptrdiff_t>(found));
    return access.store();
}

bool removeProfileSection(const std::filesystem::path& file, std::wstring_view section)
{
    Access access(file, Purpose::Change);
    if (!access.readable()) {
        return false;
    }
    Document& document = access.document();
    size_t header = findSection(document, section);
    if (header == noLine) {
        return true;
    }
    size_t end = sectionEnd(document, header);
    // The end is exclusive, so the header goes with its keys, comments and blank lines, while the
    // next header stays.
    document.lines.erase(document.lines.begin() + static_cast<std::ptrdiff_t>(header),
        document.lines.begin() + static_cast<std::ptrdiff_t>(end));
    return access.store();
}

ProfileSession::ProfileSession(const std::filesystem::path& file)
{
    // This thread already has a session for the path. The new one stays without state, its commit
    // does nothing, and the outer session writes the changes.
    if (sessionFor(file) != nullptr) {
        return;
    }
    state_ = std::make_unique<State>();
    state_->file = file;
    state_->previous = innermostSession;
    innermostSession = state_.get();
}

ProfileSession::~ProfileSession()
{
    if (state_ != nullptr) {
        // The result is dropped here; a caller that must know whether the write succeeded calls
        // commit first.
        commit();
        innermostSession = state_->previous;
    }
}

bool ProfileSession::commit()
{
    // A refusal is reported once, with the read error in errno. Clearing both flags lets the next
    // commit succeed unless another change is refused.
    if (state_ != nullptr && state_->changeRefused) {
        state_->changeRefused = false;
        state_->changed = false;
        errno = state_->readError;
        return false;
    }
    if (state_ == nullptr || !state_->changed) {
        return true;
    }
    // Cleared before the write, so after a failure the destructor does not try again; the next
    // change sets it anew.
    state_->changed = false;
    std::lock_guard guard(filesLock);
    // Zeroed so that an old error is not mistaken for one of this save; a failure that sets none
    // is reported as EIO.
    errno = 0;
    if (save(state_->file, state_->document)) {
        return true;
    }
    if (errno == 0) {
        errno = EIO;
    }
    return false;
}

} // namespace platform
