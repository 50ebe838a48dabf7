/*
 * Defines the one Monitor section object, which registers its texts on construction.
 */
#include "text/sections/MonitorTexts.h"

MonitorSection MonitorTexts;
