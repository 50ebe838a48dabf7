/*
 * Creates the default blocks on the first call and shares them afterwards.
 */
#include "core/result/ResultEntry.h"

const std::shared_ptr<const ResultBlocks>& ResultBlocks::defaults()
{
    static const auto blocks = std::make_shared<const ResultBlocks>();
    return blocks;
}
