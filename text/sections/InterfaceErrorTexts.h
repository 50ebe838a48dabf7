/*
 * Turns storage and project error codes into readable texts held in one array, so that a code
 * serves directly as the index. One macro list supplies both the size of the array and its
 * contents, and the array is filled when the section object is constructed.
 */
#pragma once

#include "core/stream/InterfaceError.h"
#include "text/lang/SectionTable.h"

// Texts of the storage and project error codes; the position is the code (see InterfaceError.h).
#define INTERFACE_ERROR_TEXTS(TEXT) \
    TEXT(NoError, L"No Error") \
    TEXT(SystError, L"System Error") \
    TEXT(Eof, L"End of File") \
    TEXT(BadVersion, L"Bad Version") \
    TEXT(BadVersionConvertable, L"Old Version") \
    TEXT(BadArg, L"Bad Argument") \
    TEXT(UnknownLevel, L"Unknown Level") \
    TEXT(UnknownDatacell, L"Unknown Meas") \
    TEXT(UnknownSpecWindow, L"Unknown Spectrum Window") \
    TEXT(ItemExists, L"Item exists") \
    TEXT(InvalidItem, L"Invalid Item") \
    TEXT(InvalidPath, L"Invalid Path") \
    TEXT(InvalidName, L"Invalid Name") \
    TEXT(Unknown, L"Unknown Error") \
    TEXT(DirNotCreated, L"Directory not created") \
    TEXT(DirNotDeleted, L"Directory not deleted") \
    TEXT(ParrentNotFound, L"Parrent not found") \
    TEXT(ParrentBadLevel, L"Parrent is not suitable") \
    TEXT(FileNotSpecified, L"File not specified") \
    TEXT(ValidityError, L"Validity error") \
    TEXT(StructSizeError, L"Damaged file (struct size error)") \
    TEXT(EmptyProject, L"Empty project") \
    TEXT(Conversion, L"Cannot convert") \
    TEXT(NoSpace, L"Not enough space") \
    TEXT(Write, L"Writting error") \
    TEXT(Read, L"Reading error") \
    TEXT(FileDescriptor, L"File could not be opened") \
    TEXT(CompatibilityError, L"Compatibility Error") \
    TEXT(InvalidArgument, L"Invalid Argument") \
    TEXT(NoData, L"No Data") \
    TEXT(CorruptedData, L"Corrupted Data")

class InterfaceErrorSection : public LanguageSection {
public:
    // Derived from the list, so it grows with it. The 31 entries give the valid indexes 0 to 30;
    // index 2, for example, holds "End of File".
    static constexpr size_t Count = ORV_TEXT_COUNT(INTERFACE_ERROR_TEXTS);
    // Stops the build when a code or a text is added on one side only. It compares numbers, not
    // order: two swapped entries still compile and then show each other's text.
    static_assert(Count == InterfaceError::Count);

    InterfaceErrorSection()
        : LanguageSection(L"InterfaceError")
    {
        // The array elements are already constructed when this body runs, so they can be filled
        // here in list order.
        ORV_REGISTER_TEXT_ARRAY(texts, INTERFACE_ERROR_TEXTS);
    }

    std::array<LocalizedText, Count> texts;
};

extern InterfaceErrorSection InterfaceErrorTexts;
