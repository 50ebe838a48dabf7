/*
 * Works through a list of source and target pairs on a worker job, copying each and asking the
 * user when a step fails. Sizes are summed first, so progress is bytes finished plus bytes of the
 * current pair. A failing step throws an Exception, which run() turns into a question; the answer
 * skips the pair, replaces the target, renames it and tries again, or stops. The virtual steps let
 * kinds of the job change single decisions while this loop stays the same.
 */
#include "core/files/CopyTask.h"

#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>

#include "core/files/FileCopy.h"
#include "core/files/FileQueries.h"
#include "core/files/PathText.h"
#include "core/log/Log.h"
#include "core/stream/InterfaceError.h"
#include "core/thread/QuestionButtons.h"
#include "platform/FsPath.h"

namespace fstask {

namespace {

// Lets the progress dialog show the finished state before the job ends.
constexpr std::chrono::milliseconds endPause(1000);

// True when path is folder or lies below it, after resolving links and dots.
bool liesInside(const std::wstring& path, const std::wstring& folder)
{
    // The weak form is used because a target usually does not exist yet, and plain canonical would
    // fail on it.
    std::error_code error;
    const auto inner = std::filesystem::weakly_canonical(platform::fsPath(path), error);
    const auto outer = std::filesystem::weakly_canonical(platform::fsPath(folder), error);
    if (error) {
        return false;
    }
    auto i = inner.begin();
    // Compared component by component, not as text: /a/bc does not lie in /a/b although the string
    // starts the same. Equal paths count as inside.
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
        if (o->empty()) {
            continue; // the empty last element of a path ending in a separator
        }
        if (i == inner.end() || *i != *o) {
            return false;
        }
    }
    return true;
}

} // namespace

Copy::Copy(bool checkSizeLimit, bool skipExisting, bool overwriteExisting, std::vector<Pair> pairs)
    : checkSizeLimit_(checkSizeLimit)
    , skipExisting_(skipExisting)
    , overwriteExisting_(overwriteExisting)
    , pairs_(std::move(pairs))
{
}

Copy::~Copy()
{
    // Called here while pairs_, the name and its lock still exist; the base destructor runs only
    // after they are gone.
    shutdown();
}

std::wstring Copy::targetName() const
{
    // Returns a copy made under the lock, since the worker may set the next name while another
    // thread reads this one.
    std::lock_guard guard(nameLock_);
    return targetName_;
}

void Copy::setTargetName(std::wstring name)
{
    std::lock_guard guard(nameLock_);
    targetName_ = std::move(name);
}

void Copy::onProgress()
{
    setProgress(static_cast<int64_t>(done + current));
}

void Copy::onStop()
{
    // Sets the flag that cancelled() reads. The copy in progress has this object as its listener,
    // and copyInPlaceOf tests the flag when copyEntry returns.
    ILongProcessListener::cancel = true;
}

void Copy::run()
{
    uint64_t total = 0;
    for (const auto& [source, target] : pairs_) {
        k6200::addPathSize(total, source);
    }
    setTotal(static_cast<int64_t>(total));
    begin(total);
    onProgress();

    Log& log = Log::instance();
    // i advances only when no retry is wanted, so a renamed pair goes through the whole of copyOne
    // again.
    for (size_t i = 0; i < pairs_.size() && keepRunning() && !stopped_;) {
        const std::wstring source = pairs_[i].first;
        // A reference, because renameTarget writes the new name into the list for the next turn to
        // use.
        std::wstring& target = pairs_[i].second;
        bool retry = false;
        try {
            log.print(0, L"Copy %s to %s", source, target);
            copyOne(source, target);
            log.print(0, L"Copy ok");
        } catch (const Exception& failure) {
            log.print(0, L"Copy exception %d", failure.code);
            std::wstring name;
            nameOf(target, name);
            // Must come before the question, which takes the name from targetName().
            setTargetName(std::move(name));
            switch (askOnError(failure.code)) {
            case questionButtons::Skip:
                skip(source);
                break;
            case questionButtons::Rewrite:
                retry = replaceTarget(source, target);
                break;
            case questionButtons::Rename:
                retry = renameTarget(target);
                if (!retry) {
                    skip(source);
                }
                break;
            // Cancel ends the job, and so does any other answer not listed above.
            default:
                stop();
            }
        } catch (...) {
            // A failure of no known kind ends this pair only, whatever the answer.
            log.print(0, L"Copy exception unknown");
            askOnError(InterfaceError::Unknown);
            skip(source);
        }
        if (!retry) {
            ++i;
        }
    }
    std::this_thread::sleep_for(endPause);
}

