#pragma once

// Copies a list of files and folders, each from a source path to a target path, as a job under the
// progress dialog. The byte counts of the copies drive the job's percentage. When a target exists
// or a copy fails, the user is asked whether to skip it, overwrite it, give it another name or
// stop. Kinds of the job (the deflection-shape exporter and importer) decide where things go and
// how conflicts are handled by replacing some of its steps.

#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/thread/ILongProcessListener.h"
#include "core/thread/Processor.h"

namespace fstask {

class Copy : public Processor, public k6200::ILongProcessListener {
public:
    using Pair = std::pair<std::wstring, std::wstring>; // source, target

    // Thrown inside the job by a failing step: an interface error code (9 the target exists,
    // 23 no room or a file too large for the data disc, 11 a folder copied into itself).
    struct Exception {
        int32_t code;
    };

    // With checkSizeLimit, a source holding a file too large for the data disc is refused; an
    // existing target is overwritten without asking with overwriteExisting, else skipped without
    // asking with skipExisting.
    Copy(bool checkSizeLimit, bool skipExisting, bool overwriteExisting, std::vector<Pair> pairs);
    ~Copy() override;

    bool hasPairs() const { return !pairs_.empty(); }
    // The last component of the target in work, offered when the user renames it.
    std::wstring targetName() const override;
    void onProgress() override;

protected:
    void run() override;
    void onStop() override;

    virtual void copyOne(const std::wstring& source, const std::wstring& target);
    virtual void skip(const std::wstring& source);
    // The "Rewrite" answer: copies the source beside the target and swaps the two, so the old
    // target stays whole until the new one is, and afterCopy runs only then. False: the pair is
    // finished (no retry).
    virtual bool replaceTarget(const std::wstring& source, const std::wstring& target);
    virtual void nameOf(const std::wstring& path, std::wstring& name) const;
    // The "Rename" answer: the target takes the name the user typed, in the same folder. False
    // skips the pair: so does a name that would lead elsewhere.
    virtual bool renameTarget(std::wstring& target);
    virtual bool offersOtherName() const { return true; }
    virtual int askOnError(int32_t code);
    virtual void check(bool condition, int32_t code) const;
    virtual void throwIfError(int32_t code) const;
    virtual void beforeCopy(const std::wstring& source, const std::wstring& target);
    virtual void afterCopy(const std::wstring& source, const std::wstring& target);

    // Ends the job after the current pair.
    void stop() { stopped_ = true; }
    // The progress dialog's Esc reached the copy.
    bool cancelled() const { return ILongProcessListener::cancel; }

    const bool checkSizeLimit_;
    const bool skipExisting_;
    const bool overwriteExisting_;
    std::vector<Pair> pairs_;

private:
    void setTargetName(std::wstring name);
    // The checks, beforeCopy, the copy and afterCopy of a pair whose target may exist: the copy
    // takes the target's place only once whole. A failing step throws.
    void copyInPlaceOf(const std::wstring& source, const std::wstring& target);
    // Asks about a failed step with "Skip" and "Cancel"; skips or stops by the answer.
    void askSkipOrStop(ProcessorQuestion::Kind kind, int32_t code, const std::wstring& source);

    bool stopped_ = false; // the worker's own
    mutable std::mutex nameLock_;
    std::wstring targetName_;
};

} // namespace fstask
