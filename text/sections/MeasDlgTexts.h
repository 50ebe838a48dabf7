/*
 * Supplies the wording of the measurement settings dialog from one shared object. A single macro
 * list is expanded twice in the class, once to declare the text members and once to register them
 * in the constructor. Code that builds a row or a message then picks a member by name, and fills
 * in the unit where the text has a placeholder.
 */
#pragma once

#include "text/lang/SectionTable.h"

// Rows and choices of the measurement settings dialog: the names of the measurement types, detectors,
// windows, averaging kinds and octave settings, and the row labels that validation messages name.
#define MEAS_DLG_TEXTS(TEXT) \
    TEXT(EditMeasurement, L"Edit Measurement") \
    TEXT(DataType, L"Type") \
    TEXT(DataTypeWideband, L"overall") \
    TEXT(DataTypeDemodWideband, L"g-demod overall") \
    TEXT(DataTypeTime, L"time") \
    TEXT(DataTypeDemodTime, L"g-demod time") \
    TEXT(DataTypeOrbit, L"orbit") \
    TEXT(DataTypeSmax, L"Smax") \
    TEXT(DataTypeSpec, L"spectrum") \
    TEXT(DataTypeCepstrum, L"cepstrum") \
    TEXT(DataTypeDemodSpec, L"g-demod spectrum") \
    TEXT(DataTypeSpeed, L"speed") \
    TEXT(DataTypeZelt, L"ZELT") \
    TEXT(DataTypeOrda, L"orders") \
    TEXT(DataTypeFilteredOrbit, L"filtered orbit") \
    TEXT(DataTypeAps, L"1x amp+phase") \
    TEXT(DataTypeFresp, L"frf") \
    TEXT(DataTypeDc, L"dc") \
    TEXT(DataTypeCenterLine, L"center line") \
    TEXT(DataTypeBinaryInput, L"binary input") \
    TEXT(DataTypeOctaveSpectrum, L"octave spectrum") \
    TEXT(DataTypeSoundLevel, L"sound level") \
    TEXT(DataTypeEqSoundLevel, L"equivalent sound level") \
    TEXT(DataTypeMorav, L"morav") \
    TEXT(DataTypePhaseShift, L"phase shift") \
    TEXT(DataTypeRecord, L"record") \
    TEXT(DataTypeUltrasound, L"ultrasound") \
    TEXT(ManualEntry, L"Manual Entry") \
    TEXT(Detect, L"Detect Type") \
    TEXT(DetectRMS, L"RMS") \
    TEXT(Detect0P, L"0-P") \
    TEXT(DetectPP, L"P-P") \
    TEXT(DetectScaled0P, L"Scaled 0-P") \
    TEXT(DetectScaledPP, L"Scaled P-P") \
    TEXT(DetectTrue0P, L"True 0-P") \
    TEXT(DetectTruePP, L"True P-P") \
    TEXT(DetectCrest, L"Crest") \
    TEXT(DetectKurtosis, L"Kurtosis") \
    TEXT(DetectAvg, L"AVG") \
    TEXT(Channel, L"Channel") \
    TEXT(Channel1, L"A channel number") \
    TEXT(Channel2, L"B channel number") \
    TEXT(DcChannel1, L"DC A channel number") \
    TEXT(DcChannel2, L"DC B channel number") \
    TEXT(AllChannels, L"All Channels") \
    TEXT(AllChannelsYes, L"yes") \
    TEXT(AllChannelsNo, L"no") \
    TEXT(ZoomSpec, L"Zoom Spectrum") \
    TEXT(CenterFreq, L"Center Freq[%s]", L"%s: frequency unit") \
    TEXT(Fmin, L"Band fmin[%s]", L"%s: frequency unit") \
    TEXT(FminNone, L"none") \
    TEXT(Fmax, L"Band fmax[%s]", L"%s: frequency unit") \
    TEXT(Range, L"Range[%s]", L"%s: frequency unit") \
    TEXT(DemodFmin, L"DEMOD fmin[%s]", L"%s: frequency unit") \
    TEXT(DemodFmax, L"DEMOD fmax[%s]", L"%s: frequency unit") \
    TEXT(TriggerControled, L"Trigger Control") \
    TEXT(Triggers, L"Number of Triggers") \
    TEXT(Samples, L"Samples") \
    TEXT(Avg, L"Avg") \
    TEXT(Unit, L"Unit") \
    TEXT(Lines, L"Lines") \
    TEXT(Overlap, L"Overlap") \
    TEXT(ZeltFs, L"ZELT FS[%s]", L"%s: frequency unit") \
    TEXT(Orders, L"Orders") \
    TEXT(FrespInput, L"Input") \
    TEXT(FrespOutput, L"Output") \
    TEXT(FrespResultType, L"Result Type") \
    TEXT(FrespResultTypeH1, L"H1") \
    TEXT(FrespResultTypeH2, L"H2") \
    TEXT(FrespResultTypeH3, L"H3") \
    TEXT(AvgType, L"Averaging") \
    TEXT(AvgTypeLinear, L"linear") \
    TEXT(AvgTypePeakHold, L"peak hold") \
    TEXT(AvgTypeExponential, L"exponential") \
    TEXT(AvgTypeMaximum, L"maximum") \
    TEXT(AvgTypeMinimum, L"minimum") \
    TEXT(AvgTypeMedian, L"median") \
    TEXT(Win, L"Window") \
    TEXT(WinRectangular, L"rectangular") \
    TEXT(WinHanning, L"hanning") \
    TEXT(WinTransient, L"transient") \
    TEXT(WinExponential, L"exponential") \
    TEXT(WinShift, L"Shift") \
    TEXT(WinLength, L"Length") \
    TEXT(Resolution, L"Resolution") \
    TEXT(OctResolution, L"Resolution") \
    TEXT(OctFreqRange, L"Frequency Range") \
    TEXT(OctFreqRangeHigh, L"high") \
    TEXT(OctFreqRangeLow, L"low") \
    TEXT(OctFrequencyWeighting, L"Frequency Weighting") \
    TEXT(OctFrequencyWeightingNone, L"none") \
    TEXT(EqLevelTime, L"Time[s]") \
    TEXT(Frequency, L"Frequency") \
    TEXT(OK, L"OK") \
    TEXT(USER, L"user")

// The member names carry the prefix of their row, such as DataType, Detect, AvgType or Win,
// because they share one class scope. This keeps choices with the same English word apart:
// AvgTypeExponential and WinExponential both read "exponential", and FminNone and
// OctFrequencyWeightingNone both read "none", yet a translation can word them differently.
class MeasDlgSection : public LanguageSection {
public:
    MeasDlgSection()
        : LanguageSection(L"MeasDlg")
    {
        // Some row labels are format strings and need a frequency unit before they are shown:
        // "Band fmin[%s]" with "Hz" becomes "Band fmin[Hz]". Shown unformatted, they would display
        // the %s itself. EqLevelTime is different, as its unit of seconds is written into the text
        // and takes no argument.
        ORV_REGISTER_TEXTS(MEAS_DLG_TEXTS);
    }

    // Renaming a list entry renames the member declared here, so the code that uses the member has
    // to change with it. A name may appear only once in the list, since a second one would declare
    // the same member again.
    ORV_DECLARE_TEXTS(MEAS_DLG_TEXTS)
};

// The order in which static objects of different source files are constructed is not fixed, so the
// constructor of another global object must not rely on these texts.
extern MeasDlgSection MeasDlgTexts;
