#pragma once

// Every folder and file helper of the program in one include.
#include "core/files/DataDisc.h"
#include "core/files/DirListing.h"
#include "core/files/DiscNames.h"
#include "core/files/FileCopy.h"
#include "core/files/FileCreation.h"
#include "core/files/FileErrorInfo.h"
#include "core/files/FileQueries.h"
#include "core/files/FileRemoval.h"
#include "core/files/PathText.h"
