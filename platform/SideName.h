#pragma once

// Side names of a job: the names under which a job keeps, beside a target, what it writes or moves
// aside until the target has its new content: ".<target>.~<kind>-<mark>". Nobody gives a name of
// that form to an entry of their own, listings never show it, and its mark tells whose it is: the
// machine's boot, the process's start time and id, and a number the process gives each job. So
// what a stopped job left is told from what a running job writes also after a restart, when the
// same process id may belong to this very program or to another process.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class SideKind {
    Fresh, // ".~replacing-": the new entry being written
    Earlier, // ".~replaced-": the earlier entry, kept aside until the new one has its name
    Plan, // ".~placing-": the list of the entries that take their names as one result
};

// The mark of one job of this process. What carries it belongs to a running job while the mark
// lives, and to a stopped one once it is gone, in this process as in any other.
class JobMark {
public:
    JobMark();
    ~JobMark();
    JobMark(JobMark&& other) noexcept;
    JobMark& operator=(JobMark&& other) noexcept;
    JobMark(const JobMark&) = delete;
    JobMark& operator=(const JobMark&) = delete;

    // The side name of the kind beside target. Where it would pass the system's limit on a name,
    // the target's name in it is cut and ended by a hash of the whole name: one stem per target.
    std::filesystem::path sideName(const std::filesystem::path& target, SideKind kind) const;

private:
    void release();

    std::string text_;
    unsigned number_ = 0;
    bool held_ = false;
};

// What a side name tells.
struct SideName {
    SideKind kind = SideKind::Fresh;
    // The target's name, or its cut form.
    std::string stem;
    std::string job;
    // Under the form earlier versions gave a fresh entry: ".<target>.~replacing-<pid>-<n>".
    bool earlierForm = false;
    // Followed by ".err": earlier versions renamed an entry so before they removed it.
    bool beingRemoved = false;
};

// The parts of a side name; nothing for any other name.
std::optional<SideName> parseSideName(std::string_view name);

// The side name is of the target's name (its stem in either form).
bool isSideNameOf(const SideName& side, std::string_view targetName);

// The job that gave entry its side name has stopped: it is of an earlier boot, or of a process that
// no longer runs, or of a job of this process that has ended. Of the earlier form, where only the
// process id tells, an entry counts as left behind when no such process runs, when the id is this
// program's own (which never gives that form), or when the process started after the entry was
// last changed (a restart gave the id to another process). A removal that stopped part way (".err")
// is left behind.
bool hasStopped(const SideName& side, const std::filesystem::path& entry);

} // namespace platform
