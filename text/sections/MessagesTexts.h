/*
 * Collects the wording of questions, warnings, progress notes and parameter checks in one shared
 * object. The macro list declares the text members and registers them when the object is
 * constructed. Some members are complete sentences that can be shown as they are; others are
 * format strings or fragments that the caller completes with names, numbers or limits. A caller
 * therefore has to know which kind of text it picks, because the member's type does not tell them
 * apart.
 */
#pragma once

#include "text/lang/SectionTable.h"

// Texts of the message dialogs (questions, warnings, progress, answers) and of the parameter checks.
#define MESSAGES_TEXTS(TEXT) \
    TEXT(MemNotAvail, L"Memory size required by measurements is higher then available memory. Decrease number of samples or lines.") \
    TEXT(ExportAllOneQuestion, L"Export (All/One)?") \
    TEXT(ExportAllBtn, L"All", L"answer: export all measurements") \
    TEXT(ExportOneBtn, L"One", L"answer: export one measurement") \
    TEXT(OverwriteInAnalyzer, L"Overwrite %s in analyzer?", L"%s: project name") \
    TEXT(OverwriteInRunup, L"Overwrite %s in runup?", L"%s: project name") \
    TEXT(MeasureAllEmptyQuestion, L"Meassure ALL or EMPTY measurements only?") \
    TEXT(MeasureAllBtn, L"ALL", L"answer to MeasureAllEmptyQuestion") \
    TEXT(MeasureEmptyBtn, L"EMPTY", L"answer to MeasureAllEmptyQuestion") \
    TEXT(WrongName, L"Wrong name") \
    TEXT(GapChannelWarning, L"DC gap channel not set correctly.\nDifferent units, sensitivities or positions defined.") \
    TEXT(DeleteNotices, L"Delete notices?") \
    TEXT(VirtualSensorEditing, L"The new values will be used only for analysing.\nNothing is rewritten in record.") \
    TEXT(NoticesNotOpened, L"Notices could not be opened") \
    TEXT(NoticesNotSaved, L"Notices could not be saved") \
    TEXT(BatteryLow, L"Battery Low") \
    TEXT(Converting, L"Converting...") \
    TEXT(Convert, L"Old format. Convert?") \
    TEXT(InvalidThChannel, L"Invalid treshold channel") \
    TEXT(CannotOpen, L"Cannot open") \
    TEXT(CannotAddItem, L"Cannot add item") \
    TEXT(CannotCopyItem, L"Cannot copy item") \
    TEXT(CannotDeleteItem, L"Cannot delete item") \
    TEXT(CannotRewriteItem, L"Cannot rewrite item") \
    TEXT(CannotDeleteItems, L"Cannot delete items") \
    TEXT(CannotDeleteQtxItems, L"Items created in QTX cannot be deleted.") \
    TEXT(CannotEditItem, L"Cannot edit item") \
    TEXT(CannotEditQtxItems, L"Items created in QTX cannot be changed.") \
    TEXT(CannotClearItem, L"Cannot clear item") \
    TEXT(CannotRenameItem, L"Cannot rename item") \
    TEXT(CannotRenameQtxItems, L"Items created in QTX cannot be renamed.") \
    TEXT(RecFromBegin, L"Start the record from the beginning?") \
    TEXT(RecSelSaved, L"Selection saved") \
    TEXT(RecSelNotSaved, L"Selection not saved") \
    TEXT(CheckingDisk, L"Checking ORV_DISC") \
    TEXT(CheckingDiskErrorFixed, L"ORV_DISC errors found and fixed") \
    TEXT(CheckingDiskErrorNotFixed, L"ORV_DISC errors could not be fixed\nPlease format ORV_DISC") \
    TEXT(SignalBoardNotConnected, L"Signal board is not connected. Only measurements from record are available. Use Global/Signal source.") \
    TEXT(EnterValue, L"Enter value") \
    TEXT(SensorPositionsUndefined, L"Positions of sensors are not defined.") \
    TEXT(SensorPositionsError, L"Positions of sensors A = %d° and B = %d° do not enable orbit graph.") \
    TEXT(FullDisk, L"%d%% of disc is full.\nLonger measurements not available.") \
    TEXT(PowerOffQuestion, L"Power off the instrument?") \
    TEXT(AutoPowerOff, L"Auto Power Off") \
    TEXT(AsapWarning, L"The ASAP measurements can achieve the maximum number of measurements (%d) very quickly.\nIs it correct and acceptable for your runup time duration?") \
    TEXT(LoadToQtxQuestion, L"Export %s to ORV_DISC?") \
    TEXT(SavingToQtx, L"Exporting to ORV_DISC...") \
    TEXT(LoadingFromQtx, L"Importing from ORV_DISC...") \
    TEXT(RecordContainsDataRewrite, L"Record contains data.\nData will be rewritten.") \
    TEXT(SaveData, L"Save data?") \
    TEXT(NoUpdateFiles, L"No Update File Found.") \
    TEXT(RecordAllChannelsOff, L"All Channels Off") \
    TEXT(RecordError, L"Record Error") \
    TEXT(FileCouldNotBeCopied, L"File %s could not be copied.") \
    TEXT(RecordNotContainsAcChannel, L"Record does not contain ac channel %s") \
    TEXT(RecordNotContainsDcChannel, L"Record does not contain dc channel %s") \
    TEXT(RecordNotContainsTachoChannel, L"Record does not contain tacho channel") \
    TEXT(TachoPulsesPerRotationTachoNotAvailable, L"Tacho pulses per rotation not equal 1.\nTacho trigger is not available.") \
    TEXT(DisconnectUsbCable, L"Disconnect USB Cable.") \
    TEXT(Saving, L"Saving...") \
    TEXT(Loading, L"Loading...") \
    TEXT(Clearing, L"Clearing...") \
    TEXT(Deleting, L"Deleting...") \
    TEXT(ClearingChecks, L"Clearing Checks...") \
    TEXT(Copying, L"Copying...") \
    TEXT(LoadingBitmaps, L"Loading Bitmaps...") \
    TEXT(EnterName, L"Enter the name.") \
    TEXT(EnterNewName, L"Enter the name.") \
    TEXT(EnterUffName, L"Enter the uff file name") \
    TEXT(EnterWavName, L"Enter the wav name") \
    TEXT(EnterWavFullscaleValue, L"Enter the wav full scale value") \
    TEXT(EnterCsvName, L"Enter the csv file name") \
    TEXT(EnterProjectName, L"Enter the project name.") \
    TEXT(EnterRouteName, L"Enter the route name.") \
    TEXT(EnterSetName, L"Enter the set name.") \
    TEXT(EnterPointName, L"Enter the point name.") \
    TEXT(EnterL1Name, L"Enter the L1 name.") \
    TEXT(EnterMachineName, L"Enter the machine name.") \
    TEXT(EnterL2Name, L"Enter the L2 name.") \
    TEXT(EnterMeasName, L"Enter the meas name.") \
    TEXT(InvalidName, L"Invalid name.") \
    TEXT(Delete, L"Delete") \
    TEXT(DeleteItems, L"Delete (%d items)?") \
    TEXT(Clear, L"Clear") \
    TEXT(ClearItems, L"Clear (%d items)?") \
    TEXT(DeleteMeas, L"Delete Meas?") \
    TEXT(BalancerNotOpened, L"Balancer could not be opened.") \
    TEXT(BadParam, L"Bad Parameters") \
    TEXT(Error, L"Error") \
    TEXT(Warning, L"Warning") \
    TEXT(MustBeGreaterThan, L"must be greater than", L"parameter check, followed by the limit") \
    TEXT(MustBeLessThan, L"must be less than", L"parameter check, followed by the limit") \
    TEXT(MustBeGreaterOrEqTo, L"must be greater or equal to", L"parameter check, followed by the limit") \
    TEXT(MustBeLessOrEqTo, L"must be less or equal to", L"parameter check, followed by the limit") \
    TEXT(InvalidValue, L"invalid value") \
    TEXT(IncorrectChannels, L"incorrect channels") \
    TEXT(UnknownDataType, L"unknown data type") \
    TEXT(UnrelatedUnits, L"%s in %s is not available for sensor unit (%s-ch%d)") \
    TEXT(InAdmissibleUnit, L"%s in %s is not available") \
    TEXT(UnrelatedUnitsIntegration, L"integration is not valid for Fmin %s", L"%s: value of fmin") \
    TEXT(ExternalTrigError, L"measurement (%s) is not allowed with external trigger", L"%s: measurement type text") \
    TEXT(PulsesPerRotationError, L"measurement (%s) is not allowed with pulses per rotation not equal 1", L"%s: measurement type text") \
    TEXT(AvgTachoError, L"measurement (%s) can be averaged only with tacho trigger", L"%s: measurement type text") \
    TEXT(TriggerControledError, L"Trigger required") \
    TEXT(NoMeasurableGraph, L"Nothing to Meas") \
    TEXT(ProjectNotOpened, L"Project could not be opened.") \
    TEXT(SensorDifference, L"Difference between sensors in route and instrument") \
    TEXT(MeasContainsData, L"Meas already contains data") \
    TEXT(MeasPlaceContainsData, L"Meas point already contains data") \
    TEXT(SensorDifferenceCh, L"Ch") \
    TEXT(SensorDifferenceScript, L"Script") \
    TEXT(SensorDifferenceInstrument, L"Instrument") \
    TEXT(ExportConfigQuestion, L"Export config file?") \
    TEXT(SetBrightness, L"Set Brightness") \
    TEXT(NoHelp, L"No help pages are installed") \
    TEXT(MeasNotLoaded, L"Meas not loaded.") \
    TEXT(LogFilesNotCopied, L"%d log files could not be copied", L"%d: number of files") \
    TEXT(TxtExportError, L"Txt Export Error") \
    TEXT(MultirecordDone, L"Multirecord done") \
    TEXT(UnrelatedUnitsIntegrationHint, L"Choose a higher Fmin, or a unit the sensor gives without integration.") \
    TEXT(TooManyChannels, L"The measurement uses more than two channels.\nChoose one or two channels.") \
    TEXT(InternalFault, L"A fault of the program stopped the measurement.\nExport the log files to ORV_DISC from About and send them to the service.") \
    TEXT(CoefficientFileLacking, L"The filter coefficient file %s is missing or damaged.\nInstall the program again.") \
    TEXT(NoticesKeptApart, L"The notices that could not be read are kept as %s", L"%s: the file they were moved to")

