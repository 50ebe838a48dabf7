/*
 * Exercises named shared memory between objects and between real processes: how a name becomes a
 * POSIX object name, how a block is created, opened, written, withdrawn and replaced, and what its
 * mutex does when a holder dies. Parent and child keep step through signal() and await(), and the
 * child's own verdict reaches the parent through join(). Some checks go beneath the class with
 * shm_open, to read permission bits or overwrite header fields. The header is three 32-bit
 * integers directly before the payload: a mark that is 1 on a fresh block, the capacity and the
 * used length.
 */
#include "platform/SharedMemoryBlock.h"

#include <array>
#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/SharedObjectName.h"
#include "testing/ChildProcess.h"
#include "testing/SharedNames.h"

namespace {

using platform::NamedMutex;
using platform::SharedMemoryBlock;
using platform::sharedObjectName;
using testing_support::ChildProcess;

class SharedMemoryTest : public testing::Test {
protected:
    std::string id(const std::string& name) { return names_.unique(name); }

private:
    testing_support::SharedNames names_;
};

// Steps back from the payload pointer to the header and copies its three fields under the block's
// lock, so that no cooperating writer changes them halfway. The block must be open, since data()
// is null otherwise.
std::array<int32_t, 3> header(SharedMemoryBlock& block)
{
    std::array<int32_t, 3> fields {};
    block.lock();
    std::memcpy(fields.data(), block.data() - SharedMemoryBlock::headerBytes, sizeof fields);
    block.unlock();
    return fields;
}

// Takes the POSIX name with its leading slash, as sharedObjectName() returns it. The mask drops
// the file type bits and leaves the permissions, such as 0660.
mode_t objectMode(const std::string& posixName)
{
    int fd = shm_open(posixName.c_str(), O_RDONLY, 0);
    struct stat info {};
    fstat(fd, &info);
    ::close(fd);
    return info.st_mode & 0777;
}

TEST(SharedObjectNameTest, EscapesWhatAPosixNameCannotHold)
{
    struct Case {
        std::string name;
        std::string expected;
    };
    // A space, a slash, the percent sign and a byte outside ASCII each become a percent sign and
    // two upper-case hex digits; the slash in front is added by the function.
    const Case cases[] = {
        { "SharedMirelData-R2600_GLOBAL", "/SharedMirelData-R2600_GLOBAL" },
        { "R2600_Pump 1/DE x", "/R2600_Pump%201%2FDE%20x" },
        { "100%", "/100%25" },
        { "caf\xE9", "/caf%E9" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sharedObjectName(c.name), c.expected) << c.name;
    }
    // Escaping keeps names apart that a plain replacement would merge.
    EXPECT_NE(sharedObjectName("a/b"), sharedObjectName("a_b"));
    // Holds because the percent sign is escaped as well: "a/b" gives "a%2Fb", while "a%2Fb" gives
    // "a%252Fb".
    EXPECT_NE(sharedObjectName("a/b"), sharedObjectName("a%2Fb"));
}

TEST(SharedObjectNameTest, OverlongNamesStayValidAndDistinct)
{
    // Each slash grows to three characters, so the escaped name would need 16 + 127 * 3 = 397 of
    // them, more than the 255 that Linux allows. The two inputs differ in their last character
    // alone, which plain truncation would lose.
    std::string first(127, '/');
    std::string second = first;
    second.back() = '\\';
    const std::string a = sharedObjectName("SharedMirelData-" + first);
    const std::string b = sharedObjectName("SharedMirelData-" + second);
    // The extra one is for the leading slash, which does not count towards NAME_MAX.
    EXPECT_LE(a.size(), static_cast<size_t>(NAME_MAX) + 1);
    EXPECT_EQ(a.find('/', 1), std::string::npos);
    EXPECT_EQ(a.rfind("/SharedMirelData-%2F", 0), 0u);
    EXPECT_NE(a, b);
    // The shortened name must depend on the input alone, or two processes would not meet at the
    // same object.
    EXPECT_EQ(a, sharedObjectName("SharedMirelData-" + first));
}

TEST_F(SharedMemoryTest, FreshBlockHasItsHeaderAZeroPayloadAndGroupAccessOnly)
{
    const std::string name = id("fresh");
    SharedMemoryBlock block(name);
    ASSERT_TRUE(block.create(33));
    EXPECT_EQ(block.accessMode(), SharedMemoryBlock::ReadWrite);
    // Initialised mark 1, capacity 33 and used length 0: creating a block writes no payload
    // length.
    EXPECT_EQ(header(block), (std::array<int32_t, 3> { 1, 33, 0 }));
    const uint8_t* payload = block.data();
    ASSERT_NE(payload, nullptr);
    EXPECT_TRUE(std::all_of(payload, payload + 33, [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(objectMode(block.mappingName()), 0660u);
    // The mutex is a shared memory object of its own beside the data, so its permissions are
    // checked separately.
    EXPECT_EQ(objectMode(sharedObjectName("SharedMirelMutex-" + name)), 0660u);
}

TEST_F(SharedMemoryTest, WriteBoundsAndUsedLength)
{
    const std::string name = id("bounds");
    SharedMemoryBlock block(name);
    ASSERT_TRUE(block.create(8));
    const std::vector<uint8_t> bytes { 1, 2, 3, 4, 5, 6, 7, 8, 9 };
    ASSERT_TRUE(block.write(bytes.data(), 5));
    // Nine bytes exceed the capacity of 8 and a negative length is no length. Both are refused
    // before anything changes, so the used length stays at 5 and the fifth byte keeps its value.
    EXPECT_FALSE(block.write(bytes.data(), 9));
    EXPECT_FALSE(block.write(bytes.data(), -1));
    EXPECT_EQ(block.usedSize(), 5);
    EXPECT_EQ(block.data()[4], 5);
    ASSERT_TRUE(block.write(bytes.data(), 0));
    EXPECT_EQ(block.usedSize(), 0);
    EXPECT_EQ(block.data()[4], 5) << "an empty write leaves the payload";
}

TEST_F(SharedMemoryTest, AccessModesDecideWhoMayWrite)
{
    const std::string name = id("modes");
    SharedMemoryBlock publisher(name);
    ASSERT_TRUE(publisher.create(4));
    const int32_t value = 0x01020304;

    SharedMemoryBlock other(name);
    // The same object is opened three times in a row without a close() between; each successful
    // open replaces the access mode of the one before.
    ASSERT_TRUE(other.open(SharedMemoryBlock::Read));
    EXPECT_FALSE(other.write(&value, 4));
    ASSERT_TRUE(other.open(SharedMemoryBlock::Write));
    EXPECT_TRUE(other.write(&value, 4));
    ASSERT_TRUE(other.open(SharedMemoryBlock::ReadWrite));
    int32_t back = 0;
    // In and out: the room in the buffer on entry, the number of bytes copied on return.
    int32_t length = 4;
    ASSERT_TRUE(other.read(&back, length));
    EXPECT_EQ(back, value);
    EXPECT_FALSE(other.open(static_cast<SharedMemoryBlock::Access>(3)));

    // With no block behind it, the object answers with zeros, false and null, so callers may ask
    // before an open has succeeded.
    SharedMemoryBlock missing(id("missing"));
    EXPECT_FALSE(missing.open(SharedMemoryBlock::Read));
    EXPECT_EQ(missing.isInitialised(), 0);
    EXPECT_EQ(missing.capacity(), 0);
    EXPECT_EQ(missing.usedSize(), 0);
    EXPECT_FALSE(missing.invalidate());
    EXPECT_EQ(missing.data(), nullptr);
}

TEST_F(SharedMemoryTest, TwoProcessesShareABlockUntilThePublisherWithdrawsIt)
{
    const std::string name = id("shared");
    // The child publishes, signals, and waits with the block still open. The parent's first signal
    // makes it withdraw the block, the second lets it finish, so the parent's checks fall between
    // known states.
    ChildProcess publisher([&](ChildProcess& self) {
        SharedMemoryBlock block(name);
        const uint8_t bytes[3] = { 7, 8, 9 };
        bool ok = block.create(33) && block.write(bytes, 3);
        self.signal();
        self.await();
        ok = ok && block.invalidate();
        self.signal();
        self.await();
        return ok;
    });
    ASSERT_TRUE(publisher.await());

    SharedMemoryBlock reader(name);
    ASSERT_TRUE(reader.open(SharedMemoryBlock::Read));
    EXPECT_EQ(reader.capacity(), 33);
    std::array<uint8_t, 8> bytes {};
    int32_t length = 8;
    ASSERT_TRUE(reader.read(bytes.data(), length));
    // The read reports the 3 bytes in use, neither the 8 the buffer could take nor the 33 of the
    // capacity.
    EXPECT_EQ(length, 3);
    EXPECT_EQ(bytes[2], 9);

    // A second publisher of the same capacity joins the block with its contents; another capacity
    // is refused while the first publisher lives.
    SharedMemoryBlock second(name);
    EXPECT_FALSE(second.create(16));
    ASSERT_TRUE(second.create(33));
    EXPECT_EQ(second.usedSize(), 3);
    second.close();

    publisher.signal();
    ASSERT_TRUE(publisher.await());
    // The reader still has the withdrawn block open when it asks. No close() is called here, yet
    // afterwards it is closed and its data pointer is null, so a pointer taken earlier must not be
    // kept across such a call.
    EXPECT_EQ(reader.isInitialised(), 0);
    EXPECT_EQ(reader.accessMode(), SharedMemoryBlock::Closed);
    EXPECT_EQ(reader.data(), nullptr);
    EXPECT_FALSE(reader.open(SharedMemoryBlock::Read)) << "a withdrawn block cannot be opened";
    publisher.signal();
    EXPECT_EQ(publisher.join(), 0);
}

TEST_F(SharedMemoryTest, ReaderFindsTheBlockOfARestartedPublisher)
{
    const std::string name = id("restart");
    auto publishOnce = [&](int32_t capacity, uint8_t value) {
        // Captures by copy, because the capacity and value are parameters of the outer lambda and
        // end with its call.
        return ChildProcess([=](ChildProcess& self) {
            SharedMemoryBlock block(name);
            bool ok = block.create(capacity) && block.write(&value, 1);
            self.signal();
            self.await();
            return ok;
        });
    };
    // The first publisher crashes and leaves its block behind.
    {
        ChildProcess first = publishOnce(16, 1);
        ASSERT_TRUE(first.await());
        // Killed while it waits for a word that is not sent, so neither invalidate() nor a
        // destructor runs in it.
        first.killHard();
    }
    SharedMemoryBlock reader(name);
    ASSERT_TRUE(reader.open(SharedMemoryBlock::Read));
    EXPECT_EQ(reader.data()[0], 1);

    // The restarted publisher wants another capacity: the leftover is replaced, not refused.
    ChildProcess second = publishOnce(24, 2);
    ASSERT_TRUE(second.await());
    // The reader is still attached to the first publisher's object. It has to notice that this one
    // is obsolete and open the name again to reach the new block of 24 bytes.
    EXPECT_EQ(reader.isInitialised(), 0) << "the reader lets go of the leftover";
    ASSERT_TRUE(reader.open(SharedMemoryBlock::Read));
    EXPECT_EQ(reader.capacity(), 24);
    EXPECT_EQ(reader.data()[0], 2);
    second.signal();
    EXPECT_EQ(second.join(), 0);
}

TEST_F(SharedMemoryTest, LockOfAKilledHolderPassesToTheNextProcess)
{
    const std::string name = id("robust");
    SharedMemoryBlock block(name);
    ASSERT_TRUE(block.create(4));
    // Takes the lock through its own object and then waits, so the kill is certain to hit it while
    // it holds the mutex.
    ChildProcess holder([&](ChildProcess& self) {
        SharedMemoryBlock own(name);
        bool ok = own.open(SharedMemoryBlock::ReadWrite) && own.lock();
        self.signal();
        self.await();
        return ok;
    });
    ASSERT_TRUE(holder.await());
    holder.killHard();
    // A plain process-shared mutex would block here for good, as its owner can no longer unlock
    // it. The lock must be handed on and also be usable afterwards, which the unlock and the write
    // check.
    ASSERT_TRUE(block.lock());
    EXPECT_TRUE(block.unlock());
    const int32_t value = 5;
    EXPECT_TRUE(block.write(&value, 4)) << "the block's own operations take the mutex again";
}

TEST_F(SharedMemoryTest, MutexIsRecursiveAndExclusiveAcrossProcesses)
{
    const std::string name = id("group");
    NamedMutex mutex(name);
    ASSERT_TRUE(mutex.isValid());
    ASSERT_TRUE(mutex.lock());
    // The second lock by the same holder must not block; it raises the hold count to two, so two
    // unlocks are needed.
    ASSERT_TRUE(mutex.lock());
    ChildProcess contender([&](ChildProcess& self) {
        NamedMutex own(name);
        // Sent before the lock is tried, so the parent knows the contender is about to ask for it.
        // The second word is sent only after lock() has returned.
        self.signal();
        bool ok = own.lock();
        self.signal();
        return ok && own.unlock();
    });
    ASSERT_TRUE(contender.await());
    EXPECT_TRUE(mutex.unlock());
    // Still held once: the contender must not get through (a quiet pipe cannot prove it, but a
    // word on it shows the fault). Releasing the last hold lets it through.
    EXPECT_FALSE(contender.hasWord(std::chrono::milliseconds(100)));
    EXPECT_TRUE(mutex.unlock());
    EXPECT_TRUE(contender.await());
    EXPECT_EQ(contender.join(), 0);
    EXPECT_FALSE(mutex.unlock()) << "a mutex that is not held cannot be released";
}

TEST_F(SharedMemoryTest, DamagedHeadersAreNotTrusted)
{
    const std::string name = id("damaged");
    SharedMemoryBlock block(name);
    ASSERT_TRUE(block.create(8));
    // Another writer breaks the used length: reads refuse it rather than copy past the payload.
    int fd = shm_open(block.mappingName().c_str(), O_RDWR, 0);
    ASSERT_GE(fd, 0);
    const int32_t badUsed = 1000;
    // The used length is the third field, at byte offset 8. The value 1000 is beyond both the
    // capacity of 8 and the 64 bytes of the buffer.
    ASSERT_EQ(pwrite(fd, &badUsed, 4, 8), 4);
    std::array<uint8_t, 64> buffer {};
    int32_t length = 64;
    EXPECT_FALSE(block.read(buffer.data(), length));
    // A refused read sets the length to 0, so a caller that overlooks the result finds no bytes to
    // use.
    EXPECT_EQ(length, 0);
    EXPECT_EQ(block.usedSize(), 0);

    // A header claiming more payload than the object holds is not mapped.
    const int32_t badCapacity = 1 << 20;
    // The capacity is the second field, at offset 4. It now claims 1048576 bytes in an object made
    // for 8, and touching pages past the end of a mapped object raises SIGBUS.
    ASSERT_EQ(pwrite(fd, &badCapacity, 4, 4), 4);
    ::close(fd);
    SharedMemoryBlock reader(name);
    EXPECT_FALSE(reader.open(SharedMemoryBlock::Read));
    EXPECT_EQ(reader.capacity(), 0);
}

TEST_F(SharedMemoryTest, FixedReadsAndIntegerWritesOpenTheBlockThemselves)
{
    const std::string name = id("fixed");
    SharedMemoryBlock publisher(name);
    ASSERT_TRUE(publisher.create(8));
    const uint8_t bytes[4] = { 1, 2, 3, 4 };
    ASSERT_TRUE(publisher.write(bytes, 4));

    SharedMemoryBlock reader(name);
    std::array<uint8_t, 8> record;
    record.fill(0xEE);
    // No open() comes first. Four of the 8 bytes asked for are in use, so the call succeeds and
    // fills only those, which the 0xEE filling makes visible.
    ASSERT_TRUE(reader.readFixed(record.data(), 8));
    EXPECT_EQ(record, (std::array<uint8_t, 8> { 1, 2, 3, 4, 0xEE, 0xEE, 0xEE, 0xEE }))
        << "bytes the block does not hold keep their content";

    SharedMemoryBlock requester(name);
    // Also without an open(). The integer replaces the four bytes 1, 2, 3, 4 with 1, 0, 0, 0 in
    // little-endian order.
    ASSERT_TRUE(requester.writeInt(1));
    EXPECT_EQ(publisher.usedSize(), 4);
    EXPECT_EQ(publisher.data()[0], 1);
    EXPECT_EQ(publisher.data()[1], 0);

    // Withdraws the block for everyone, though the requester did not create it: the publisher sees
    // it gone and the reader's next fixed read fails and leaves it closed.
    requester.reset();
    EXPECT_EQ(publisher.isInitialised(), 0);
    EXPECT_FALSE(reader.readFixed(record.data(), 8));
    EXPECT_EQ(reader.accessMode(), SharedMemoryBlock::Closed);
}

} // namespace
