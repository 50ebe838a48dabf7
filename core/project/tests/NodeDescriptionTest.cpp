/*
 * Checks the short text that TreeNode::describe writes for a node: the padded number, a word for
 * the kind or type, then settings such as channels, band, sample or line count and unit.
 * measurementNode builds a node with the defaults of one type; described runs describe on a buffer
 * and compares the returned length with the text found there. The expected strings pin the exact
 * format. The last test also covers cutting and the name that setDefaultName stores.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "core/project/TreeNode.h"

using namespace k6200;

namespace {

// initDefaultMeasurement has to come first, as the content must hold a measurement before its
// params can be reached. The change runs last, on the defaults of the requested type; run earlier,
// its edits would be lost when params is assigned. An empty function tests false and is skipped.
TreeNode measurementNode(uint32_t id, uint32_t type, const std::function<void(MeasParams&)>& change = {})
{
    TreeNode node;
    node.initDefaultMeasurement();
    node.id = id;
    MeasParams& params = node.content.measurement()->params;
    params = MeasParams(type);
    if (change) {
        change(params);
    }
    return node;
}

std::string described(const TreeNode& node, uint32_t size = 127)
{
    // The '#' filling shows up in the text if describe leaves out the closing zero. The string's
    // own zero after the last character still stops the read at size.
    std::string buffer(size, '#');
    uint32_t length = node.describe(buffer.data(), size);
    std::string text(buffer.c_str());
    EXPECT_EQ(length, text.size());
    return text;
}

} // namespace

TEST(NodeDescription, ExamplesOfTheDefaultTypes)
{
    EXPECT_EQ(described(measurementNode(1, 1)), "001_stat_ch:1_B:10-1000_NS:4096_mm/s");
    EXPECT_EQ(described(measurementNode(1, 4)), "001_spec_ch:1_B:10-1600_L:1600_mm/s");
    EXPECT_EQ(described(measurementNode(1, 3)), "001_orbit_ch:1;2_B:1000_NS:4096_um");
    EXPECT_EQ(described(measurementNode(1, 24)), "001_phaseshift_ch:1;2_f:speed");
}

TEST(NodeDescription, NodeKinds)
{
    // Three digits are a minimum width: 7 is padded to 007, while 1234 stays whole.
    const struct {
        uint32_t kind;
        uint32_t id;
        const char* name;
    } cases[] = {
        { NodeRoot, 0, "000_root" },
        { NodeMachine, 7, "007_machine" },
        { NodeMeasPlace, 1234, "1234_measplace" },
    };
    for (const auto& c : cases) {
        TreeNode node;
        node.content.setKind(c.kind);
        node.id = c.id;
        EXPECT_EQ(described(node), c.name);
    }
    EXPECT_EQ(described(measurementNode(1234, 15)).substr(0, 5), "1234_");
}

TEST(NodeDescription, EveryTypeFormat)
{
    // An empty change keeps the type's defaults. triggerControlled turns NS into R with the same
    // 4096, a negative or NaN frequency reads as speed, and type 26, which has no word, leaves the
    // bare number without a trailing underscore.
    const struct {
        uint32_t type;
        std::function<void(MeasParams&)> change;
        const char* name;
    } cases[] = {
        { 1, [](MeasParams& p) { p.params<OverallParams>()->triggerControlled = 1; },
            "005_stat_ch:1_B:10-1000_R:4096_mm/s" },
        { 2, {}, "005_time_ch:1_B:10-1000_NS:4096_mm/s" },
        { 2, [](MeasParams& p) { p.params<TimeParams>()->triggerControlled = 1; },
            "005_time_ch:1_B:10-1000_R:4096_mm/s" },
        { 3, [](MeasParams& p) { p.params<OrbitParams>()->triggerControlled = 1; },
            "005_orbit_ch:1;2_B:1000_R:4096_um" },
        // Both band fields as stored, also when zoomed.
        { 4,
            [](MeasParams& p) {
                p.params<SpectrumParams>()->zoom = 1;
                // Channels are stored from zero and shown from one, so 3 becomes ch:4.
                p.params<SpectrumParams>()->channel = 3;
            },
            "005_spec_ch:4_B:10-1600_L:1600_mm/s" },
        { 5, {}, "005_spec2_ch:1;2_B:10-6400_L:1600_g" },
        { 7, {}, "005_zelt_ch:1_FS:1024_NS:4096_g" },
        { 8, {}, "005_zelt2_ch:1;2_FS:1024_NS:4096_g" },
        { 9, {}, "005_orda_ch:1_g" },
        { 10, {}, "005_aps_ch:1_g" },
        { 11, {}, "005_fresp_ch:1;2_B:800_L:800" },
        { 12, {}, "005_estat_ch:1_B:500-25600_NS:4096_g" },
        { 13, {}, "005_espec_ch:1_B:500-25600_L:1600_g" },
        { 14, {}, "005_etime_ch:1_B:500-25600_NS:4096_g" },
        { 15, {}, "005_dc_ch:1_mV" },
        { 16, {}, "005_centerline_ch:1;2_um" },
        { 17, {}, "005_smax_ch:1;2_B:1000_NS:4096_um" },
        { 17, [](MeasParams& p) { p.params<SmaxParams>()->triggerControlled = 1; },
            "005_smax_ch:1;2_B:1000_R:4096_um" },
        { 18, [](MeasParams& p) { p.params<BinaryParams>()->channel = 2; }, "005_binary_ch:3" },
        { 19, {}, "005_octave_1/1_ch:1_Pa" },
        { 19, [](MeasParams& p) { p.params<OctaveParams>()->resolution = 1; }, "005_octave_1/3_ch:1_Pa" },
        { 20, [](MeasParams& p) { p.params<OctaveParams>()->resolution = 2; }, "005_L_1/12_ch:1_Pa" },
        { 21, [](MeasParams& p) { p.params<EqLevelParams>()->resolution = 3; }, "005_L_1/24_ch:1_Pa" },
        { 22, {}, "005_ceps_ch:1_B:10-1600_L:1600_mm/s" },
        { 23, {}, "005_morav_ch:1" },
        { 24, [](MeasParams& p) { p.params<PhaseShiftParams>()->frequency = 50.0; }, "005_phaseshift_ch:1;2_f:50" },
        { 24, [](MeasParams& p) { p.params<PhaseShiftParams>()->frequency = -1.0; }, "005_phaseshift_ch:1;2_f:speed" },
        { 24, [](MeasParams& p) { p.params<PhaseShiftParams>()->frequency = std::nan(""); },
            "005_phaseshift_ch:1;2_f:speed" },
        { 25, {}, "005_record" },
        { 26, {}, "005" },
        { 27, {}, "005_ultrasound" },
        { 28, {}, "005_forbit_ch:1,2_g" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(described(measurementNode(5, c.type, c.change)), c.name) << "type " << c.type;
    }
}

TEST(NodeDescription, NumbersUnitsAndSigns)
{
    auto band = [](float fmin, float fmax) {
        // Captured by value, as fmin and fmax are gone once band returns.
        return [=](MeasParams& p) {
            p.params<OverallParams>()->bandFmin = fmin;
            p.params<OverallParams>()->bandFmax = fmax;
        };
    };
    EXPECT_EQ(described(measurementNode(1, 1, band(0.5f, 25600.0f))), "001_stat_ch:1_B:0.5-25600_NS:4096_mm/s");
    // Numbers look like printf's %g with six significant digits: 25600 prints in full, one million
    // needs seven and becomes 1e+06.
    EXPECT_EQ(described(measurementNode(1, 1, band(2.0f, 1e6f))), "001_stat_ch:1_B:2-1e+06_NS:4096_mm/s");

    TreeNode celsius = measurementNode(2, 15, [](MeasParams& p) { p.params<DcParams>()->unit = Unit(UnitCelsius); });
    EXPECT_EQ(described(celsius), "002_dc_ch:1_oC");
    TreeNode micro
        = measurementNode(3, 2, [](MeasParams& p) { p.params<TimeParams>()->unit = Unit(UnitMetre, PrefixMicro); });
    EXPECT_EQ(described(micro), "003_time_ch:1_B:10-1000_NS:4096_um");
}

TEST(NodeDescription, TooLongForTheBufferIsCut)
{
    // The text before the unit takes 32 characters, so 19 letters make 51, and the cut to 48 ends
    // at p.
    TreeNode node = measurementNode(
        1, 1, [](MeasParams& p) { p.params<OverallParams>()->unit.setUserChars("abcdefghijklmnopqrs", 1252); });
    const std::string full = "001_stat_ch:1_B:10-1000_NS:4096_abcdefghijklmnopqrs";
    EXPECT_EQ(described(node, 127), full);
    // Two bytes to spare: 48 characters in a 50-byte buffer.
    EXPECT_EQ(described(node, 50), full.substr(0, 48));
    // Size 2 leaves 2 - 2 = 0 characters, but the closing zero is still written. Size 0 must not
    // touch the buffer at all.
    EXPECT_EQ(described(node, 2), "");
    char untouched = 'x';
    EXPECT_EQ(node.describe(&untouched, 0), 0u);
    EXPECT_EQ(untouched, 'x');

    // The node's own name takes the same 48 characters.
    EXPECT_EQ(node.setDefaultName(3), 48u);
    EXPECT_EQ(node.nameText(), full.substr(0, 48));
    // setDefaultName keeps its argument beside the name.
    EXPECT_EQ(node.nameTag, 3u);
}
