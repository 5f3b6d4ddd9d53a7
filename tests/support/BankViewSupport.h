#pragma once

#include <vector>

#include "core/BrevixAudioProcessor.h"
#include "library/GlsGrid.h"
#include "WidgetTestSupport.h"

// Crafted mirrors for the program grid, the bank view and the write dialog: every program's name,
// category, effect types, arpeggiator and tempo chosen by the test, and a listener that records
// what a grid reports.
namespace brevix::test
{
    struct CraftedProgram
    {
        juce::String name;
        int category = 0;
        int revDelay = 0, modFx = 0, preFx = 0;
        int arp = 0;
        int tempo = 120;
    };

    inline juce::MemoryBlock craft (const CraftedProgram& p)
    {
        juce::MemoryBlock block ((size_t) Bank_Program::programSize, true);
        auto* b = static_cast<juce::uint8*> (block.getData());
        const auto name = p.name.paddedRight (' ', 12);

        for (int i = 0; i < 12; ++i)
            b[i] = (juce::uint8) name[i];

        b[12] = (juce::uint8) p.category;
        b[232] = (juce::uint8) p.preFx;
        b[235] = (juce::uint8) p.modFx;
        b[239] = (juce::uint8) p.revDelay;
        b[296] = (juce::uint8) (p.tempo & 0xff);
        b[297] = (juce::uint8) (p.tempo >> 8);
        b[298] = (juce::uint8) p.arp;
        return block;
    }

    // Program n of the standard crafted mirror: categories n % 5, except programs 7, 100 and 299,
    // the only ones of category 6; category 7 has none.
    inline int craftedCategory (int n)
    {
        return (n == 7 || n == 100 || n == 299) ? 6 : n % 5;
    }

    inline CraftedProgram craftedProgram (int n)
    {
        static const char* const names[] = { "BRASS/STR", "WARM PAD", "ACID BASS", "GLASS BELL", "SAW LEAD",
                                             "TAPE KEYS", "NOISE SWEEP", "ORGAN 2", "SUB BASS", "AIR CHOIR" };
        CraftedProgram p;
        p.name = juce::String (names[n % 10]).substring (0, 8) + " " + juce::String (n);
        p.category = craftedCategory (n);
        p.revDelay = n % 6;
        p.modFx = (n / 6) % 6;
        p.preFx = (n / 36) % 6;
        p.arp = n % 3 == 0 ? 1 : 0;
        p.tempo = 60 + n;
        return p;
    }

    inline juce::MemoryBlock craftedPrograms (int count)
    {
        juce::MemoryBlock all;

        for (int n = 0; n < count; ++n)
        {
            const auto program = craft (craftedProgram (n));
            all.append (program.getData(), program.getSize());
        }

        return all;
    }

    inline void loadCraftedMirror (MidiCntrState& model)
    {
        ASSERT_TRUE (model.replaceMirrorPrograms (craftedPrograms (Bank_Program::numPrograms)));
    }

    // What a grid reported, call by call.
    struct GridReport
    {
        int actionCode = 0;
        int selectedProgram = 0;
        int selectedRow = -1;

        bool operator== (const GridReport& other) const
        {
            return actionCode == other.actionCode && selectedProgram == other.selectedProgram
                   && selectedRow == other.selectedRow;
        }
    };

    inline std::ostream& operator<< (std::ostream& os, const GridReport& r)
    {
        return os << "{" << r.actionCode << ", program " << r.selectedProgram << ", row " << r.selectedRow << "}";
    }

    class GridRecorder final : public GridListener
    {
    public:
        void gridAction (GlsGrid* grid) override
        {
            grids.push_back (grid);
            reports.push_back ({ grid->actionCode, grid->selectedProgram, grid->selectedRow });
        }

        std::vector<GlsGrid*> grids;
        std::vector<GridReport> reports;
    };

    // The share of pixels in an area brighter than a level (texts are light on the dark rows).
    inline float brightShare (const juce::Image& image, juce::Rectangle<int> area, float level = 0.6f)
    {
        int bright = 0, all = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                ++all;

                if (image.getPixelAt (x, y).getPerceivedBrightness() > level)
                    ++bright;
            }

        return all > 0 ? (float) bright / (float) all : 0.0f;
    }

    // Writes a picture under <build folder>/tests/gallery/<folder>/<name>.png.
    inline juce::File saveGalleryPicture (const juce::Image& picture, const juce::String& folder, const juce::String& name)
    {
        const auto dir = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                             .getParentDirectory().getChildFile ("gallery").getChildFile (folder);
        dir.createDirectory();
        const auto file = dir.getChildFile (name + ".png");
        file.deleteFile();
        juce::FileOutputStream out (file);

        if (out.openedOk())
            juce::PNGImageFormat().writeImageToStream (picture, out);

        return file;
    }
}