void Copy::copyOne(const std::wstring& source, const std::wstring& target)
{
    // A source that has vanished is no error: the pair counts as done without a question.
    if (!k6200::pathExists(source)) {
        return;
    }
    check(!k6200::pathExists(target), InterfaceError::ItemExists);
    copyInPlaceOf(source, target);
}

void Copy::copyInPlaceOf(const std::wstring& source, const std::wstring& target)
{
    // Tested again because replaceTarget comes here directly, without copyOne.
    if (!k6200::pathExists(source)) {
        return;
    }
    // A folder copied into itself would copy its own copy for ever.
    check(k6200::isExistingFile(source) || !liesInside(target, source), InterfaceError::InvalidPath);
    check(!checkSizeLimit_ || k6200::fitsFileSizeLimit(source), InterfaceError::NoSpace);
    // Room is looked for in the parent folder, since the target itself may not exist. When a
    // target is replaced, the earlier one still takes up its space during the copy.
    check(k6200::hasSpaceFor(source, k6200::parentPath(target)), InterfaceError::NoSpace);
    beforeCopy(source, target);
    // Copied beside the target, which keeps an earlier entry until the copy has its name.
    const int32_t code = k6200::copyEntry(source, target, this, nullptr);
    // Tested before the code, so that a cancelled copy neither raises a question about its error
    // nor reaches afterCopy.
    if (cancelled()) {
        return;
    }
    throwIfError(code);
    // Only now, with the copy on the disc under its name, may a kind of the job drop the source.
    afterCopy(source, target);
}

void Copy::skip(const std::wstring& source)
{
    uint64_t size = 0;
    k6200::addPathSize(size, source);
    // The whole size is counted as done and the partial count cleared, so nothing counts twice and
    // the total can still be reached. With current at 40 of a 100-byte source, progress moves from
    // done + 40 to done + 100.
    done += size;
    current = 0;
    onProgress();
}

bool Copy::replaceTarget(const std::wstring& source, const std::wstring& target)
{
    int32_t code = InterfaceError::NoError;
    // This runs inside run()'s catch block, whose neighbouring handlers do not catch what is
    // thrown there. A failure is therefore kept as a code and asked about here.
    try {
        copyInPlaceOf(source, target);
    } catch (const Exception& failure) {
        code = failure.code;
    }
    if (code != InterfaceError::NoError && !cancelled()) {
        askSkipOrStop(ProcessorQuestion::Kind::CannotRewrite, code, source);
    }
    return false;
}

void Copy::nameOf(const std::wstring& path, std::wstring& name) const
{
    name = k6200::fileNameOf(path);
}

bool Copy::renameTarget(std::wstring& target)
{
    const std::wstring name = text();
    // The name "." is refused separately, because joined to the parent it would mean the folder
    // itself. On refusal target is left as it was.
    if (!k6200::isSafeNameInPath(name) || name == L".") {
        Log::instance().print(0, L"Copy refused name %s", name);
        return false;
    }
    target = k6200::pathJoin(k6200::parentPath(target), name);
    return true;
}

int Copy::askOnError(int32_t code)
{
    if (code == InterfaceError::ItemExists) {
        // The two settings answer without a dialog, and overwriting wins when both are set.
        if (overwriteExisting_) {
            return questionButtons::Rewrite;
        }
        if (skipExisting_) {
            return questionButtons::Skip;
        }
        int buttons = questionButtons::Skip | questionButtons::Rewrite | questionButtons::Cancel;
        if (offersOtherName()) {
            buttons |= questionButtons::Rename;
        }
        return ask(ProcessorQuestion { ProcessorQuestion::Kind::TargetExists, targetName() }, buttons);
    }
    return ask(ProcessorQuestion { ProcessorQuestion::Kind::CannotCopy, targetName(), code },
        questionButtons::Skip | questionButtons::Cancel);
}

void Copy::askSkipOrStop(ProcessorQuestion::Kind kind, int32_t code, const std::wstring& source)
{
    const int answer
        = ask(ProcessorQuestion { kind, targetName(), code }, questionButtons::Skip | questionButtons::Cancel);
    if (answer == questionButtons::Skip) {
        skip(source);
    } else {
        stop();
    }
}

void Copy::check(bool condition, int32_t code) const
{
    if (!condition) {
        throw Exception { code };
    }
}

void Copy::throwIfError(int32_t code) const
{
    check(code == InterfaceError::NoError, code);
}

// Runs after the checks have passed and before anything is copied. An Exception thrown by an
// override is handled like a failed copy.
void Copy::beforeCopy(const std::wstring&, const std::wstring&)
{
}

void Copy::afterCopy(const std::wstring&, const std::wstring&)
{
}

} // namespace fstask
