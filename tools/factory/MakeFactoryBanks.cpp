// Writes the two factory banks into resources/: run it after changing the generator, and commit
// the output (a test checks that the embedded banks are what the generator makes).

#include <juce_events/juce_events.h>

#include "FactoryBankGenerator.h"

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <resources folder>\n", argv[0]);
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));

    for (bool second : { false, true })
    {
        const auto bank = FactoryBankGenerator::makeBank (second);
        const auto file = folder.getChildFile (second ? "factory_zorvalin_yoq.bin" : "factory_zorvalin.bin");

        if (! file.replaceWithData (bank.getData(), bank.getSize()))
        {
            std::fprintf (stderr, "cannot write %s\n", file.getFullPathName().toRawUTF8());
            return 1;
        }

        std::printf ("%s: %d bytes\n", file.getFullPathName().toRawUTF8(), (int) bank.getSize());
    }

    return 0;
}
