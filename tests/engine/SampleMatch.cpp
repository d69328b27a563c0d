/*
 * Renders a reference note's frames once and compares an engine note against them sample by
 * sample. The comparison is a tally: the number of samples compared, how many differ, the largest
 * difference and the first frame with a difference. Two predicates turn the tally into gtest
 * assertion results. Identical needs no difference at all, and WithinOneRarely allows a difference
 * of 1 in one sample per 10000. Both reject a comparison with no samples.
 */
#include "SampleMatch.h"

#include <cstdlib>

std::vector<RefFrame> ReferenceFrames(const RefNote& ref, int nFrames)
{
    std::vector<RefFrame> frames;
    frames.reserve(static_cast<size_t>(nFrames));
    for (int t = 0; t < nFrames; ++t)
        frames.push_back(RefRenderFrame(ref, t));
    return frames;
}

SampleMatch CompareWithReference(const EngineNote& note, const std::vector<RefFrame>& expected)
{
    SampleMatch match;
    for (int t = 0; t < static_cast<int>(expected.size()); ++t)
    {
        const RefFrame& want = expected[static_cast<size_t>(t)];
        // Each frame contributes two samples, left then right, so m_nSamples ends at twice the
        // frame count; the note must hold every frame that expected holds.
        for (const auto& [nGot, nWant] :
             {std::pair{note.Left(t), want.m_nLeft}, std::pair{note.Right(t), want.m_nRight}})
        {
            ++match.m_nSamples;
            const int nDiff = std::abs(nGot - nWant);
            if (nDiff == 0)
                continue;
            ++match.m_nDiffering;
            if (nDiff > match.m_nLargest)
                match.m_nLargest = nDiff;
            // m_nFirstFrame starts at -1, so only the first differing frame is recorded.
            if (match.m_nFirstFrame < 0)
                match.m_nFirstFrame = t;
        }
    }
    return match;
}

namespace
{
testing::AssertionResult Describe(testing::AssertionResult result, const SampleMatch& match)
{
    return result << match.m_nDiffering << " of " << match.m_nSamples << " samples differ, by up to "
                  << match.m_nLargest << "; the first at frame " << match.m_nFirstFrame;
}
} // namespace

testing::AssertionResult Identical(const SampleMatch& match)
{
    // A tally of zero samples fails here, so an empty comparison cannot pass without checking
    // anything.
    if (match.m_nSamples > 0 && match.m_nDiffering == 0)
        return testing::AssertionSuccess();
    return Describe(testing::AssertionFailure(), match);
}

testing::AssertionResult WithinOneRarely(const SampleMatch& match)
{
    // With 44100 frames (88200 samples), 8 differing samples pass (80000 <= 88200) and 9 fail
    // (90000 > 88200).
    if (match.m_nSamples > 0 && match.m_nLargest <= 1 && match.m_nDiffering * 10000 <= match.m_nSamples)
        return Describe(testing::AssertionSuccess(), match);
    return Describe(testing::AssertionFailure(), match);
}
