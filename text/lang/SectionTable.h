#pragma once

// Every text section is written as one table, a list macro with one row per text in the order of
// the language file:
//
//     #define GRAPH_TEXTS(TEXT) <backslash>
//         TEXT(Select, L"Select") <backslash>
//         TEXT(SelectChannel, L"Select Ch.", L"Ch. abbreviates channel")
//
// giving the key, the English default and, where translators need one, a note. The key is also
// the member's name (GraphTexts.SelectChannel). The section class declares its members with
// ORV_DECLARE_TEXTS and registers them in its constructor with ORV_REGISTER_TEXTS; a section whose
// texts are picked by position registers its rows into an array with ORV_REGISTER_TEXT_ARRAY.

#include "text/lang/LanguageSection.h"
#include "text/lang/LocalizedText.h"

#include <array>
#include <cstddef>

#define ORV_TEXT_WIDE_(literal) L##literal
#define ORV_TEXT_KEY_(key) ORV_TEXT_WIDE_(#key)

#define ORV_DECLARE_TEXT_(key, ...) LocalizedText key;
#define ORV_REGISTER_TEXT_(key, ...) addText(key, ORV_TEXT_KEY_(key), __VA_ARGS__);
#define ORV_COUNT_TEXT_(key, ...) +1
#define ORV_REGISTER_ARRAY_TEXT_(key, ...) addText(*orvNextText_++, ORV_TEXT_KEY_(key), __VA_ARGS__);

#define ORV_DECLARE_TEXTS(TABLE) TABLE(ORV_DECLARE_TEXT_)
#define ORV_REGISTER_TEXTS(TABLE) TABLE(ORV_REGISTER_TEXT_)
// The number of rows of a table, as a constant expression.
#define ORV_TEXT_COUNT(TABLE) (std::size_t{0} TABLE(ORV_COUNT_TEXT_))
// The rows of a table go into the array's elements in order.
#define ORV_REGISTER_TEXT_ARRAY(array, TABLE)                                                                          \
    do {                                                                                                               \
        LocalizedText* orvNextText_ = (array).data();                                                                  \
        TABLE(ORV_REGISTER_ARRAY_TEXT_)                                                                                \
    } while (false)
