/*
 * Creates the application's section objects and lists their addresses, both from one macro list.
 * The list is expanded twice: first with a macro that defines an object for a name, then with one
 * that yields its address, so objects and addresses cannot get out of step. Callers reach the
 * sections through applicationTextSections(), which returns the same array on each call. A new
 * section needs its header included here, a row in the list and a higher
 * ApplicationTextSectionCount.
 */
#include "text/sections/TextSections.h"

#include "text/sections/AboutDlgTexts.h"
#include "text/sections/AlphabetTexts.h"
#include "text/sections/AnalyzerExportTexts.h"
#include "text/sections/AnalyzerTexts.h"
#include "text/sections/BalancerBasicDlgTexts.h"
#include "text/sections/BalancerErrorTexts.h"
#include "text/sections/BalancerProtocolTexts.h"
#include "text/sections/BalancerRotorDlgTexts.h"
#include "text/sections/BalancerTexts.h"
#include "text/sections/BearingDatabaseErrorTexts.h"
#include "text/sections/BearingSettingsDlgTexts.h"
#include "text/sections/BufferErrorTexts.h"
#include "text/sections/BumpTestDlgTexts.h"
#include "text/sections/BumpTestTexts.h"
#include "text/sections/ButtonsTexts.h"
#include "text/sections/CalibDlgTexts.h"
#include "text/sections/CalibTexts.h"
#include "text/sections/CommonTexts.h"
#include "text/sections/DateFormatTexts.h"
#include "text/sections/DateTimeDlgTexts.h"
#include "text/sections/DeviceMsgTexts.h"
#include "text/sections/DlgFindTexts.h"
#include "text/sections/ErrorTexts.h"
#include "text/sections/GlobalDlgTexts.h"
#include "text/sections/GraphPropertiesDlgTexts.h"
#include "text/sections/GraphTexts.h"
#include "text/sections/InterfaceErrorTexts.h"
#include "text/sections/IsoSettingsDlgTexts.h"
#include "text/sections/LauncherTexts.h"
#include "text/sections/LocalizationTexts.h"
#include "text/sections/LubriDlgTexts.h"
#include "text/sections/LubriTexts.h"
#include "text/sections/MeasDlgTexts.h"
#include "text/sections/MenuAnalyzerTexts.h"
#include "text/sections/MenuBalancerSettingsTexts.h"
#include "text/sections/MenuBalancerTexts.h"
#include "text/sections/MenuGlobalsTexts.h"
#include "text/sections/MenuMeasTexts.h"
#include "text/sections/MenuProjectTexts.h"
#include "text/sections/MenuSensorsTexts.h"
#include "text/sections/MenuTexts.h"
#include "text/sections/MessagesTexts.h"
#include "text/sections/ModulsTexts.h"
#include "text/sections/MoravDlgTexts.h"
#include "text/sections/MoravTexts.h"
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
#include "text/sections/StethoscopeDialogTexts.h"
#include "text/sections/StethoscopeTexts.h"
#include "text/sections/SubtypesTexts.h"
#include "text/sections/SynchTableTexts.h"
#include "text/sections/TachoSensorDlgTexts.h"
#include "text/sections/TrigDlgTexts.h"
#include "text/sections/UltrasoundTexts.h"
#include "text/sections/WEXTexts.h"

// Every section of the application, in the order in which they are registered and a language file
// lists them. The objects are defined here in that order, so they are also constructed in it.
#define ORV_APPLICATION_TEXT_SECTIONS(SECTION) \
    SECTION(Localization) \
    SECTION(Alphabet) \
    SECTION(Common) \
    SECTION(SignalSource) \
    SECTION(Moduls) \
    SECTION(Buttons) \
    SECTION(DlgFind) \
    SECTION(Graph) \
    SECTION(Menu) \
    SECTION(MenuSensors) \
    SECTION(MenuGlobals) \
    SECTION(Profiles) \
    SECTION(RunupGlobals) \
    SECTION(RunupGlobalsTimeUnits) \
    SECTION(MenuBalancer) \
    SECTION(MenuBalancerSettings) \
    SECTION(MenuMeas) \
    SECTION(MenuAnalyzer) \
    SECTION(MenuProject) \
    SECTION(Launcher) \
    SECTION(Analyzer) \
    SECTION(Messages) \
    SECTION(MeasDlg) \
    SECTION(GlobalDlg) \
    SECTION(TrigDlg) \
    SECTION(TachoSensorDlg) \
    SECTION(SensorDlg) \
    SECTION(Balancer) \
    SECTION(BalancerError) \
    SECTION(BalancerProtocol) \
    SECTION(BalancerBasicDlg) \
    SECTION(BalancerRotorDlg) \
    SECTION(Error) \
    SECTION(DeviceMsg) \
    SECTION(GraphPropertiesDlg) \
    SECTION(SynchTable) \
    SECTION(RecordDlg) \
    SECTION(Recorder) \
    SECTION(MoravDlg) \
    SECTION(Morav) \
    SECTION(LubriDlg) \
    SECTION(Lubri) \
    SECTION(BumpTest) \
    SECTION(BumpTestDlg) \
    SECTION(CalibDlg) \
    SECTION(Calib) \
    SECTION(Subtypes) \
    SECTION(DateFormat) \
    SECTION(DateTimeDlg) \
    SECTION(AboutDlg) \
    SECTION(InterfaceError) \
    SECTION(BufferError) \
    SECTION(IsoSettingsDlg) \
    SECTION(NotesDlg) \
    SECTION(PredefNotes) \
    SECTION(Stethoscope) \
    SECTION(StethoscopeDialog) \
    SECTION(BearingSettingsDlg) \
    SECTION(BearingDatabaseError) \
    SECTION(AnalyzerExport) \
    SECTION(WEX) \
    SECTION(SpeedDetection) \
    SECTION(Ultrasound)

// Joins the name to the two suffixes, so Graph becomes "GraphSection GraphTexts;". A section's
// class and object must follow this naming or the list will not compile. The semicolon is included
// because the list puts no separators between its rows.
#define ORV_DEFINE_SECTION_(name) name##Section name##Texts;
// Turns Graph into "&GraphTexts,". The comma after the last row is allowed in a braced
// initializer.
#define ORV_LIST_SECTION_(name) &name##Texts,

// Objects in one source file are constructed from top to bottom, so Localization comes first and
// Ultrasound last. That order does not extend to other source files: a global object elsewhere
// cannot rely on these texts being constructed before it.
ORV_APPLICATION_TEXT_SECTIONS(ORV_DEFINE_SECTION_)

const std::array<LanguageSection*, ApplicationTextSectionCount>& applicationTextSections()
{
    // The count is written by hand in the header and must equal the number of rows, 63 now. With
    // too many rows the compiler rejects the initializer, but with too few the remaining elements
    // silently become null pointers, which a caller walking the array would then dereference.
    static const std::array<LanguageSection*, ApplicationTextSectionCount> sections{
        ORV_APPLICATION_TEXT_SECTIONS(ORV_LIST_SECTION_)
    };
    // Returning a reference is valid because the array is static and lives until the program ends.
    // The sections are not owned by the array, so callers must not delete them.
    return sections;
}
