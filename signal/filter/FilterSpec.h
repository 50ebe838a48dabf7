#pragma once

#include <cstdint>

// The description of a signal that a processor asks the filter bank for. A processor starts from
// the defaults and sets what it needs; every stage also describes its own output by one.
struct FilterSpec {
    uint8_t channel = 0;
    int32_t rate = 65536;
    float highPass = 0.0f; // 0: no high-pass section, and then no integration either
    float lowPass = 65536.0f;
    int32_t integration = 0; // 0 plain high-pass, 1 single, 2 double integration
    uint8_t envelope = 0;
    int32_t envelopeRate = 65536;
    float envelopeHighPass = 0.0f;
    float envelopeLowPass = 65536.0f;
    int32_t envelopeIntegration = 0;
    uint8_t heterodyne = 0;
    double centreFrequency = 6400.0;
    int32_t zoomRate = 16384;
    uint8_t resample = 0;

    // Once an envelope path has been passed, the envelope fields describe the signal.
    int32_t& activeRate() { return envelope ? envelopeRate : rate; }
    int32_t activeRate() const { return envelope ? envelopeRate : rate; }
    float& activeHighPass() { return envelope ? envelopeHighPass : highPass; }
    float activeHighPass() const { return envelope ? envelopeHighPass : highPass; }
    float& activeLowPass() { return envelope ? envelopeLowPass : lowPass; }
    float activeLowPass() const { return envelope ? envelopeLowPass : lowPass; }
    int32_t& activeIntegration() { return envelope ? envelopeIntegration : integration; }
    int32_t activeIntegration() const { return envelope ? envelopeIntegration : integration; }
};
