/*
 * Collects ids while a test runs and unlinks the system objects they may stand for at the end. The
 * ids are stored as given; objects() expands them into system names when asked.
 */
#include "testing/SharedNames.h"

#include <sys/mman.h>
#include <unistd.h>

#include "online/cell/OnlineCell.h"
#include "platform/SharedObjectName.h"
#include "server/engine/EngineStatus.h"

namespace testing_support {

SharedNames::~SharedNames()
{
    // Many of these names may never have been created; unlinking a missing one just fails, and the
    // result is ignored.
    for (const auto& object : objects()) {
        shm_unlink(object.c_str());
    }
}

std::string SharedNames::unique(const std::string& name)
{
    // The process id keeps processes apart, but the same name asked for twice in one process gives
    // the same result.
    std::string result = "orvtest " + std::to_string(getpid()) + "/" + name;
    remember(result);
    return result;
}

void SharedNames::remember(const std::string& id) { ids_.push_back(id); }

void SharedNames::rememberCell(const std::string& name)
{
    for (const char* block : { "STATUS", "PARAM", "HEAD", "DATA" }) {
        remember(k6200::OnlineCell::blockId(name, block));
    }
    remember(k6200::OnlineCell::groupMutexName(name));
}

void SharedNames::rememberEngine()
{
    for (const char* id : { r2616::globalBlockId, r2616::multiplexerBlockId, r2616::onlineBoardBlockId,
             r2616::watchdogBlockId, r2616::stopRequestBlockId, r2616::timeSetConfirmBlockId }) {
        remember(id);
    }
    for (int32_t card = 0; card < r2616::maxCardCount; ++card) {
        remember(r2616::cardBlockId(card));
    }
}

std::vector<std::string> SharedNames::objects() const
{
    std::vector<std::string> objects;
    for (const auto& id : ids_) {
        // Each id yields three candidates, as it is not recorded which kind it was: a cell's five
        // ids give 15 names.
        for (const char* prefix : { "SharedMirelData-", "SharedMirelMutex-", "" }) {
            objects.push_back(platform::sharedObjectName(prefix + id));
        }
    }
    return objects;
}

} // namespace testing_support
