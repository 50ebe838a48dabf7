/*
 * Supplies the labels and choice words for graph settings. A setting's label is followed by its
 * choices, and the identifiers tie them together: CursorType heads CursorTypeSingle to
 * CursorTypePeriodic. View is one label for several graph kinds, whose choices have prefixes such
 * as TimeView, SpecView and FrespView. The row list is expanded once for the members and once for
 * their registration.
 */
#pragma once

#include "text/lang/SectionTable.h"

// The rows and choices of the graph properties dialog (statistics table, cursor kinds, primary
// cursor quantity, z axis and order, views of each graph kind, lines, axes, scales, bearing fault
// periods); the enumeration texts also show these settings with them.
#define GRAPH_PROPERTIES_DLG_TEXTS(TEXT) \
    TEXT(StatisticsTable, L"Statistics Table") \
    TEXT(CursorPosition, L"Cursor Position") \
    TEXT(CursorType, L"Cursor") \
    TEXT(CursorTypeSingle, L"single") \
    TEXT(CursorTypeHarm, L"harmonic") \
    TEXT(CursorTypeSideband, L"sideband") \
    TEXT(CursorTypeDelta, L"delta") \
    TEXT(CursorTypePeriodic, L"periodic") \
    TEXT(PrimaryCursor, L"Primary Cursor") \
    TEXT(PrimaryCursorAmpl, L"amplitude") \
    TEXT(PrimaryCursorPhase, L"phase") \
    TEXT(PrimaryCursorCoh, L"coherence") \
    TEXT(PrimaryCursorReal, L"real") \
    TEXT(PrimaryCursorImag, L"imag") \
    TEXT(PrimaryCursorA, L"A") \
    TEXT(PrimaryCursorB, L"B") \
    TEXT(PrimaryCursorX, L"X") \
    TEXT(PrimaryCursorY, L"Y") \
    TEXT(AxeZ, L"Axe Z") \
    TEXT(AxeZTime, L"time") \
    TEXT(AxeZSpeed, L"speed") \
    TEXT(AxeZRegular, L"regular") \
    TEXT(OrderZ, L"Order Z") \
    TEXT(OrderZFirstInFront, L"first in front") \
    TEXT(OrderZLastInFront, L"last in front") \
    TEXT(View, L"View") \
    TEXT(TimeViewLinear, L"linear") \
    TEXT(TimeViewCircular, L"circular") \
    TEXT(SpecViewAmplitude, L"amplitude") \
    TEXT(SpecViewWaterfall, L"cascade") \
    TEXT(SpecViewFlat, L"spectrograph") \
    TEXT(SpecViewPhase, L"phase") \
    TEXT(SpecViewTime, L"time") \
    TEXT(OrbitViewOrbit, L"orbit") \
    TEXT(CenterLineViewCenterline, L"center line") \
    TEXT(OrbitViewAB, L"AB") \
    TEXT(OrbitViewXY, L"XY") \
    TEXT(ApsViewSingle, L"single") \
    TEXT(ApsViewAps_t, L"aps_t") \
    TEXT(ApsViewAp_s, L"ap_s") \
    TEXT(ApsViewAd_s, L"ad_s") \
    TEXT(ApsViewPolar, L"polar") \
    TEXT(ApsView3D, L"trend3D_t") \
    TEXT(PhaseShiftViewLinear, L"linear") \
    TEXT(PhaseShiftViewPolar, L"polar") \
    TEXT(GraphLines, L"Graph Lines") \
    TEXT(GraphLinesContinuous, L"continuous") \
    TEXT(GraphLinesDiscrete, L"discrete") \
    TEXT(OrdaTable, L"Orders Table") \
    TEXT(RangeDb, L"Range[dB]") \
    TEXT(FrespViewAmplPhase, L"ampl,phase") \
    TEXT(FrespViewRealImag, L"real,imag") \
    TEXT(FrespViewNyquist, L"nyquist") \
    TEXT(FrespViewAmpl, L"amplitude") \
    TEXT(FrespViewPhase, L"phase") \
    TEXT(FrespViewCoh, L"coherence") \
    TEXT(FrespViewTime, L"time") \
    TEXT(FrespViewAmplitudes, L"amplitudes") \
    TEXT(Display, L"Display", L"verb: display value or display trend") \
    TEXT(DisplayValue, L"value") \
    TEXT(DisplayTrend, L"trend") \
    TEXT(AxeX, L"Axe X") \
    TEXT(AxeY, L"Axe Y") \
    TEXT(AxeLinear, L"lin") \
    TEXT(AxeLogaritmic, L"log") \
    TEXT(AxeDb, L"dB", L"decibels") \
    TEXT(Scale, L"Scale") \
    TEXT(ScaleMax, L"max") \
    TEXT(ScaleAuto, L"auto") \
    TEXT(ScaleFix, L"user") \
    TEXT(SpeedPeriod, L"Speed Period") \
    TEXT(FTFPeriod, L"FTF Period") \
    TEXT(BSFPeriod, L"BSF Period") \
    TEXT(BPFOPeriod, L"BPFO Period") \
    TEXT(BPFIPeriod, L"BPFI Period") \
    TEXT(SynchTable, L"Synch Table")

// Several choices share a wording but not a member: "phase" is the text of PrimaryCursorPhase,
// SpecViewPhase and FrespViewPhase. Changing one leaves the others as they are, so a new wording
// has to be made in each.
class GraphPropertiesDlgSection : public LanguageSection {
public:
    GraphPropertiesDlgSection()
        : LanguageSection(L"GraphPropertiesDlg")
    {
        ORV_REGISTER_TEXTS(GRAPH_PROPERTIES_DLG_TEXTS);
    }

    // Identifier and wording don't always match: SpecViewWaterfall reads "cascade", SpecViewFlat
    // reads "spectrograph" and ScaleFix reads "user". AxeLinear, AxeLogaritmic and AxeDb name no
    // axis, so the same three words can serve both AxeX and AxeY.
    ORV_DECLARE_TEXTS(GRAPH_PROPERTIES_DLG_TEXTS)
};

// The order of construction between source files is not fixed, so the constructor of another
// global object must not depend on these texts.
extern GraphPropertiesDlgSection GraphPropertiesDlgTexts;
