#pragma once

#include "text/lang/LanguageSection.h"

#include <string>

// Rows and choices of the measurement settings dialog: the names of the measurement types, detectors,
// windows, averaging kinds and octave settings, and the row labels that validation messages name.
class MeasDlgSection : public LanguageSection {
public:
    MeasDlgSection();

    std::wstring EditMeasurement;
    std::wstring DataType;
    std::wstring DataTypeWideband;
    std::wstring DataTypeDemodWideband;
    std::wstring DataTypeTime;
    std::wstring DataTypeDemodTime;
    std::wstring DataTypeOrbit;
    std::wstring DataTypeSmax;
    std::wstring DataTypeSpec;
    std::wstring DataTypeCepstrum;
    std::wstring DataTypeDemodSpec;
    std::wstring DataTypeSpeed;
    std::wstring DataTypeZelt;
    std::wstring DataTypeOrda;
    std::wstring DataTypeFilteredOrbit;
    std::wstring DataTypeAps;
    std::wstring DataTypeFresp;
    std::wstring DataTypeDc;
    std::wstring DataTypeCenterLine;
    std::wstring DataTypeBinaryInput;
    std::wstring DataTypeOctaveSpectrum;
    std::wstring DataTypeSoundLevel;
    std::wstring DataTypeEqSoundLevel;
    std::wstring DataTypeMorav;
    std::wstring DataTypePhaseShift;
    std::wstring DataTypeRecord;
    std::wstring DataTypeUltrasound;
    std::wstring ManualEntry;
    std::wstring Detect;
    std::wstring DetectRMS;
    std::wstring Detect0P;
    std::wstring DetectPP;
    std::wstring DetectScaled0P;
    std::wstring DetectScaledPP;
    std::wstring DetectTrue0P;
    std::wstring DetectTruePP;
    std::wstring DetectCrest;
    std::wstring DetectKurtosis;
    std::wstring DetectAvg;
    std::wstring Channel;
    std::wstring Channel1;
    std::wstring Channel2;
    std::wstring DcChannel1;
    std::wstring DcChannel2;
    std::wstring AllChannels;
    std::wstring AllChannelsYes;
    std::wstring AllChannelsNo;
    std::wstring ZoomSpec;
    std::wstring CenterFreq;
    std::wstring Fmin;
    std::wstring FminNone;
    std::wstring Fmax;
    std::wstring Range;
    std::wstring DemodFmin;
    std::wstring DemodFmax;
    std::wstring TriggerControled;
    std::wstring Triggers;
    std::wstring Samples;
    std::wstring Avg;
    std::wstring Unit;
    std::wstring Lines;
    std::wstring Overlap;
    std::wstring ZeltFs;
    std::wstring Orders;
    std::wstring FrespInput;
    std::wstring FrespOutput;
    std::wstring FrespResultType;
    std::wstring FrespResultTypeH1;
    std::wstring FrespResultTypeH2;
    std::wstring FrespResultTypeH3;
    std::wstring AvgType;
    std::wstring AvgTypeLinear;
    std::wstring AvgTypePeakHold;
    std::wstring AvgTypeExponential;
    std::wstring AvgTypeMaximum;
    std::wstring AvgTypeMinimum;
    std::wstring AvgTypeMedian;
    std::wstring Win;
    std::wstring WinRectangular;
    std::wstring WinHanning;
    std::wstring WinTransient;
    std::wstring WinExponential;
    std::wstring WinShift;
    std::wstring WinLength;
    std::wstring Resolution;
    std::wstring OctResolution;
    std::wstring OctFreqRange;
    std::wstring OctFreqRangeHigh;
    std::wstring OctFreqRangeLow;
    std::wstring OctFrequencyWeighting;
    std::wstring OctFrequencyWeightingNone;
    std::wstring EqLevelTime;
    std::wstring Frequency;
    std::wstring OK;
    std::wstring USER;
};

extern MeasDlgSection MeasDlgTexts;
