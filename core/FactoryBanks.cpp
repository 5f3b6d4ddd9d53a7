/*
 * Gives each model's factory bank image as a pointer, resolved once by resource name. A resource
 * that is missing or not exactly imageSize bytes is replaced by one shared zero-filled image that
 * holds only the container's four 13-byte tags, so a caller always gets imageSize readable bytes.
 */
#include "FactoryBanks.h"

#include "BrevixBinaryData.h"

#include <vector>

namespace
{
    // An empty bank in the container layout: what a damaged embedded bank falls back to.
    std::vector<juce::uint8> makeEmptyImage()
    {
        std::vector<juce::uint8> image ((size_t) FactoryBanks::imageSize, 0);
        const char* open = "ZorvalinData>";
        const char* close = "<ZorvalinData";

        std::memcpy (image.data(), open, 13);
        // 94813 is programsOffset 13 plus programsSize 94800. The last tag starts at 94839 and
        // ends at 94852, which is imageSize.
        std::memcpy (image.data() + 94813, close, 13);
        std::memcpy (image.data() + 94826, open, 13);
        std::memcpy (image.data() + 94839, close, 13);
        return image;
    }

    const juce::uint8* embedded (const char* resourceName)
    {
        int size = 0;
        auto* data = BinaryData::getNamedResource (resourceName, size);

        if (data != nullptr && size == FactoryBanks::imageSize)
            return reinterpret_cast<const juce::uint8*> (data);

        static const std::vector<juce::uint8> empty = makeEmptyImage();
        return empty.data();
    }
}

const juce::uint8* FactoryBanks::getImage (bool secondModel)
{
    static const juce::uint8* const first = embedded ("factory_zorvalin_bin");
    static const juce::uint8* const second = embedded ("factory_zorvalin_yoq_bin");
    return secondModel ? second : first;
}
