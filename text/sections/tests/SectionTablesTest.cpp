/*
 * Checks that the application's text sections, their names, keys and English default texts agree
 * with a table written out by hand. The table holds pointers to the global section objects and
 * samples of their texts, and all three tests walk it. The first test compares the table with the
 * registered sections. The second loads a language file generated from the table and looks for the
 * result in the members. The third writes the English file, examines its form and loads it over
 * another language. The tests read shared global state through Localization::instance(), so what
 * they find depends on what was loaded last.
 */
#include "testing/LogCapture.h"
#include "text/lang/LanguageFile.h"
#include "text/lang/LanguageSection.h"
#include "text/lang/Localization.h"
#include "text/lang/tests/LanguageTestSupport.h"
#include "text/sections/AboutDlgTexts.h"
#include "text/sections/AlphabetTexts.h"
#include "text/sections/AnalyzerTexts.h"
#include "text/sections/AnalyzerExportTexts.h"
#include "text/sections/BalancerTexts.h"
#include "text/sections/BalancerBasicDlgTexts.h"
#include "text/sections/BalancerErrorTexts.h"
#include "text/sections/BalancerProtocolTexts.h"
#include "text/sections/BalancerRotorDlgTexts.h"
#include "text/sections/BearingDatabaseErrorTexts.h"
#include "text/sections/BearingSettingsDlgTexts.h"
#include "text/sections/BufferErrorTexts.h"
#include "text/sections/BumpTestTexts.h"
#include "text/sections/BumpTestDlgTexts.h"
#include "text/sections/ButtonsTexts.h"
#include "text/sections/CalibTexts.h"
#include "text/sections/CalibDlgTexts.h"
#include "text/sections/CommonTexts.h"
#include "text/sections/DateFormatTexts.h"
#include "text/sections/DateTimeDlgTexts.h"
#include "text/sections/DeviceMsgTexts.h"
#include "text/sections/DlgFindTexts.h"
#include "text/sections/ErrorTexts.h"
#include "text/sections/GlobalDlgTexts.h"
#include "text/sections/GraphTexts.h"
#include "text/sections/GraphPropertiesDlgTexts.h"
#include "text/sections/InterfaceErrorTexts.h"
#include "text/sections/IsoSettingsDlgTexts.h"
#include "text/sections/LauncherTexts.h"
#include "text/sections/LocalizationTexts.h"
#include "text/sections/LubriTexts.h"
#include "text/sections/LubriDlgTexts.h"
#include "text/sections/MeasDlgTexts.h"
#include "text/sections/MenuTexts.h"
#include "text/sections/MenuAnalyzerTexts.h"
#include "text/sections/MenuBalancerTexts.h"
#include "text/sections/MenuBalancerSettingsTexts.h"
#include "text/sections/MenuGlobalsTexts.h"
#include "text/sections/MenuMeasTexts.h"
#include "text/sections/MenuProjectTexts.h"
#include "text/sections/MenuSensorsTexts.h"
#include "text/sections/MessagesTexts.h"
#include "text/sections/ModulsTexts.h"
#include "text/sections/MoravTexts.h"
#include "text/sections/MoravDlgTexts.h"
#include "text/sections/NotesDlgTexts.h"
#include "text/sections/PredefNotesTexts.h"
#include "text/sections/ProfilesTexts.h"
#include "text/sections/RecordDlgTexts.h"
#include "text/sections/RecorderTexts.h"
#include "text/sections/RunupGlobalsTexts.h"
#include "text/sections/RunupGlobalsTimeUnitsTexts.h"
#include "text/sections/SensorDlgTexts.h"
#include "text/sections/SignalSourceTexts.h"
#include "text/sections/SpeedDetectionTexts.h"
#include "text/sections/StethoscopeTexts.h"
#include "text/sections/StethoscopeDialogTexts.h"
#include "text/sections/SubtypesTexts.h"
#include "text/sections/SynchTableTexts.h"
#include "text/sections/TachoSensorDlgTexts.h"
#include "text/sections/TrigDlgTexts.h"
#include "text/sections/UltrasoundTexts.h"
#include "text/sections/WEXTexts.h"
#include "text/sections/TextSections.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using SectionTablesTest = text_testing::ApplicationTextsTest;

