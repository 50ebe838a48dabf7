/*
 * Answers the calibration station's commands on a serial line. The loop reads up to a terminator,
 * takes one packet and passes it to servePacket, which chooses the action by the first character
 * and sends the answer. Settings travel from text into the thread's own copy and from there to the
 * engine; results come back as copies and leave as text. Packing, unpacking and the file name rule
 * are free functions that need no device.
 */
#include "device/calibration/KpThread.h"

#include "core/config/CalibrationTexts.h"
#include "core/log/Log.h"
#include "core/textfile/StringUtils.h"
#include "device/calibration/KpEngine.h"
#include "device/ftdi/CommDevFtdi.h"
#include "platform/WideText.h"

namespace {

// Ends packets in both directions, so a settings text cannot hold this character.
constexpr char terminator = ';';
constexpr char answerOk = '1';
constexpr char answerNo = '0';
constexpr char answerUnknown = '?';

// Bridge driver values for 8 data bits, 1 stop bit, no parity.
constexpr uint8_t bits8 = 8;
constexpr uint8_t stopBits1 = 0;
constexpr uint8_t parityNone = 0;

} // namespace

bool openCommPort(CommDevFtdi& device, CommThread& errorSink, const CommSettings& settings, uint32_t readMs, uint32_t writeMs)
{
    // The adapter has to be open before it takes any setting. A later step that fails returns with
    // the adapter still open.
    if (!device.open(settings.descriptor)) {
        errorSink.setError(L"Error open");
        return false;
    }
    if (!device.SetTimeouts(readMs, writeMs)) {
        errorSink.setError(L"Error set timeouts");
        return false;
    }
    if (!device.SetDataCharacteristics(bits8, stopBits1, parityNone)) {
        errorSink.setError(L"Error set data characteristics");
        return false;
    }
    if (!device.SetBaudRate(settings.baud)) {
        errorSink.setError(L"Error set baud rate");
        return false;
    }
    return true;
}

namespace kpProtocol {

std::string buildAnswer(char code, std::string_view data)
{
    // Gives "1;" without data and "1:abc;" with the data abc, so empty data looks the same as
    // none.
    std::string answer(1, code);
    if (!data.empty()) {
        answer += ':';
        answer += data;
    }
    answer += terminator;
    return answer;
}

std::string settingsText(std::string_view packet)
{
    const size_t colon = packet.find(':');
    // A packet without a colon yields an empty text, which names no setting.
    if (colon == std::string_view::npos) {
        return {};
    }
    const std::string_view rest = packet.substr(colon + 1);
    // When no terminator follows, find returns npos and substr takes the rest of the packet, so
    // the text is the same with or without it.
    return std::string(rest.substr(0, rest.find(terminator)));
}

bool isBareFileName(std::wstring_view name)
{
    // An empty name passes, since it holds no folder. The two dot names have no slash but still
    // mean folders, so they are refused by name.
    return name.find_first_of(L"/\\") == std::wstring_view::npos && name != L"." && name != L"..";
}

bool parseSettingsText(std::string_view text, CalibProcedureConfig& config)
{
    // The stamp is renewed before the items are read, even if they change nothing or a path is
    // refused.
    config.stamp = nextStamp();
    std::vector<std::wstring> items;
    splitText(platform::fromUtf8(text), k6200::calibrationTexts::listSeparator, items);
    // Keeps the old file names, because the reader writes straight into config and a refused name
    // has to be put back.
    const CalibProcedureConfig before = config;
    readCalibProcedureConfig(KeyValueMap::fromLines(items, k6200::calibrationTexts::keyValueSeparator), L"", config);
    bool accepted = true;
    // Only these two fields name files. A refusal restores that field alone; the other items of
    // the same packet stay applied.
    for (auto [field, old] : { std::pair { &config.sensor.file, &before.sensor.file },
             std::pair { &config.view.csvPath, &before.view.csvPath } }) {
        if (!isBareFileName(*field)) {
            Log::instance().print(0, L"KpThread: path refused %s", *field);
            *field = *old;
            accepted = false;
        }
    }
    return accepted;
}

} // namespace kpProtocol

KpThread::KpThread(CommDev& device, KpEngine& engine, std::string name)
    : CommThreadStreamed(device)
    , engine_(engine)
    , name_(std::move(name))
{
}

KpThread::~KpThread()
{
    // The thread has to end here, while the engine reference, the settings and the last result
    // that run uses still exist.
    stopAndWait();
}

void KpThread::sendAnswer(char code, std::string_view data)
{
    const std::string answer = kpProtocol::buildAnswer(code, data);
    Log::instance().print(0, L"KpThread: packet sent %s\n", platform::fromUtf8(answer));
    writeText(answer);
}

void KpThread::run()
{
    Log& log = Log::instance();
    log.print(0, L"KpThread: begin");
    while (errorOpen() && keepRunning()) {
        readPacket(terminator);
        // Every poll of the line ends here, so only the log's detail level gets it.
        log.print(1, L"KpThread: packet received");
        std::string packet;
        if (!takePacket(terminator, packet)) {
            continue;
        }
        log.print(0, L"KpThread: packet dequed %s", platform::fromUtf8(packet));
        servePacket(packet);
    }
    log.print(0, L"KpThread: end");
}

void KpThread::servePacket(const std::string& packet)
{
    // An empty packet has no first character, so it is mapped to a code that no case uses and is
    // answered as unknown.
    switch (packet.empty() ? '\0' : packet[0]) {
    case 's':
        kpProtocol::parseSettingsText(kpProtocol::settingsText(packet), cfg_);
        engine_.setConfig(cfg_);
        sendAnswer(answerOk);
        break;
    case 'g': {
        bool settingsChanged = false;
        bool resultChanged = false;
        engine_.getResult(cfg_, lastResult_, settingsChanged, resultChanged);
        // The order of these tests fixes the answer: changed settings and a stopped engine both
        // give "0;", a running engine without a new result gives "1;", and only a new result adds
        // data.
        if (settingsChanged) {
            sendAnswer(answerNo);
            setError(L"Unexpected cfg");
        } else if (!engine_.isRunning()) {
            sendAnswer(answerNo);
        } else if (!resultChanged) {
            sendAnswer(answerOk);
        } else {
            sendAnswer(answerOk, lastResult_.toText());
        }
        break;
    }
    case 'X':
        // A repeated start leaves a running measurement alone and is still answered with "1;".
        if (!engine_.isRunning()) {
            engine_.start();
        }
        sendAnswer(answerOk);
        break;
    case 'x':
        // This command ends both the engine's run and this thread's loop. The loop tests its
        // condition only after servePacket returns, so the answer below still comes first.
        engine_.stop();
        requestStop();
        sendAnswer(answerOk);
        break;
    case 'v':
        sendAnswer(answerOk, platform::toUtf8(k6200::calibrationTexts::versionReply));
        break;
    case 'n':
        sendAnswer(answerOk, name_);
        break;
    default:
        sendAnswer(answerUnknown);
        break;
    }
}
