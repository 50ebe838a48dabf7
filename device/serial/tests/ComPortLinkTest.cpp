/*
 * Runs a ComPortLink against a pseudo-terminal whose far end the test plays, so real opens,
 * terminal settings, timeouts and hang-ups are exercised without hardware. Fixture tests start
 * with an open link at 115200 baud; they script the peer's answer, send a command and then check
 * the link's state, error codes and whether the port is still held. The remaining tests build
 * their own link because they need a failing open or a log file.
 */
#include "device/serial/ComPortLink.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "core/log/Log.h"
#include "platform/FsPath.h"
#include "testing/PtyPeer.h"
#include "testing/TempDir.h"

namespace {

using testing_support::PtyPeer;

class ComPortLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so the tests can rely on an open
        // link.
        ASSERT_FALSE(peer.path().empty()) << "no pseudo-terminal";
        ASSERT_TRUE(link.open(L"MULTIPLEXER", 3, peer.path(), 115200, true, true));
    }

    bool send(const std::string& command) { return link.sendCommand(command.data(), command.size(), true); }
    // The terminal refuses opens by others (but the superuser).
    bool exclusive() const
    {
        // Exclusive mode belongs to the terminal, not to one descriptor, so the peer's own
        // descriptor shows what the link has set.
        int set = 0;
        return ::ioctl(peer.terminal(), TIOCGEXCL, &set) == 0 && set != 0;
    }

    PtyPeer peer;
    ComPortLink link;
};

} // namespace

// Port numbers count from 1 and the device files from 0, so port 3 is ttyS2; zero and negative
// numbers have no path.
TEST(ComPortLinkPorts, PortNumbersNameTheMachinesSerialPorts)
{
    EXPECT_EQ(ComPortLink::devicePath(1), "/dev/ttyS0");
    EXPECT_EQ(ComPortLink::devicePath(3), "/dev/ttyS2");
    EXPECT_EQ(ComPortLink::devicePath(0), "");
    EXPECT_EQ(ComPortLink::devicePath(-1), "");
}

TEST(ComPortLinkPorts, OpenFailuresCloseAndRecordTheError)
{
    ComPortLink link;
    EXPECT_FALSE(link.open(L"RELAY", 7, "/nonexistent/tty", 115200, true, true));
    EXPECT_EQ(link.name(), L"RELAY (COM7):");
    EXPECT_EQ(link.state(), ComPortLink::ConnectionError);
    EXPECT_EQ(link.lastError(), uint32_t(ENOENT));
    EXPECT_FALSE(link.isOpen());
    EXPECT_FALSE(link.transact("INIT;", 5, true));

    // The terminal exists this time, so the rate is what fails: 12345 is not one of the standard
    // termios speeds.
    PtyPeer peer;
    ASSERT_FALSE(peer.path().empty());
    EXPECT_FALSE(link.open(L"RELAY", 7, peer.path(), 12345, true, true));
    EXPECT_EQ(link.lastError(), uint32_t(EINVAL));
    EXPECT_FALSE(link.isOpen());

    // Without a device path the port number has to name one, and 0 names none.
    EXPECT_FALSE(link.open(L"RELAY", 0, 115200, false, false));
    EXPECT_EQ(link.state(), ComPortLink::ConnectionError);
}

