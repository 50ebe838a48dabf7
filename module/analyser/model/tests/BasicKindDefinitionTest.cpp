/*
 * Checks how fillBasicKindDefinition turns a kind number into measurement parameters, using a
 * table of the type, detector, band and unit expected for each listed kind. A second test covers
 * the flag for the second units, and the refused kinds, which must leave the type they were given
 * unchanged.
 */
#include <gtest/gtest.h>

#include "core/measure/MeasParams.h"
#include "core/measure/TypeParams.h"
#include "module/analyser/model/BasicKindDefinition.h"

using namespace k6200;

namespace {

struct KindCase {
    int kind;
    DataType type;
    int detector; // -1: the type has none
    // Both limits are 0 where the band is not compared, as for kind 1.
    float fmin;
    float fmax;
    Unit unit;
};

} // namespace

TEST(BasicKindDefinition, EachKindGetsItsTypeDetectorBandAndUnit)
{
    const Unit hz { UnitHertz };
    const KindCase cases[] = {
        { 1, DataTypeSpeed, -1, 0, 0, hz },
        { 2, DataTypeWideband, DetectRms, 10, 1000, unitMmPerS },
        { 3, DataTypeWideband, DetectRms, 10, 12800, unitG },
        { 4, DataTypeWideband, DetectRms, 1, 1000, unitG },
        { 5, DataTypeWideband, DetectRms, 2, 3200, unitMmPerS },
        { 6, DataTypeWideband, DetectTrue0P, 10, 1000, unitMmPerS },
        { 9, DataTypeWideband, DetectTrue0P, 2, 3200, unitMmPerS },
        { 11, DataTypeTime, -1, 10, 12800, unitG },
        { 13, DataTypeTime, -1, 2, 3200, unitMmPerS },
        { 14, DataTypeSpec, -1, 10, 800, unitMmPerS },
        { 15, DataTypeSpec, -1, 2, 3200, unitMmPerS },
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.kind);
        MeasParams params;
        ASSERT_TRUE(fillBasicKindDefinition(c.kind, params, hz, false));
        EXPECT_EQ(params.dataType(), c.type);
        uint32_t detector = 0;
        // The getter returns false when no detector is set. Mapping that to -1 also catches a
        // detector on a kind that should have none.
        EXPECT_EQ(params.tryGetDetectType(detector) ? static_cast<int>(detector) : -1, c.detector);
        if (c.fmax > 0) {
            EXPECT_FLOAT_EQ(*params.getBandFmin(), c.fmin);
            EXPECT_FLOAT_EQ(*params.getBandFmax(), c.fmax);
        }
        ASSERT_NE(params.getUnit(), nullptr);
        EXPECT_TRUE(*params.getUnit() == c.unit);
    }
}

TEST(BasicKindDefinition, TheSecondUnitsTurnVelocitiesImperialAndUnknownKindsAreRefused)
{
    const Unit hz { UnitHertz };
    MeasParams params;
    ASSERT_TRUE(fillBasicKindDefinition(2, params, hz, true));
    EXPECT_FALSE(*params.getUnit() == unitMmPerS);
    // The parameters still hold the unit of kind 2, so this fill has to replace it.
    ASSERT_TRUE(fillBasicKindDefinition(3, params, hz, true));
    EXPECT_TRUE(*params.getUnit() == unitG) << "acceleration stays in g";

    // No kind in the table yields an orbit, so a refused fill that still wrote one of their types
    // would show.
    MeasParams untouched(DataTypeOrbit);
    for (int kind : { 0, 16, -1 }) {
        EXPECT_FALSE(fillBasicKindDefinition(kind, untouched, hz, false));
        EXPECT_EQ(untouched.dataType(), DataTypeOrbit);
    }
}
