/*
 * Fills an array of messages for the codes of InterfaceError, with the code itself as the index.
 * The build first checks that the array has as many elements as InterfaceError::Count says; the
 * constructor of the global object then puts each message in the slot of its code.
 */
#include "text/sections/InterfaceErrorTexts.h"

#include "core/stream/InterfaceError.h"

// Ties the array's size to the codes: if one gains an entry and the other does not, compilation
// stops. It compares the two numbers only, so it does not notice a code that has no addText call
// below.
static_assert(InterfaceErrorSection::Count == InterfaceError::Count);

InterfaceErrorSection InterfaceErrorTexts;

InterfaceErrorSection::InterfaceErrorSection()
    : LanguageSection(L"InterfaceError")
{
    // The enumerator picks the slot, so the order of these calls does not decide which message a
    // code gets, and renumbering the codes moves each message along with its code.
    addText(texts[InterfaceError::NoError], L"NoError", L"No Error");
    addText(texts[InterfaceError::SystError], L"SystError", L"System Error");
    addText(texts[InterfaceError::Eof], L"Eof", L"End of File");
    addText(texts[InterfaceError::BadVersion], L"BadVersion", L"Bad Version");
    // Told apart from BadVersion: the name marks a version that can be converted, and the user
    // reads "Old Version".
    addText(texts[InterfaceError::BadVersionConvertable], L"BadVersionConvertable", L"Old Version");
    addText(texts[InterfaceError::BadArg], L"BadArg", L"Bad Argument");
    addText(texts[InterfaceError::UnknownLevel], L"UnknownLevel", L"Unknown Level");
    // The wording says "Meas" where the code says Datacell; only the key follows the enumerator's
    // name.
    addText(texts[InterfaceError::UnknownDatacell], L"UnknownDatacell", L"Unknown Meas");
    addText(texts[InterfaceError::UnknownSpecWindow], L"UnknownSpecWindow", L"Unknown Spectrum Window");
    addText(texts[InterfaceError::ItemExists], L"ItemExists", L"Item exists");
    addText(texts[InterfaceError::InvalidItem], L"InvalidItem", L"Invalid Item");
    addText(texts[InterfaceError::InvalidPath], L"InvalidPath", L"Invalid Path");
    addText(texts[InterfaceError::InvalidName], L"InvalidName", L"Invalid Name");
    addText(texts[InterfaceError::Unknown], L"Unknown", L"Unknown Error");
    addText(texts[InterfaceError::DirNotCreated], L"DirNotCreated", L"Directory not created");
    addText(texts[InterfaceError::DirNotDeleted], L"DirNotDeleted", L"Directory not deleted");
    addText(texts[InterfaceError::ParrentNotFound], L"ParrentNotFound", L"Parrent not found");
    addText(texts[InterfaceError::ParrentBadLevel], L"ParrentBadLevel", L"Parrent is not suitable");
    addText(texts[InterfaceError::FileNotSpecified], L"FileNotSpecified", L"File not specified");
    addText(texts[InterfaceError::ValidityError], L"ValidityError", L"Validity error");
    addText(texts[InterfaceError::StructSizeError], L"StructSizeError", L"Damaged file (struct size error)");
    addText(texts[InterfaceError::EmptyProject], L"EmptyProject", L"Empty project");
    addText(texts[InterfaceError::Conversion], L"Conversion", L"Cannot convert");
    addText(texts[InterfaceError::NoSpace], L"NoSpace", L"Not enough space");
    addText(texts[InterfaceError::Write], L"Write", L"Writting error");
    addText(texts[InterfaceError::Read], L"Read", L"Reading error");
    addText(texts[InterfaceError::FileDescriptor], L"FileDescriptor", L"File could not be opened");
    addText(texts[InterfaceError::CompatibilityError], L"CompatibilityError", L"Compatibility Error");
    // A different code from BadArg, with its own slot and wording, so a change to one message does
    // not reach the other.
    addText(texts[InterfaceError::InvalidArgument], L"InvalidArgument", L"Invalid Argument");
    addText(texts[InterfaceError::NoData], L"NoData", L"No Data");
    addText(texts[InterfaceError::CorruptedData], L"CorruptedData", L"Corrupted Data");
}
