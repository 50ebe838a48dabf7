#pragma once

#include <filesystem>
#include <functional>
#include <string>

// The instrument's bounds on high-pass cutoffs of integrating requests.
struct HighPassLimits {
    float minimumSingleIntegration = 1.0f;
    float minimumDoubleIntegration = 1.0f;
    float maximum = 12800.0f;
};

// What the filter stages need from the rest of the program: where the coefficient files lie, where
// the detail log goes (empty when the log does not record detail entries) and the high-pass limits.
struct FilterEnvironment {
    std::filesystem::path coefficientFolder; // the "Orvcoef" folder
    std::function<void(const std::string&)> detailLog;
    HighPassLimits highPassLimits;
};

// The single- and double-integration factors of the measuring stream (1.0 unless the measuring
// unit supplies them).
struct IntegrationFactors {
    float single = 1.0f;
    float doubled = 1.0f;
};