namespace {

// One text as the table expects it. The values are literals, not read from the section, so a text
// that is moved, renamed or reworded in the section no longer matches here.
struct Sample {
    // Points into the global section object, so it gives both the address to compare with the
    // entry and, through str(), the text in use at that moment.
    const LocalizedText* member;
    // Zero-based index into the section's entries(). Inserting a text in the middle of a section
    // shifts the positions of all samples after it.
    size_t position;
    // The key as it is spelled in front of "=" in a language file. It can differ from the way the
    // member is reached: BufferErrorTexts.texts[0] has the key "E1".
    const wchar_t* key;
    // Holds real line breaks, as the program shows them, not the backslash and n that stand for
    // them in a language file.
    const wchar_t* defaultText;
};

// The expectations for one section. The rows must stand in registration order, because the first
// test matches them to the registered sections by index and the third matches them to the headers
// of the written file.
struct SectionRow {
    // Not owned. The first test compares it by address, so an equal-looking second object of the
    // same type would not pass.
    LanguageSection* section;
    // The name in square brackets in a language file. It has to be given apart from the object's
    // name, as in MeasDlgTexts with "MeasDlg".
    const wchar_t* name;
    // Written as a number instead of being taken from entries(), so that adding or dropping a text
    // fails until the row is adapted.
    size_t textCount;
    // Must not be empty, and the sample of the section's final text must come last, because the
    // first test calls back() on it and derives the section's size from its position. A section
    // with a single text, such as DlgFind, has one sample that is both first and last.
    std::vector<Sample> samples; // misspellings are what language files hold
};

// Every section in registration order, with its first and last text and those worth a second look.
const std::vector<SectionRow>& sectionTable()
{
    // Built on the first call and kept for the rest of the run. Sections that hold arrays need
    // care with positions and keys. PredefNotes counts its keys from zero, so texts[25] is "N25"
    // at position 25, while BufferError counts from one, so texts[10] is "E11" at position 10. In
    // IsoSettingsDlg the array follows single texts: machineGroups[1] is at position 9 and
    // machineGroups[3] at 11, which makes 12 texts. A new text at the end of a section needs a
    // higher textCount and a new last sample.
    static const std::vector<SectionRow> rows{
        {&LocalizationTexts, L"Localization", 2, {{&LocalizationTexts.Locale, 0, L"Locale", L"English"}, {&LocalizationTexts.CodePageNum, 1, L"CodePageNum", L"1252"}}},
        {&AlphabetTexts, L"Alphabet", 10, {{&AlphabetTexts.texts[0], 0, L"0", L"0@0.,;-+_/?!:<>%@.,;"}, {&AlphabetTexts.texts[9], 9, L"9", L"9@wxyz9@wxyz"}}},
        {&CommonTexts, L"Common", 24, {{&CommonTexts.Amplitude, 0, L"Amplitude", L"Amplitude"}, {&CommonTexts.SenssitivityChaged, 18, L"SenssitivityChaged", L"sensitivity changed"}, {&CommonTexts.PrepositionOn_OnChannel, 22, L"PrepositionOn_OnChannel", L"on"}, {&CommonTexts.OFFLINE, 23, L"OFFLINE", L"OFFLINE"}}},
        {&SignalSourceTexts, L"SignalSource", 6, {{&SignalSourceTexts.SignalSource, 0, L"SignalSource", L"Signal Source"}, {&SignalSourceTexts.Record, 4, L"Record", L"Record"}, {&SignalSourceTexts.AllRecords, 5, L"AllRecords", L"All records"}}},
        {&ModulsTexts, L"Moduls", 14, {{&ModulsTexts.Analyzer, 0, L"Analyzer", L"Analyzer"}, {&ModulsTexts.Ultrasound, 13, L"Ultrasound", L"Ultrasound"}}},
        {&ButtonsTexts, L"Buttons", 48, {{&ButtonsTexts.PageUp, 0, L"PageUp", L"Page\nUp"}, {&ButtonsTexts.AlwaysRunMeas, 35, L"AlwaysRunMeas", L"Always\nRun\nMeas"}, {&ButtonsTexts.ExportLog, 46, L"ExportLog", L"Export\nLog"}, {&ButtonsTexts.Remote, 47, L"Remote", L"Remote"}}},
        {&DlgFindTexts, L"DlgFind", 1, {{&DlgFindTexts.ItemNotExists, 0, L"ItemNotExists", L"Entered item does not exist"}}},
        {&GraphTexts, L"Graph", 16, {{&GraphTexts.Select, 0, L"Select", L"Select"}, {&GraphTexts.DecibelScale, 14, L"DecibelScale", L"[dB]"}, {&GraphTexts.AlarmLimits, 15, L"AlarmLimits", L"Alarm limits"}}},
        {&MenuTexts, L"Menu", 21, {{&MenuTexts.Project, 0, L"Project", L"Project"}, {&MenuTexts.MainScreen, 18, L"MainScreen", L"Main\nScreen"}, {&MenuTexts.Exit, 20, L"Exit", L"Exit"}}},
        {&MenuSensorsTexts, L"MenuSensors", 9, {{&MenuSensorsTexts.Ac, 0, L"Ac", L"AC"}, {&MenuSensorsTexts.SettlingProlongation, 8, L"SettlingProlongation", L"Settling Prolongation"}}},
        {&MenuGlobalsTexts, L"MenuGlobals", 12, {{&MenuGlobalsTexts.About, 0, L"About", L"About..."}, {&MenuGlobalsTexts.Brightness, 11, L"Brightness", L"Brightness"}}},
        {&ProfilesTexts, L"Profiles", 11, {{&ProfilesTexts.SelectProfile, 0, L"SelectProfile", L"Select profile"}, {&ProfilesTexts.SettingsNotSaved, 9, L"SettingsNotSaved", L"Settings not saved"}, {&ProfilesTexts.ProfileNotDeleted, 10, L"ProfileNotDeleted", L"Profile could not be deleted"}}},
        {&RunupGlobalsTexts, L"RunupGlobals", 9, {{&RunupGlobalsTexts.MaxMemorySizeMB, 0, L"MaxMemorySizeMB", L"Max Memory Size[MB]"}, {&RunupGlobalsTexts.TrendTimeAxe, 4, L"TrendTimeAxe", L"Trend Time Axe"}, {&RunupGlobalsTexts.TrendLengthMinutesAuto, 8, L"TrendLengthMinutesAuto", L"auto"}}},
        {&RunupGlobalsTimeUnitsTexts, L"RunupGlobalsTimeUnits", 3, {{&RunupGlobalsTimeUnitsTexts.Days, 0, L"Days", L"days"}, {&RunupGlobalsTimeUnitsTexts.Minutes, 2, L"Minutes", L"minutes"}}},
        {&MenuBalancerTexts, L"MenuBalancer", 3, {{&MenuBalancerTexts.BalancingVectors, 0, L"BalancingVectors", L"Balancing Vectors"}, {&MenuBalancerTexts.TotalMass, 2, L"TotalMass", L"Total Mass"}}},
        {&MenuBalancerSettingsTexts, L"MenuBalancerSettings", 3, {{&MenuBalancerSettingsTexts.BasicSettings, 0, L"BasicSettings", L"Basic Settings"}, {&MenuBalancerSettingsTexts.RotorSettings, 2, L"RotorSettings", L"Rotor Settings"}}},
        {&MenuMeasTexts, L"MenuMeas", 10, {{&MenuMeasTexts.NewAdvanced, 0, L"NewAdvanced", L"New Advanced"}, {&MenuMeasTexts.ExportToCsvAll, 9, L"ExportToCsvAll", L"Export to csv (all)"}}},
        {&MenuAnalyzerTexts, L"MenuAnalyzer", 12, {{&MenuAnalyzerTexts.NewSet, 0, L"NewSet", L"New Set"}, {&MenuAnalyzerTexts.CancelSpeed, 11, L"CancelSpeed", L"Cancel Speed"}}},
        {&MenuProjectTexts, L"MenuProject", 12, {{&MenuProjectTexts.New, 0, L"New", L"New"}, {&MenuProjectTexts.ProjectList, 11, L"ProjectList", L"Project List"}}},
        {&LauncherTexts, L"Launcher", 3, {{&LauncherTexts.SelectMode, 0, L"SelectMode", L"Select Mode"}, {&LauncherTexts.SelectUpdate, 1, L"SelectUpdate", L"Select update file"}, {&LauncherTexts.AlreadyRunning, 2, L"AlreadyRunning", L"R2600 running"}}},
        {&AnalyzerTexts, L"Analyzer", 12, {{&AnalyzerTexts.Actual, 0, L"Actual", L"Actual"}, {&AnalyzerTexts.Maximalized, 11, L"Maximalized", L"maximalized"}}},
        {&MessagesTexts, L"Messages", 124, {{&MessagesTexts.MemNotAvail, 0, L"MemNotAvail", L"Memory size required by measurements is higher then available memory. Decrease number of samples or lines."}, {&MessagesTexts.MeasureAllEmptyQuestion, 6, L"MeasureAllEmptyQuestion", L"Meassure ALL or EMPTY measurements only?"}, {&MessagesTexts.InvalidThChannel, 18, L"InvalidThChannel", L"Invalid treshold channel"}, {&MessagesTexts.FullDisk, 41, L"FullDisk", L"%d%% of disc is full.\nLonger measurements not available."}, {&MessagesTexts.UnrelatedUnits, 97, L"UnrelatedUnits", L"%s in %s is not available for sensor unit (%s-ch%d)"}, {&MessagesTexts.SetBrightness, 113, L"SetBrightness", L"Set Brightness"}, {&MessagesTexts.NoHelp, 114, L"NoHelp", L"No help pages are installed"}, {&MessagesTexts.MeasNotLoaded, 115, L"MeasNotLoaded", L"Meas not loaded."}, {&MessagesTexts.LogFilesNotCopied, 116, L"LogFilesNotCopied", L"%d log files could not be copied"}, {&MessagesTexts.TxtExportError, 117, L"TxtExportError", L"Txt Export Error"}, {&MessagesTexts.MultirecordDone, 118, L"MultirecordDone", L"Multirecord done"}, {&MessagesTexts.InternalFault, 121, L"InternalFault", L"A fault of the program stopped the measurement.\nExport the log files to ORV_DISC from About and send them to the service."}, {&MessagesTexts.CoefficientFileLacking, 122, L"CoefficientFileLacking", L"The filter coefficient file %s is missing or damaged.\nInstall the program again."}, {&MessagesTexts.NoticesKeptApart, 123, L"NoticesKeptApart", L"The notices that could not be read are kept as %s"}}},
        {&MeasDlgTexts, L"MeasDlg", 95, {{&MeasDlgTexts.EditMeasurement, 0, L"EditMeasurement", L"Edit Measurement"}, {&MeasDlgTexts.CenterFreq, 48, L"CenterFreq", L"Center Freq[%s]"}, {&MeasDlgTexts.TriggerControled, 55, L"TriggerControled", L"Trigger Control"}, {&MeasDlgTexts.USER, 94, L"USER", L"user"}}},
        {&GlobalDlgTexts, L"GlobalDlg", 42, {{&GlobalDlgTexts.RecPlaySpeed, 0, L"RecPlaySpeed", L"Record Analysis Speed"}, {&GlobalDlgTexts.Language, 41, L"Language", L"Language"}}},
        {&TrigDlgTexts, L"TrigDlg", 25, {{&TrigDlgTexts.Trigmode, 0, L"Trigmode", L"Trigger Mode"}, {&TrigDlgTexts.Pretrig, 10, L"Pretrig", L"Pretrig[%]"}, {&TrigDlgTexts.TresholdLevel, 19, L"TresholdLevel", L"Ampl Trig Level"}, {&TrigDlgTexts.ExternalTrigLevel, 24, L"ExternalTrigLevel", L"External Trig Level[V]"}}},
        {&TachoSensorDlgTexts, L"TachoSensorDlg", 3, {{&TachoSensorDlgTexts.TachoLevel, 0, L"TachoLevel", L"Tacho Trig Level[V]"}, {&TachoSensorDlgTexts.MinSpeed, 2, L"MinSpeed", L"Min Speed"}}},
        {&SensorDlgTexts, L"SensorDlg", 9, {{&SensorDlgTexts.Name, 0, L"Name", L"Name"}, {&SensorDlgTexts.Position, 3, L"Position", L"Position[°]"}, {&SensorDlgTexts.Offset, 8, L"Offset", L"Offset"}}},
        {&BalancerTexts, L"Balancer", 35, {{&BalancerTexts.Error, 0, L"Error", L"Balancing Error"}, {&BalancerTexts.DeleteAll, 34, L"DeleteAll", L"Delete all runs?"}}},
        {&BalancerErrorTexts, L"BalancerError", 11, {{&BalancerErrorTexts.UnstablePhase, 0, L"UnstablePhase", L"The phase is unstable."}, {&BalancerErrorTexts.TrialPosition, 2, L"TrialPosition", L"The effect of trial weight is low. Change it's location."}, {&BalancerErrorTexts.DynamicFactorError, 10, L"DynamicFactorError", L"Dynamic factor error"}}},
        {&BalancerProtocolTexts, L"BalancerProtocol", 29, {{&BalancerProtocolTexts.BalancingBy, 0, L"BalancingBy", L"balancing made by"}, {&BalancerProtocolTexts.Trial2, 11, L"Trial2", L"Trial mass in plane %d"}, {&BalancerProtocolTexts.TrimRunAndSuceessQuality, 18, L"TrimRunAndSuceessQuality", L"Trim run [%d], success, bal.quality"}, {&BalancerProtocolTexts.NotSaved, 28, L"NotSaved", L"%s not saved"}}},
        {&BalancerBasicDlgTexts, L"BalancerBasicDlg", 33, {{&BalancerBasicDlgTexts.Planes, 0, L"Planes", L"Planes"}, {&BalancerBasicDlgTexts.BalancingMassesRemove, 32, L"BalancingMassesRemove", L"remove (drill)"}}},
        {&BalancerRotorDlgTexts, L"BalancerRotorDlg", 4, {{&BalancerRotorDlgTexts.Mass, 0, L"Mass", L"Rotor Mass"}, {&BalancerRotorDlgTexts.Quality, 3, L"Quality", L"Balance Quality Grade"}}},
        {&ErrorTexts, L"Error", 19, {{&ErrorTexts.InputBufFull, 0, L"InputBufFull", L"Input Buffer Full"}, {&ErrorTexts.Unknown, 18, L"Unknown", L"Unknown Error"}}},
        {&DeviceMsgTexts, L"DeviceMsg", 10, {{&DeviceMsgTexts.ReadingFromInput, 0, L"ReadingFromInput", L"Reading from Input Buffer"}, {&DeviceMsgTexts.Init, 5, L"Init", L"Device Initialisation"}, {&DeviceMsgTexts.NonRealTime, 7, L"NonRealTime", L"nonRT"}, {&DeviceMsgTexts.NoUnit, 8, L"NoUnit", L"No measuring unit answers.\nTo measure without one, choose a demo file or a record\nunder %s > %s."}, {&DeviceMsgTexts.NoUnitOnThisPage, 9, L"NoUnitOnThisPage", L"No measuring unit answers.\nThis page measures with a measuring unit only."}}},
        {&GraphPropertiesDlgTexts, L"GraphPropertiesDlg", 76, {{&GraphPropertiesDlgTexts.StatisticsTable, 0, L"StatisticsTable", L"Statistics Table"}, {&GraphPropertiesDlgTexts.SpecViewWaterfall, 29, L"SpecViewWaterfall", L"cascade"}, {&GraphPropertiesDlgTexts.AxeLogaritmic, 64, L"AxeLogaritmic", L"log"}, {&GraphPropertiesDlgTexts.SynchTable, 75, L"SynchTable", L"Synch Table"}}},
        {&SynchTableTexts, L"SynchTable", 4, {{&SynchTableTexts.SubSynch, 0, L"SubSynch", L"SubSynch"}, {&SynchTableTexts.Elect, 3, L"Elect", L"Elect"}}},
        {&RecordDlgTexts, L"RecordDlg", 17, {{&RecordDlgTexts.EditRecord, 0, L"EditRecord", L"Edit Record Settings"}, {&RecordDlgTexts.RequiredTimeManuallyStopped, 16, L"RequiredTimeManuallyStopped", L"manually stopped"}}},
        {&RecorderTexts, L"Recorder", 9, {{&RecorderTexts.RecPreviewLoading, 0, L"RecPreviewLoading", L"Loading preview"}, {&RecorderTexts.WavOverload, 8, L"WavOverload", L"Wav overload"}}},
        {&MoravDlgTexts, L"MoravDlg", 4, {{&MoravDlgTexts.Channel, 0, L"Channel", L"Channel"}, {&MoravDlgTexts.UseTachoNo, 3, L"UseTachoNo", L"no"}}},
        {&MoravTexts, L"Morav", 12, {{&MoravTexts.Settings, 0, L"Settings", L"MORAV Settings"}, {&MoravTexts.PercentDistribution, 3, L"PercentDistribution", L"% Distribution"}, {&MoravTexts.ConditionDanger, 6, L"ConditionDanger", L"There is a dangerous defect found on the machine, which can cause a damage of the machine. Machine shouldn’t be in operation."}, {&MoravTexts.BearingFailure, 11, L"BearingFailure", L"Bearing failure found."}}},
        {&LubriDlgTexts, L"LubriDlg", 1, {{&LubriDlgTexts.Channel, 0, L"Channel", L"Channel"}}},
        {&LubriTexts, L"Lubri", 4, {{&LubriTexts.Settings, 0, L"Settings", L"Lubri Settings"}, {&LubriTexts.Of, 3, L"Of", L"of"}}},
        {&BumpTestTexts, L"BumpTest", 4, {{&BumpTestTexts.Settings, 0, L"Settings", L"Settings"}, {&BumpTestTexts.Mesg3, 3, L"Mesg3", L"Make %d hits"}}},
        {&BumpTestDlgTexts, L"BumpTestDlg", 4, {{&BumpTestDlgTexts.Channel, 0, L"Channel", L"Channel"}, {&BumpTestDlgTexts.AmplTrigLevelPewrcent, 3, L"AmplTrigLevelPewrcent", L"Ampl Trig Level[%]"}}},
        {&CalibDlgTexts, L"CalibDlg", 22, {{&CalibDlgTexts.Channel, 0, L"Channel", L"Channel"}, {&CalibDlgTexts.UseDcCanceler, 14, L"UseDcCanceler", L"Use Dc Canceller"}, {&CalibDlgTexts.Envelope, 21, L"Envelope", L"Envelope"}}},
        {&CalibTexts, L"Calib", 11, {{&CalibTexts.Settings, 0, L"Settings", L"Calibration\nSettings"}, {&CalibTexts.UnknownCommandFormat, 10, L"UnknownCommandFormat", L"Unknown command format"}}},
        {&SubtypesTexts, L"Subtypes", 17, {{&SubtypesTexts.SelectSubtype, 0, L"SelectSubtype", L"Select required measurement"}, {&SubtypesTexts.ISO_SPEC, 15, L"ISO_SPEC", L"ISO SPECTRUM"}, {&SubtypesTexts.OVERALL_SPEC, 16, L"OVERALL_SPEC", L"OVERALL SPECTRUM"}}},
        {&DateFormatTexts, L"DateFormat", 3, {{&DateFormatTexts.YearShortcut, 0, L"YearShortcut", L"yyyy"}, {&DateFormatTexts.DayShortcut, 2, L"DayShortcut", L"dd"}}},
        {&DateTimeDlgTexts, L"DateTimeDlg", 9, {{&DateTimeDlgTexts.Year, 0, L"Year", L"Year"}, {&DateTimeDlgTexts.Second, 5, L"Second", L"Second"}, {&DateTimeDlgTexts.NotSet, 8, L"NotSet", L"Date and time could not be set"}}},
        {&AboutDlgTexts, L"AboutDlg", 10, {{&AboutDlgTexts.UptimeHours, 0, L"UptimeHours", L"Hours:"}, {&AboutDlgTexts.Install, 9, L"Install", L"Installed:"}}},
        {&InterfaceErrorTexts, L"InterfaceError", 31, {{&InterfaceErrorTexts.texts[0], 0, L"NoError", L"No Error"}, {&InterfaceErrorTexts.texts[16], 16, L"ParrentNotFound", L"Parrent not found"}, {&InterfaceErrorTexts.texts[24], 24, L"Write", L"Writting error"}, {&InterfaceErrorTexts.texts[30], 30, L"CorruptedData", L"Corrupted Data"}}},
        {&BufferErrorTexts, L"BufferError", 11, {{&BufferErrorTexts.texts[0], 0, L"E1", L"No Error"}, {&BufferErrorTexts.texts[10], 10, L"E11", L"Unknown Error"}}},
        {&IsoSettingsDlgTexts, L"IsoSettingsDlg", 12, {{&IsoSettingsDlgTexts.IsoMachineGroup, 0, L"IsoMachineGroup", L"ISO Machine Group"}, {&IsoSettingsDlgTexts.machineGroups[1], 9, L"Group2", L"Medium-sized machines (rated power from 15 kW to 300 kW) and electrical machines with a shaft height between 160 and 315 mm."}, {&IsoSettingsDlgTexts.machineGroups[3], 11, L"Group4", L"Pumps with multivane impeller and with integrated driver with rated power above 15 kW."}}},
        {&NotesDlgTexts, L"NotesDlg", 11, {{&NotesDlgTexts.Select, 0, L"Select", L"Select"}, {&NotesDlgTexts.SelectUser, 10, L"SelectUser", L"Select user notice"}}},
        {&PredefNotesTexts, L"PredefNotes", 26, {{&PredefNotesTexts.texts[0], 0, L"N0", L"Machine is not running"}, {&PredefNotesTexts.texts[25], 25, L"N25", L"Oil/Grease flows from bearing"}}},
        {&StethoscopeTexts, L"Stethoscope", 6, {{&StethoscopeTexts.PeakLevel, 0, L"PeakLevel", L"Peak Level"}, {&StethoscopeTexts.Unmute, 5, L"Unmute", L"Unmute"}}},
        {&StethoscopeDialogTexts, L"StethoscopeDialog", 1, {{&StethoscopeDialogTexts.PlaybackSpeed, 0, L"PlaybackSpeed", L"Playback speed"}}},
        {&BearingSettingsDlgTexts, L"BearingSettingsDlg", 19, {{&BearingSettingsDlgTexts.Reading, 0, L"Reading", L"Reading Bearing Database"}, {&BearingSettingsDlgTexts.BPFI, 18, L"BPFI", L"BPFI"}}},
        {&BearingDatabaseErrorTexts, L"BearingDatabaseError", 9, {{&BearingDatabaseErrorTexts.texts[0], 0, L"E1", L"Unknown error in bearing database"}, {&BearingDatabaseErrorTexts.texts[4], 4, L"E5", L"Unvalid bearing database file"}, {&BearingDatabaseErrorTexts.texts[5], 5, L"E6", L"Uncompatible bearing database file"}, {&BearingDatabaseErrorTexts.texts[8], 8, L"E9", L"Verification error (reading)"}}},
        {&AnalyzerExportTexts, L"AnalyzerExport", 4, {{&AnalyzerExportTexts.CannotOpen, 0, L"CannotOpen", L"Cannot open %s"}, {&AnalyzerExportTexts.CannotSave, 3, L"CannotSave", L"Cannot save %s"}}},
        {&WEXTexts, L"WEX", 29, {{&WEXTexts.ButtonView, 0, L"ButtonView", L"View"}, {&WEXTexts.ButtonSave180, 3, L"ButtonSave180", L"Save\n180°"}, {&WEXTexts.ParamChanged, 22, L"ParamChanged", L"Parameters was changed. All measurements will be deleted."}, {&WEXTexts.RewriteGeometryQuestion, 28, L"RewriteGeometryQuestion", L"Rewrite the geometry?"}}},
        {&SpeedDetectionTexts, L"SpeedDetection", 4, {{&SpeedDetectionTexts.SpeedDetection, 0, L"SpeedDetection", L"Speed Detection"}, {&SpeedDetectionTexts.ImproperSensor, 3, L"ImproperSensor", L"Improper sensor"}}},
        {&UltrasoundTexts, L"Ultrasound", 7, {{&UltrasoundTexts.UltrasoundSettings, 0, L"UltrasoundSettings", L"Ultrasound\nSettings"}, {&UltrasoundTexts.AutoScaleBtn, 6, L"AutoScaleBtn", L"Auto\nScale"}}},
    };
    // A reference to the static table, so references to its rows stay valid after the call and the
    // tests can call this repeatedly without building the rows again.
    return rows;
}

// Turns wide names and keys into UTF-8, because the traces and failure messages of the tests are
// narrow text. A pointer passed here must not be null, since the view measures its length by
// searching for the terminator.
std::string narrow(std::wstring_view text)
{
    return platform::toUtf8(text);
}

} // namespace

