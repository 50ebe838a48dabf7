#include "device/source/RingPool.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

// Oldest first; room for one more than are kept, so giving back never allocates.
struct Pool {
    Pool() { rings.reserve(RingPool::keptRings + 1); }
    std::mutex lock;
    std::vector<platform::HugePageBuffer> rings;
};

// Never destroyed, so sources that end during the process's exit still find it.
Pool& pool()
{
    static Pool* kept = new Pool;
    return *kept;
}

} // namespace

namespace RingPool {

platform::HugePageBuffer take(size_t bytes)
{
    {
        Pool& p = pool();
        std::lock_guard guard(p.lock);
        const auto found = std::find_if(
            p.rings.begin(), p.rings.end(), [bytes](const auto& ring) { return ring.size() == bytes; });
        if (found != p.rings.end()) {
            platform::HugePageBuffer ring = std::move(*found);
            p.rings.erase(found);
            return ring;
        }
    }
    return platform::HugePageBuffer(bytes);
}

void give(platform::HugePageBuffer ring)
{
    if (ring.empty()) {
        return;
    }
    platform::HugePageBuffer dropped;
    Pool& p = pool();
    std::lock_guard guard(p.lock);
    p.rings.push_back(std::move(ring));
    if (p.rings.size() > keptRings) {
        dropped = std::move(p.rings.front());
        p.rings.erase(p.rings.begin());
    }
}

} // namespace RingPool
