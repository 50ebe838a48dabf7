/*
 * The test drives a running CGraphDialog by key presses and compares the band starts it offers
 * with what an accelerometer allows for three measured units. The helper queues its keys first and
 * then blocks in runModal, so the labels it returns are complete. The unit layout lives in the
 * shared InstrumentState, so the test puts it back at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/instrument/InstrumentState.h"
#include "core/measure/SensorAC.h"
#include "core/project/NodeContent.h"
#include "core/project/TreeNode.h"
#include "module/common/page/CGraphDialog.h"
#include "testing/GuiTestSupport.h"
#include "ui/model/VirtualKeys.h"

using namespace guitest;

namespace {

// The band choices a row of the running dialog opens, then the choice with the label taken and the
// dialog saved.
std::vector<std::wstring> choicesThenSave(CGraphDialog& dialog, int32_t row, const std::wstring& label)
{
    std::vector<std::wstring> labels;
    // Queued before runModal, which returns only once the dialog has ended.
    whenLoopRuns([&] {
        if (toParamRow(dialog, row)) {
            pressKey(vk::Return);
            for (const ParamChoice& choice : dialog.cycle().choices()) {
                labels.push_back(choice.label);
            }
            // Closes the choices just read, since chooseParam starts again from the row.
            pressKey(vk::Escape);
            chooseParam(dialog, row, label);
        }
        pressKey(vk::Left);
        // Ends a dialog still running after Left, so that runModal can return.
        dialog.endIfRunning(-1);
    });
    dialog.runModal();
    return labels;
}

} // namespace

// An accelerometer measuring velocity integrates once: a band from 0 Hz is no choice then.
TEST(CGraphDialog, TheBandStartsOfferedFollowTheIntegrationFromTheSensor)
{
    MainWindowFixture fixture;
    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    // Kept for the last line, which recreates this layout for the tests that follow.
    const int32_t columns = state.gridColumns();
    const int32_t units = state.unitCount();
    state.createUnits(1, 1);
    k6200::SensorAC accelerometer;
    accelerometer.unit = k6200::Unit(k6200::UnitG);
    state.setAcSensor(0, accelerometer);
    struct Case {
        k6200::Unit measured;
        std::vector<std::wstring> offered;
    };
    // From g, mm/s takes one integration and µm two, so both lack "none"; g takes no integration
    // and offers it.
    const Case cases[] = {
        { k6200::Unit(k6200::UnitMetrePerSecond, k6200::PrefixMilli), { L"1", L"2", L"10", L"user" } },
        { k6200::Unit(k6200::UnitMetre, k6200::PrefixMicro), { L"1", L"2", L"10", L"user" } },
        { k6200::Unit(k6200::UnitG), { L"none", L"1", L"2", L"10", L"user" } },
    };
    for (const Case& c : cases) {
        k6200::TreeNode node;
        node.content.setKind(k6200::NodeMeasurement);
        node.initDefaultMeasurement();
        k6200::MeasurementRecord definition = *node.content.measurement();
        definition.params = k6200::MeasParams(k6200::DataTypeWideband);
        *definition.params.getUnit() = c.measured;
        CGraphDialog dialog;
        dialog.setDefinition(definition, false, false);
        EXPECT_EQ(choicesThenSave(dialog, k6200::MeasRowBandFmin, L"2"), c.offered);
        dialog.getDefinition(definition, nullptr);
        // The label "2" must come back from the dialog as the number 2.0.
        EXPECT_FLOAT_EQ(*definition.params.getBandFmin(), 2.0f) << "taken as chosen";
    }
    state.createUnits(columns, units);
}