// Walks the table and the registered sections in step, by index. The size checks come first and
// are fatal, so the indexing in the loop cannot run past the end of a list that is too short.
TEST_F(SectionTablesTest, SectionsInRegistrationOrderWithTheirTextsInOrder)
{
    const auto& table = sectionTable();
    // Catches a section that was added to the application but has no row in the table, or the
    // reverse.
    ASSERT_EQ(table.size(), ApplicationTextSectionCount);
    // The list held by Localization is checked separately from the count, since the loop indexes
    // it as well.
    ASSERT_EQ(Localization::instance().sections().size(), ApplicationTextSectionCount);
    for (size_t i = 0; i < table.size(); ++i) {
        const SectionRow& row = table[i];
        // Adds the section name to any failure reported in this pass of the loop. Without it a
        // failed comparison would not tell which row it belongs to.
        SCOPED_TRACE(narrow(row.name));
        // The application's own list and, on the next line, the list Localization works with must
        // both hold this object at this index. Two swapped sections therefore fail at both of
        // their indexes, even if they have the same number of texts.
        EXPECT_EQ(applicationTextSections()[i], row.section);
        EXPECT_EQ(Localization::instance().sections()[i], row.section);
        EXPECT_EQ(row.section->name(), row.name);
        // Not fatal, so a wrong count still lets the samples run and show where the positions
        // begin to differ.
        EXPECT_EQ(row.section->entries().size(), row.textCount);

        const auto& entries = row.section->entries();
        for (const Sample& sample : row.samples) {
            // Nested inside the trace of the section, so a failure names both the section and the
            // key.
            SCOPED_TRACE(narrow(sample.key));
            // Protects the indexing on the next line. It is fatal and ends the whole test, so rows
            // after a section that is too short are not examined in that run.
            ASSERT_LT(sample.position, entries.size());
            const LanguageSection::Entry& entry = entries[sample.position];
            // Compares addresses, not texts. LubriDlg, BumpTestDlg, MoravDlg and CalibDlg all
            // begin with the key "Channel" and the text "Channel", so only the address tells that
            // an entry belongs to the right member.
            EXPECT_EQ(entry.member, sample.member);
            EXPECT_EQ(entry.key, sample.key);
            EXPECT_EQ(entry.defaultText, sample.defaultText);
            // The entry's default and the text the member returns are separate checks. This one
            // holds only while no translation of the sampled text is in force, and the test itself
            // loads nothing.
            EXPECT_EQ(sample.member->str(), sample.defaultText);
        }
        // Keeps the table itself complete. For Messages the last sample is at 123, and 123 + 1
        // gives the 124 entries. Adding one on the left also avoids subtracting from an unsigned
        // size, which would wrap for an empty section.
        EXPECT_EQ(row.samples.back().position + 1, entries.size()) << "the last text is sampled";
    }
}

