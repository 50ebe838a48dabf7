/*
 * Follows failed checks from the core through to the messages a user reads. A check returns false
 * and collects errors, and a separate function turns these into texts, so both halves are tested
 * together.
 */
#include "text/format/ParamText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/instrument/MeasurementChecks.h"
#include "core/measure/MeasError.h"
#include "core/measure/MeasLimits.h"
#include "core/measure/MeasParams.h"
#include "core/measure/RecordChecks.h"

using namespace k6200;

// The checks of a definition and of the recorder settings, as the user reads them.
TEST(MeasurementChecks, DefinitionErrorsBecomeTextsAndNothingIsCorrected)
{
    // The context holds a pointer to this unit, so the unit has to outlive the checks.
    const Unit sensor(UnitG);
    MeasCheckContext context;
    context.sensorUnit1 = &sensor;
    // Correction is requested on purpose: the check must still only report, which the last
    // expectation confirms by reading 1234 back.
    context.autoCorrect = 1;
    std::vector<MeasError> errors;

    MeasParams spectrum(DataTypeSpec);
    EXPECT_TRUE(checkMeasParams(spectrum, context, errors));
    EXPECT_TRUE(errors.empty());

    const uint32_t oddLines = 1234;
    spectrum.setLineCount(&oddLines);
    EXPECT_FALSE(checkMeasParams(spectrum, context, errors)) << "a check never corrects";
    std::vector<std::wstring> messages;
    appendParamErrorTexts(messages, errors, spectrum, measLimits());
    EXPECT_EQ(messages, (std::vector<std::wstring> { L"Lines: invalid value" }));
    EXPECT_EQ(*spectrum.getLineCount(), oddLines);
}

TEST(MeasurementChecks, RecorderSettingsCollectEveryFailure)
{
    const auto messagesOf = [](const RecorderCheck& found) {
        std::vector<std::wstring> messages;
        appendRecorderCheckTexts(messages, found);
        return messages;
    };
    RecordTrigger trigger;
    RecordSettings settings;
    RecorderCheck found;
    EXPECT_TRUE(checkRecorderSettings(trigger, settings, found, true));
    EXPECT_TRUE(messagesOf(found).empty());

    // Two settings fail at once, and both must be reported: 20 minutes exceed the limit of 10, and
    // 12345 is no valid rate.
    trigger.preTrigger = 20.0f;
    settings.samplingRate = 12345;
    // Disabled channels give no message while the last argument of the check is false; the call
    // below with true reports them.
    settings.acEnable = {};
    EXPECT_FALSE(checkRecorderSettings(trigger, settings, found, false));
    EXPECT_EQ(messagesOf(found),
        (std::vector<std::wstring> {
            L"Pretrig[minutes]: must be less or equal to 10", L"Sampling Frequency[Hz]: invalid value" }));

    // The same result object is reused, so it is emptied first to keep the earlier failures out of
    // the next expectation.
    found = {};
    settings.samplingRate = 65536;
    trigger.preTrigger = 0.0f;
    EXPECT_FALSE(checkRecorderSettings(trigger, settings, found, true));
    EXPECT_EQ(messagesOf(found), (std::vector<std::wstring> { L"All Channels Off" }));
}
