#include "FactoryBanks.h"

#include <vector>

namespace
{
    // TODO: the generated factory programs. Until they are embedded both models start from a bank of
    // empty programs inside the real container layout.
    std::vector<juce::uint8> makeEmptyImage()
    {
        std::vector<juce::uint8> image ((size_t) FactoryBanks::imageSize, 0);
        const char* open = "ZorvalinData>";
        const char* close = "<ZorvalinData";

        std::memcpy (image.data(), open, 13);
        std::memcpy (image.data() + 94813, close, 13);
        std::memcpy (image.data() + 94826, open, 13);
        std::memcpy (image.data() + 94839, close, 13);
        return image;
    }
}

const juce::uint8* FactoryBanks::getImage (bool)
{
    static const std::vector<juce::uint8> image = makeEmptyImage();
    return image.data();
}