// Builds one file with a block for each section, loads it once and then compares the members with
// the same generated values. The section name is part of each value, so a text that ends up in the
// wrong section is recognised.
TEST_F(SectionTablesTest, ALanguageFileReachesEverySection)
{
    // The last key of every section, so that a section registered under a wrong name or not at all,
    // or a block cut short, shows. A format keeps its conversions.
    auto translation = [](const SectionRow& row) {
        // Needs a section with at least one text, because back() on an empty list is undefined.
        const LanguageSection::Entry& last = row.section->entries().back();
        // For Lubri, whose last text is "of", this gives "from Lubri". If the entry is marked as a
        // format, the default text is appended: "Make %d hits" of BumpTest becomes "from BumpTest
        // Make %d hits", which has the same conversions in the same order.
        return L"from " + std::wstring(row.name) + (last.isFormat ? L" " + std::wstring(last.defaultText) : L"");
    };
    // A line break of a text is spelled "\n" in the file.
    auto spelled = [](std::wstring text) {
        // One character is replaced by two, so the search goes on at + 2, just behind them. In
        // "Auto\nScale" the break is at 4 and the next search starts at 6, the "S". If the break
        // was the last character, the search starts at the end of the text and finds nothing.
        for (size_t at = text.find(L'\n'); at != std::wstring::npos; at = text.find(L'\n', at + 2)) {
            text.replace(at, 1, L"\\n");
        }
        // The parameter is a copy, so the caller's text keeps its real line breaks.
        return text;
    };
    std::wstring file;
    for (const SectionRow& row : sectionTable()) {
        // For Lubri the block is the header [Lubri], the line "Of=from Lubri" and an empty line.
        // Only the last key is given, which leaves the other texts of the section for the check
        // that missing keys keep their default.
        file += L"[" + std::wstring(row.name) + L"]\n" + std::wstring(row.section->entries().back().key) + L"=" +
            spelled(translation(row)) + L"\n\n";
    }
    // All blocks go in with a single load, so the sections are tested together and not each with a
    // file of its own.
    load(file);

    for (const SectionRow& row : sectionTable()) {
        const auto& entries = row.section->entries();
        // Compared with the value before spelled() was applied, so the reader must have turned a
        // written backslash and n back into a line break. The expected value comes from the name
        // and the default text, not from the member's current text.
        EXPECT_EQ(entries.back().member->str(), translation(row)) << narrow(row.name);
        // In a section with one text, such as LubriDlg or StethoscopeDialog, the first entry is
        // also the last and has just been translated, so it cannot be expected to hold its
        // default.
        if (entries.size() > 1) {
            EXPECT_EQ(entries.front().member->str(), entries.front().defaultText) << narrow(row.name);
        }
    }
}

