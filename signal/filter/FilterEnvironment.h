#pragma once

#include <filesystem>

class Log;

// The instrument's bounds on high-pass cutoffs of integrating requests.
struct HighPassLimits {
    float minimumSingleIntegration = 1.0f;
    float minimumDoubleIntegration = 1.0f;
    float maximum = 12800.0f;
};

// What the filter stages need from the rest of the program: where the coefficient files lie, the
// log that receives the designs (the program's log when null) and the high-pass limits.
struct FilterEnvironment {
    std::filesystem::path coefficientFolder; // the "Orvcoef" folder
    Log* log = nullptr;
    HighPassLimits highPassLimits;
};

// The single- and double-integration factors of the measuring stream (1.0 unless the measuring
// unit supplies them).
struct IntegrationFactors {
    float single = 1.0f;
    float doubled = 1.0f;
};