TEST_F(ComPortLinkTest, OpenConfiguresARawEightNOnePort)
{
    EXPECT_EQ(link.name(), L"MULTIPLEXER (COM3):");
    EXPECT_EQ(link.state(), ComPortLink::Ok);
    EXPECT_TRUE(link.isOpen());

    termios settings{};
    ASSERT_EQ(::tcgetattr(peer.terminal(), &settings), 0);
    // CSIZE is a mask over several bits, so the masked value is compared as a whole with CS8.
    EXPECT_EQ(settings.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(settings.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(settings.c_iflag & (IXON | IXOFF | INPCK), 0u);
    EXPECT_EQ(settings.c_lflag & (ICANON | ECHO), 0u);
    EXPECT_EQ(::cfgetospeed(&settings), speed_t(B115200));
}

// The cases share one link and their order matters, because the device error outlives the exchange
// that set it. "ERR:1F;" sets 0x1F = 31, the following "ACK;" and "NAK;" leave it at 31, and
// "ERR:;" without digits turns it into -1. A wrong answer is still an answer, so the port stays
// open throughout.
TEST_F(ComPortLinkTest, AnswersDecideTheOutcome)
{
    struct Case {
        std::string answer;
        bool acknowledged;
        int32_t state;
        int32_t deviceError;
    };
    const Case cases[] = {
        {"ACK;", true, ComPortLink::Ok, 0},
        {"ACKX;", false, ComPortLink::UnexpectedAnswer, 0},
        {"ERR:1F;", false, ComPortLink::UnexpectedAnswer, 31},
        {"ACK;", true, ComPortLink::Ok, 31},
        {"NAK;", false, ComPortLink::UnexpectedAnswer, 31}, // not an error line: the code stays
        {"ERR:;", false, ComPortLink::UnexpectedAnswer, -1},
    };
    for (const Case& c : cases) {
        peer.answer(c.answer);
        EXPECT_EQ(send("MPX:a;"), c.acknowledged) << c.answer;
        EXPECT_EQ(peer.received(), "MPX:a;");
        EXPECT_EQ(link.answer(), c.answer);
        EXPECT_EQ(link.state(), c.state) << c.answer;
        EXPECT_EQ(link.deviceError(), c.deviceError) << c.answer;
        EXPECT_TRUE(link.isOpen());
    }
}

TEST_F(ComPortLinkTest, TransactReadsOneLineAndLeavesTheRest)
{
    peer.answer("RDY;ACK;");
    ASSERT_TRUE(link.transact("INIT;", 5, true));
    EXPECT_EQ(link.answer(), "RDY;");
    EXPECT_EQ(link.bytesWritten(), 5u);
    // No new answer is scripted, so this command can succeed only on the "ACK;" left over from the
    // first exchange.
    EXPECT_TRUE(send("TBI;"));
}

TEST_F(ComPortLinkTest, FifteenBytesWithoutSemicolonAreUnexpected)
{
    // Sixteen characters come before the semicolon; reading stops after fifteen, so the answer
    // lacks the final F and the terminator.
    peer.answer("0123456789ABCDEF;");
    EXPECT_FALSE(send("WDT:1F;"));
    EXPECT_EQ(link.answer(), "0123456789ABCDE");
    EXPECT_EQ(link.state(), ComPortLink::UnexpectedAnswer);
    EXPECT_TRUE(link.isOpen());
}

// Unlike a wrong answer, no answer at all closes the port, and the next command needs a fresh
// open.
TEST_F(ComPortLinkTest, SilentDeviceFailsWithinAboutASecondAndClosesThePort)
{
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(send("MPX:1;"));
    const auto waited = std::chrono::steady_clock::now() - start;
    // The lower bound shows that the link really waited instead of failing at once; the upper one
    // leaves room for a slow machine.
    EXPECT_GE(waited, std::chrono::milliseconds(900));
    EXPECT_LT(waited, std::chrono::seconds(10));
    EXPECT_EQ(link.state(), ComPortLink::ConnectionError);
    EXPECT_FALSE(link.isOpen());
    EXPECT_EQ(link.lastError(), uint32_t(ETIMEDOUT));

    // The owner opens it again before its next command.
    ASSERT_TRUE(link.open(L"MULTIPLEXER", 3, peer.path(), 115200, false, true));
    // The second open has to claim the terminal exclusively again, as the first one did.
    EXPECT_TRUE(exclusive());
    peer.answer("ACK;");
    EXPECT_TRUE(send("MPX:1;"));
}

// A vanished device ends like a silent one, with a connection error and a closed port.
TEST_F(ComPortLinkTest, DeviceGoneIsAConnectionError)
{
    peer.hangUp();
    EXPECT_FALSE(send("MPX:1;"));
    EXPECT_EQ(link.state(), ComPortLink::ConnectionError);
    EXPECT_FALSE(link.isOpen());
}

// While the link holds the port no other program opens it; once closed, the port takes an open
// again, also while the device's end stays open.
TEST_F(ComPortLinkTest, CloseReleasesThePort)
{
    EXPECT_TRUE(exclusive());
    link.close();
    EXPECT_FALSE(link.isOpen());
    EXPECT_FALSE(exclusive());
    EXPECT_FALSE(link.transact("TBI;", 4, false));
    // Closing a link that is already closed has to be harmless.
    link.close();

    // The path is valid and only the rate is refused, so the terminal could be left claimed if the
    // failing open did not release it.
    ComPortLink failed;
    ASSERT_FALSE(failed.open(L"RELAY", 7, peer.path(), 12345, false, false));
    EXPECT_FALSE(exclusive()) << "an open that failed leaves the port to others";
}

TEST(ComPortLinkLog, LinesArePrefixedWithTheLinkName)
{
    testing_support::TempDir dir;
    Log::instance().open(platform::widePath(dir.path()), L"serial");
    PtyPeer peer;
    ASSERT_FALSE(peer.path().empty());
    {
        // The inner scope ends the link before the log is read, so the lines for opening, exchange
        // and closing have all been issued by then.
        ComPortLink link;
        ASSERT_TRUE(link.open(L"MULTIPLEXER", 3, peer.path(), 115200, true, true));
        peer.answer("ERR:1F;");
        const std::string command = "MPX:a;";
        EXPECT_FALSE(link.sendCommand(command.data(), command.size(), true));
        link.close();
    }
    Log::instance().beginExport();
    const auto bytes = testing_support::readBytes(platform::fsPath(Log::instance().currentFile()));
    const std::string lines(bytes.begin(), bytes.end());
    EXPECT_NE(lines.find("MULTIPLEXER (COM3): opened"), std::string::npos) << lines;
    EXPECT_NE(lines.find("MULTIPLEXER (COM3): UNEXPECTED ANSWER MPX:a; -> ERR:1F;"), std::string::npos) << lines;
    EXPECT_NE(lines.find("MULTIPLEXER (COM3): closed"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("sending"), std::string::npos) << "exchanges log at detail level only";
}