// Goes from the raw bytes to the lines, then to the decoded content and finally to the loaded
// texts. Each stage uses the file written at the start, so failures that would make the later
// stages meaningless are fatal.
TEST_F(SectionTablesTest, EnglishFileListsEverySectionAndReadsBackAsEnglish)
{
    const auto path = dir / "eng.txt";
    // Fatal, because everything below reads this file.
    ASSERT_TRUE(Localization::instance().writeEnglishFile(path));

    const auto bytes = testing_support::readBytes(path);
    // Makes sure that the two bytes examined next exist.
    ASSERT_GE(bytes.size(), 2u);
    // The mark is the character U+FEFF. With the low byte first it appears as FF FE, and in the
    // other byte order it would be FE FF.
    EXPECT_EQ(bytes[0], 0xFF) << "UTF-16LE with a byte-order mark";
    EXPECT_EQ(bytes[1], 0xFE);
    LanguageFile file(path);
    std::vector<std::wstring> headers;
    while (auto line = file.readLine()) {
        // Lines with "=" are texts and are skipped before the header test. Texts can contain
        // square brackets themselves, such as "[dB]" for DecibelScale, and must not be counted as
        // headers.
        if (line->find(L'=') == std::wstring::npos) {
            // Yields nothing for a line that is no header, such as an empty one, and the loop then
            // goes on to the next line.
            if (auto name = sectionHeaderName(*line)) {
                // Stored as a string of its own, since the line exists only for one pass of the
                // loop.
                headers.emplace_back(*name);
            }
        }
    }
    // A missing or repeated header changes the count. The check is fatal because the loop below
    // uses the index for both lists.
    ASSERT_EQ(headers.size(), sectionTable().size());
    for (size_t i = 0; i < headers.size(); ++i) {
        EXPECT_EQ(headers[i], sectionTable()[i].name);
    }
    // Decodes the whole file at once, with the length given in bytes and the byte-order mark
    // included. The mark does not disturb the searches below, because they look for lines inside
    // the content.
    const std::wstring content = platform::fromUtf16le({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    // The line feeds at both ends make this match a complete line, so a longer key ending in
    // "PageUp" or extra characters after "Up" would not count. The break inside the text must
    // appear as a backslash and an n.
    EXPECT_NE(content.find(L"\nPageUp=Page\\nUp\n"), std::wstring::npos);
    // Here a note follows the text on the same line, introduced by "#". The comparison of all
    // entries below includes this line too.
    EXPECT_NE(content.find(L"\nSelectChannel=Select Ch. # Ch. abbreviates channel\n"), std::wstring::npos);

    // Read back over another language, every text is English again and no translation was refused.
    load(L"[Common]\nYes=ano\n\n[Buttons]\nPageUp=Strana\\nnahoru\n");
    // Created between the two loads, so that the check at the end concerns the English file and
    // not the other language. That first load is needed: without it the texts would already be
    // English, and the comparison would pass even if loading the file did nothing.
    testing_support::LogCapture log;
    Localization::instance().load(path);
    // Covers all entries, not just the samples, so texts without a sample are at least checked for
    // surviving the way through the file unchanged. "Yes" and "PageUp" must have lost the
    // translations loaded before.
    for (const SectionRow& row : sectionTable()) {
        for (const LanguageSection::Entry& entry : row.section->entries()) {
            EXPECT_EQ(entry.member->str(), entry.defaultText) << narrow(row.name) << " " << narrow(entry.key);
        }
    }
    // Checked in addition to the texts, because a refused line could leave a member at its English
    // default and so go unnoticed by the comparison above.
    EXPECT_FALSE(log.contains("Language:"));
}