// The list contains parts that work together. MeasureAllEmptyQuestion goes with the answers
// MeasureAllBtn and MeasureEmptyBtn, and ExportAllOneQuestion with ExportAllBtn and ExportOneBtn,
// so rewording a question means checking its answers too. The MustBe texts are only the middle of
// a sentence: what is checked stands before them and the limit after them, as in a label, "must be
// less than" and 100. EnterName and EnterNewName have equal English texts but stay separate
// entries, so that a translation can tell them apart.
class MessagesSection : public LanguageSection {
public:
    // The members declared below are constructed before this body runs, although they stand after
    // it in the class. Registration therefore works on finished objects, and the texts are
    // registered by the time the constructor returns.
    MessagesSection()
        : LanguageSection(L"Messages")
    {
        // Placeholders follow the printf style and are matched by position, so a reworded or
        // translated text must keep their number, kind and order. UnrelatedUnits takes three
        // strings and then a number; its end "(%s-ch%d)" with "AC" and 2 reads "(AC-ch2)".
        // SensorPositionsError takes the angle of sensor A first and that of B second. In FullDisk
        // the %% stands for one printed percent sign: 95 gives "95% of disc is full." Such a text
        // shown without formatting would display the doubled sign. DeleteItems with 3 gives
        // "Delete (3 items)?".
        ORV_REGISTER_TEXTS(MESSAGES_TEXTS);
    }

    // The whole list is one logical line joined by backslashes. A new entry at the end needs a
    // backslash on the entry before it, and a // comment between entries would swallow all entries
    // after it. Notes for translators are therefore given as the optional third argument. The
    // degree sign in SensorPositionsError is not ASCII, so the encoding in which the file is saved
    // has to match the one the compiler reads.
    ORV_DECLARE_TEXTS(MESSAGES_TEXTS)
};

// The object lives until static objects are destroyed at program end. The destructor of another
// global object should not take a message from it, because it may already be gone by then.
extern MessagesSection MessagesTexts;
