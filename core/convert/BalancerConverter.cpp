/*
 * Rewrites an old balancer file record by record into a work file and puts it in the project's
 * place once the conversion has succeeded. run() reads the old version word and writes the current
 * one, then convertBody() continues from that position in both streams with the settings, the
 * plane entries and the runs. The streams live in an inner block, so they are gone before the work
 * file is deleted or renamed.
 */
#include "core/convert/BalancerConverter.h"

#include <array>

#include "core/balancer/BalancerRun.h"
#include "core/balancer/BalancerSettings.h"
#include "core/balancer/ProjectBalancer.h"
#include "core/convert/ConvertedProject.h"
#include "core/convert/OldRecords.h"
#include "core/files/DiscNames.h"
#include "core/files/FileQueries.h"
#include "core/files/FileRemoval.h"
#include "core/files/PathText.h"
#include "core/project/Project.h"
#include "core/stream/StreamFile.h"
#include "platform/FsPath.h"

namespace k6200 {

namespace {

constexpr uint32_t lastOldVersion = 2;

} // namespace

BalancerConverter::BalancerConverter(std::wstring folder, std::wstring name, ILongProcessListener* listener)
    : folder_(std::move(folder))
    , name_(std::move(name))
{
    listener_ = listener;
}

bool BalancerConverter::cancelled() const
{
    return listener_ != nullptr && listener_->cancel;
}

void BalancerConverter::addProgress(uint64_t bytes)
{
    if (listener_ != nullptr) {
        listener_->done += bytes;
        listener_->onProgress();
    }
}

int BalancerConverter::run()
{
    if (const int32_t code = checkProjectAddress(folder_, name_); code != InterfaceError::NoError) {
        return code;
    }
    const std::wstring source = pathJoin(folder_, name_);
    const std::wstring workName = conversionWorkPath(folder_, name_);
    if (workName.empty()) {
        return InterfaceError::DirNotCreated;
    }
    const std::wstring work = workName + names::deletingSuffix;
    if (listener_ != nullptr) {
        listener_->begin(fileSize(source));
        listener_->onProgress();
    }

    bool converted = false;
    {
        StreamFileBuffered old;
        StreamFileBuffered output;
        uint32_t version = 0;
        if (old.openRead(platform::fsPath(source)) && old.readU32(version) && version <= lastOldVersion
            && output.openWrite(platform::fsPath(work))) {
            // Closing belongs to the condition: buffered bytes may reach the disc only then, and a
            // failure there must prevent the swap.
            converted = output.writeU32(balancerFileVersion) && convertBody(old, output) && output.close();
        }
    }
    // Tested before the result, since a cancelled convertBody() returns true with part of the runs
    // copied. Without this order a truncated file would replace the project.
    if (cancelled()) {
        deleteFile(work, nullptr);
        return InterfaceError::NoError;
    }
    if (!converted) {
        return InterfaceError::Conversion;
    }
    return replaceByConverted(folder_, name_, work);
}

bool BalancerConverter::convertBody(Stream& old, Stream& converted)
{
    std::array<uint8_t, oldBalancerSettingsBytes> settingsRecord {};
    BalancerSettings settings;
    if (!old.read(settingsRecord.data(), oldBalancerSettingsBytes)
        || !convertOldBalancerSettings(settingsRecord, settings) || !settings.write(converted)) {
        return false;
    }
    // The 4 is the version word that run() has already read, so the first step reports 159 bytes.
    addProgress(4 + oldBalancerSettingsBytes);
    // Nothing is read from the old file here; the entries are built from the plane count of the
    // converted settings.
    for (uint32_t plane = 0; plane < settings.getPlaneCount(); ++plane) {
        if (!BalancerPlaneEntry { static_cast<uint8_t>(plane) }.write(converted)) {
            return false;
        }
    }
    std::array<uint8_t, oldBalancerRunBytes> runRecord {};
    // The first read that fails ends the list and still counts as success, so a file without runs
    // converts too.
    while (!cancelled() && old.read(runRecord.data(), oldBalancerRunBytes)) {
        if (!convertOldBalancerRun(runRecord).write(converted)) {
            return false;
        }
        addProgress(oldBalancerRunBytes);
    }
    return true;
}

} // namespace k6200
