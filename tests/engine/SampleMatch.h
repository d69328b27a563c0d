#pragma once

#include "EngineDriver.h"
#include "ReferenceVoice.h"

#include <gtest/gtest.h>

// How closely an engine note follows the reference computation over its first nFrames frames.
struct SampleMatch
{
    long m_nSamples = 0;
    long m_nDiffering = 0;  // samples that are not equal
    int m_nLargest = 0;     // largest difference
    int m_nFirstFrame = -1; // first frame with a difference, -1 if none
};

#include <vector>

// The reference's first nFrames frames.
std::vector<RefFrame> ReferenceFrames(const RefNote& ref, int nFrames);

SampleMatch CompareWithReference(const EngineNote& note, const std::vector<RefFrame>& expected);

// Every sample equal: the bound of the computations that use the standard library's sin.
testing::AssertionResult Identical(const SampleMatch& match);

// The bound of the vector kernels: at most one sample in 10000 differs, and by 1 at most (a sine one
// unit in the last place away can move a truncation across a whole number).
testing::AssertionResult WithinOneRarely(const SampleMatch& match);
