/*
 * Defines the TestsTexts object, apart from the sections in TextSections.cpp.
 */
#include "text/sections/TestsTexts.h"

TestsSection TestsTexts;
