#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace brevix::test
{
    // A host transport playing at 120 BPM from the position the test sets.
    class PlayingHead final : public juce::AudioPlayHead
    {
    public:
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setBpm (120.0);
            info.setPpqPosition (ppq);
            info.setIsPlaying (true);
            return info;
        }

        double ppq = 0.0;
    };
}
