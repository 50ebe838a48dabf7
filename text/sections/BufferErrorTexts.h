/*
 * Holds the set-up check's result texts as an array whose size and contents come from one row
 * list. Messages are addressed by position, so a row inserted in the middle moves each later
 * message up by one.
 */
#pragma once

#include "text/lang/SectionTable.h"

// Texts of the result codes of the measurement set-up check; position 0 is "E1", position 10 "E11".
#define BUFFER_ERROR_TEXTS(TEXT) \
    TEXT(E1, L"No Error") \
    TEXT(E2, L"Unknown Data Type") \
    TEXT(E3, L"Invalid meas setting") \
    TEXT(E4, L"Invalid channels setting") \
    TEXT(E5, L"Invalid sensor setting") \
    TEXT(E6, L"Invalid sensor position") \
    TEXT(E7, L"Invalid trigger setting") \
    TEXT(E8, L"Improper frequency ranges") \
    TEXT(E9, L"More than one channel used or improper frequency ranges") \
    TEXT(E10, L"Improper signal setting") \
    TEXT(E11, L"Unknown Error")

class BufferErrorSection : public LanguageSection {
public:
    static constexpr size_t Count = ORV_TEXT_COUNT(BUFFER_ERROR_TEXTS);

    BufferErrorSection()
        : LanguageSection(L"BufferError")
    {
        // Stands in the body because the base class is built first and the array after it; only
        // then do the elements exist to be registered.
        ORV_REGISTER_TEXT_ARRAY(texts, BUFFER_ERROR_TEXTS);
    }

    std::array<LocalizedText, Count> texts;
};

extern BufferErrorSection BufferErrorTexts;
