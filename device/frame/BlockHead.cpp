/*
 * Validates the 16-byte head of a sample block, signature before checksum, and uses that to tell
 * which end of a stored block carries it.
 */
#include "device/frame/BlockHead.h"

#include "device/frame/XorChecksum.h"

int checkBlockHead(const uint8_t* head)
{
    for (size_t i = 0; i < sizeof BlockHead::Signature; ++i) {
        if (head[i] != BlockHead::Signature[i]) {
            return HeadSignatureWrong;
        }
    }
    if (xorChecksum(head, BlockHead::ChecksumOffset) != head[BlockHead::ChecksumOffset]) {
        return HeadChecksumWrong;
    }
    return HeadValid;
}

bool isFrameHeadValid(const uint8_t* head)
{
    return checkBlockHead(head) == HeadValid;
}

bool isHeadFirstBlock(const uint8_t* block, size_t length)
{
    if (block == nullptr || length < BlockHead::Size) {
        return false;
    }
    // A valid tail wins even if the front is valid too; at length 16 both are the same bytes,
    // giving false.
    return !isFrameHeadValid(block + length - BlockHead::Size) && isFrameHeadValid(block);
}
