/*
 * Builds a node from a partly filled spec, then reads the id and measurement parameters back, so
 * both the copying of given values and the handling of omitted ones are covered.
 */
#include "module/common/model/MeasurementNodeSpec.h"

#include <gtest/gtest.h>

TEST(MeasurementNodeSpec, TheSpecsValuesLandAndEmptyOnesKeepTheTypesDefaults)
{
    const k6200::Unit g(k6200::UnitG);
    const k6200::TreeNode node = measurementNode({ .type = k6200::DataTypeSpec,
        .id = 2,
        .channel = 3,
        .fmin = 15.0f,
        .fmax = 400.0f,
        .averages = 4,
        .overlap = 50,
        .unit = g });
    // Stops the test on a null measurement, since the lines below dereference it.
    ASSERT_NE(node.content.measurement(), nullptr);
    EXPECT_EQ(node.id, 2u);
    const k6200::MeasParams& params = node.content.measurement()->params;
    EXPECT_EQ(params.dataType(), k6200::DataTypeSpec);
    EXPECT_EQ(*params.getChannel1(), 3);
    EXPECT_EQ(*params.getBandFmin(), 15.0f);
    EXPECT_EQ(*params.getBandFmax(), 400.0f);
    EXPECT_EQ(*params.getAverageCount(), 4);
    EXPECT_EQ(*params.getOverlap(), 50);
    EXPECT_EQ(*params.getUnit(), g);

    // Line count and window are not in the spec, so they must equal those of freshly built
    // parameters of the same type.
    const k6200::MeasParams defaults(k6200::DataTypeSpec);
    EXPECT_EQ(*params.getLineCount(), *defaults.getLineCount());
    EXPECT_EQ(*params.getWindow(), *defaults.getWindow());
}
