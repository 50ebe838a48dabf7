/*
 * Gives the error and condition messages of measurements and devices their English wording when
 * the global object is constructed; each call ties one member to a key that equals the member's
 * name.
 */
#include "text/sections/ErrorTexts.h"

ErrorSection ErrorTexts;

ErrorSection::ErrorSection()
    : LanguageSection(L"Error")
{
    addText(InputBufFull, L"InputBufFull", L"Input Buffer Full");
    addText(NoSpace, L"NoSpace", L"Not enough space");
    // A format that needs one int: with 500 it reads "Too many runup measurements (500)."
    addText(MaxMeas, L"MaxMeas", L"Too many runup measurements (%d).");
    addText(EndOfRec, L"EndOfRec", L"End of Record");
    addText(Head, L"Head", L"Head error");
    addText(Connection, L"Connection", L"Connection error");
    addText(HwNotFound, L"HwNotFound", L"HW not found");
    addText(Icp, L"Icp", L"ICP error");
    addText(Overload, L"Overload", L"overload");
    addText(NoData, L"NoData", L"No Data");
    // High, low and absent speed are three conditions with a text each, so the user can tell which
    // one occurred.
    addText(HiSpeed, L"HiSpeed", L"High speed");
    addText(LoSpeed, L"LoSpeed", L"Low speed");
    addText(NoSpeed, L"NoSpeed", L"No speed");
    addText(NoTrig, L"NoTrig", L"No trigger");
    addText(UnstableAmplitude, L"UnstableAmplitude", L"Unstable amplitude");
    addText(UnstablePhase, L"UnstablePhase", L"Unstable phase");
    addText(UnstableSpeed, L"UnstableSpeed", L"Unstable speed");
    addText(Memory, L"Memory", L"Memory Error");
    addText(Unknown, L"Unknown", L"Unknown Error");
}
