#include "platform/SideName.h"

#include <array>
#include <atomic>
#include <charconv>
#include <climits>
#include <ctime>
#include <fstream>
#include <limits>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "platform/NameHash.h"
#include "platform/Process.h"

namespace platform {

namespace {

struct KindTag {
    SideKind kind;
    std::string_view tag;
};
constexpr std::array<KindTag, 3> kindTags { {
    { SideKind::Fresh, ".~replacing-" },
    { SideKind::Earlier, ".~replaced-" },
    { SideKind::Plan, ".~placing-" },
} };
constexpr std::string_view removingSuffix = ".err";
constexpr size_t bootDigits = 16;

constexpr size_t digitsOf(size_t digits10)
{
    return digits10 + 1;
}

// What a side name adds to its stem at most: the dot, the longest tag and the longest mark.
constexpr size_t sideExtra = 1 + kindTags[0].tag.size() + bootDigits + 1
    + digitsOf(std::numeric_limits<uint64_t>::digits10) + 1 + digitsOf(std::numeric_limits<pid_t>::digits10) + 1
    + digitsOf(std::numeric_limits<unsigned>::digits10);
// The same for the earlier form, whose mark was the process id and a number.
constexpr size_t earlierFormExtra = 1 + kindTags[0].tag.size() + digitsOf(std::numeric_limits<pid_t>::digits10) + 1
    + digitsOf(std::numeric_limits<unsigned>::digits10);

// The target's name, or where a side name would pass the system's limit on a name, its start ended
// by a hash of the whole name: a target has one stem, and targets that start alike have their own.
std::string stemOf(std::string_view name, size_t extra)
{
    if (name.size() + extra <= NAME_MAX) {
        return std::string(name);
    }
    const std::string hash = nameHash(name);
    size_t kept = NAME_MAX - extra - hash.size();
    // Not within a character: the stem stays valid UTF-8 where the name is.
    while (kept > 0 && (static_cast<unsigned char>(name[kept]) & 0xC0) == 0x80) {
        --kept;
    }
    return std::string(name.substr(0, kept)) + hash;
}

// The boot of the machine, the same for every process until the next restart: 64 bits folded from
// the kernel's random boot id.
const std::string& bootMark()
{
    static const std::string mark = [] {
        std::ifstream file("/proc/sys/kernel/random/boot_id");
        std::string id;
        std::getline(file, id);
        std::array<uint64_t, 2> halves {};
        size_t digits = 0;
        for (char c : id) {
            uint64_t value = 0;
            if (std::from_chars(&c, &c + 1, value, 16).ec != std::errc()) {
                continue;
            }
            uint64_t& half = halves[(digits++ / bootDigits) % 2];
            half = half << 4 | value;
        }
        return fmt::format("{:016x}", halves[0] ^ halves[1]);
    }();
    return mark;
}

// The start time of this process, read again after a fork.
uint64_t ownStartTime()
{
    static std::mutex lock;
    static pid_t known = 0;
    static uint64_t startTime = 0;
    std::lock_guard guard(lock);
    if (known != ::getpid()) {
        known = ::getpid();
        startTime = processStartTime(known).value_or(0);
    }
    return startTime;
}

// The numbers of this process's jobs that run.
std::mutex heldLock;
std::set<unsigned>& heldNumbers()
{
    static std::set<unsigned> numbers;
    return numbers;
}

bool isHeld(unsigned number)
{
    std::lock_guard guard(heldLock);
    return heldNumbers().count(number) != 0;
}

template <typename Number> bool parseNumber(std::string_view text, Number& number, int base = 10)
{
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number, base);
    return !text.empty() && error == std::errc() && stop == end;
}

// The mark's fields, split at '-'.
std::vector<std::string_view> fieldsOf(std::string_view job)
{
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (size_t dash = job.find('-'); dash != std::string_view::npos; dash = job.find('-', start)) {
        fields.push_back(job.substr(start, dash - start));
        start = dash + 1;
    }
    fields.push_back(job.substr(start));
    return fields;
}

// Whose job a mark is.
struct Owner {
    std::string_view boot; // empty in the earlier form
    uint64_t startTime = 0;
    pid_t pid = 0;
    unsigned number = 0;
};

// "<boot>-<start time>-<pid>-<number>", or in the earlier form "<pid>-<number>".
bool parseOwner(std::string_view job, bool earlierForm, Owner& owner)
{
    const std::vector<std::string_view> fields = fieldsOf(job);
    if (earlierForm) {
        return fields.size() == 2 && parseNumber(fields[0], owner.pid) && owner.pid > 0
            && parseNumber(fields[1], owner.number);
    }
    uint64_t boot = 0;
    if (fields.size() != 4 || fields[0].size() != bootDigits || !parseNumber(fields[0], boot, 16)
        || !parseNumber(fields[1], owner.startTime) || !parseNumber(fields[2], owner.pid) || owner.pid <= 0
        || !parseNumber(fields[3], owner.number)) {
        return false;
    }
    owner.boot = fields[0];
    return true;
}

int64_t nanosecondsOf(clockid_t clock)
{
    struct timespec now { };
    ::clock_gettime(clock, &now);
    return int64_t { now.tv_sec } * 1'000'000'000 + now.tv_nsec;
}

// Of the earlier form: the process started after the entry was last changed, so it cannot be the
// one writing it. A few seconds' margin covers the coarse times of FAT discs.
bool startedAfterLastChange(uint64_t startTicks, const std::filesystem::path& entry)
{
    struct stat info { };
    if (::lstat(entry.c_str(), &info) != 0) {
        return false;
    }
    const int64_t ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    const int64_t sinceStart = nanosecondsOf(CLOCK_BOOTTIME)
        - static_cast<int64_t>(startTicks) * (1'000'000'000 / (ticksPerSecond > 0 ? ticksPerSecond : 100));
    const int64_t started = nanosecondsOf(CLOCK_REALTIME) - sinceStart;
    const int64_t changed = int64_t { info.st_mtim.tv_sec } * 1'000'000'000 + info.st_mtim.tv_nsec;
    constexpr int64_t margin = 5'000'000'000;
    return started > changed + margin;
}

} // namespace

JobMark::JobMark()
{
    static std::atomic<unsigned> counter { 0 };
    number_ = counter++;
    text_ = fmt::format("{}-{}-{}-{}", bootMark(), ownStartTime(), ::getpid(), number_);
    std::lock_guard guard(heldLock);
    heldNumbers().insert(number_);
    held_ = true;
}

JobMark::~JobMark()
{
    release();
}

JobMark::JobMark(JobMark&& other) noexcept
    : text_(std::move(other.text_))
    , number_(other.number_)
    , held_(std::exchange(other.held_, false))
{
}

JobMark& JobMark::operator=(JobMark&& other) noexcept
{
    if (this != &other) {
        release();
        text_ = std::move(other.text_);
        number_ = other.number_;
        held_ = std::exchange(other.held_, false);
    }
    return *this;
}

void JobMark::release()
{
    if (held_) {
        std::lock_guard guard(heldLock);
        heldNumbers().erase(number_);
        held_ = false;
    }
}

std::filesystem::path JobMark::sideName(const std::filesystem::path& target, SideKind kind) const
{
    std::string name = ".";
    name += stemOf(target.filename().string(), sideExtra);
    for (const KindTag& tag : kindTags) {
        if (tag.kind == kind) {
            name += tag.tag;
        }
    }
    name += text_;
    return target.parent_path() / name;
}

std::optional<SideName> parseSideName(std::string_view name)
{
    SideName side;
    if (name.size() > removingSuffix.size() && name.substr(name.size() - removingSuffix.size()) == removingSuffix) {
        name.remove_suffix(removingSuffix.size());
        side.beingRemoved = true;
    }
    const size_t tagStart = name.rfind(".~");
    if (name.empty() || name.front() != '.' || tagStart == std::string_view::npos || tagStart < 2) {
        return std::nullopt;
    }
    for (const KindTag& tag : kindTags) {
        if (name.substr(tagStart, tag.tag.size()) != tag.tag) {
            continue;
        }
        side.kind = tag.kind;
        side.stem = std::string(name.substr(1, tagStart - 1));
        side.job = std::string(name.substr(tagStart + tag.tag.size()));
        Owner owner;
        if (parseOwner(side.job, false, owner)) {
            return side;
        }
        side.earlierForm = true;
        if (tag.kind == SideKind::Fresh && parseOwner(side.job, true, owner)) {
            return side;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

bool isSideNameOf(const SideName& side, std::string_view targetName)
{
    return side.stem == targetName || side.stem == stemOf(targetName, sideExtra)
        || side.stem == stemOf(targetName, earlierFormExtra);
}

bool hasStopped(const SideName& side, const std::filesystem::path& entry)
{
    Owner owner;
    if (side.beingRemoved || !parseOwner(side.job, side.earlierForm, owner)) {
        return true;
    }
    if (side.earlierForm) {
        const std::optional<uint64_t> started = processStartTime(owner.pid);
        return owner.pid == ::getpid() || !started || startedAfterLastChange(*started, entry);
    }
    if (owner.boot != bootMark()) {
        return true;
    }
    if (owner.pid == ::getpid() && owner.startTime == ownStartTime()) {
        return !isHeld(owner.number);
    }
    return processStartTime(owner.pid) != owner.startTime;
}

} // namespace platform
