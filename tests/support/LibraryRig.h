#pragma once

#include <gtest/gtest.h>

#include "core/BrevixAudioProcessor.h"
#include "library/Lib_Manager_Win.h"
#include "support/WidgetTestSupport.h"

// Driving the preset-bank page and the library window's content without a window.
namespace brevix::test
{
    // What the page may change: the 300 presets, the edit buffer and the current program.
    struct PresetState
    {
        juce::Array<juce::uint8> presets;
        juce::MemoryBlock editBuffer;
        int currentProgram = 0;

        static PresetState of (BrevixAudioProcessor& p)
        {
            return { p.model.presetBank->getImageData(), p.model.parameterTable.getProgramData(), (int) p.model.currentProgram };
        }

        bool operator== (const PresetState& other) const
        {
            return presets == other.presets && editBuffer == other.editBuffer && currentProgram == other.currentProgram;
        }
    };

    // The edit buffer that loading a preset gives.
    inline juce::MemoryBlock editBufferOfPreset (BrevixAudioProcessor& p, int n)
    {
        ParameterTable table;
        table.secondModel = p.model.secondModel;
        table.decodeProgram (p.model.presetBank->getProgram (n));
        return table.getProgramData();
    }

    inline void setEditBufferName (BrevixAudioProcessor& p, const juce::String& name)
    {
        for (int i = 0; i < 12; ++i)
            p.model.parameterTable.setValue (i, i < name.length() ? (int) name[i] : 0);
    }

    inline LibBut& pageButton (Plugin_Bank& page, int id)
    {
        for (auto* button : page.buttons)
            if (button->buttonId == id)
                return *button;

        ADD_FAILURE() << "no button " << id;
        return *page.buttons.getFirst();
    }

    // A mouse press, as LibBut reports it.
    inline void press (LibBut& button)
    {
        button.mouseDown (mouseAt (button, 50, 17));
    }

    inline void pressRow (Plugin_File& list, int visibleRow,
                          juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        const int y = visibleRow * list.rowHeight + list.rowHeight / 2;
        list.mouseDown (mouseAt (list, 100, y, mods));
        list.mouseUp (mouseAt (list, 100, y, mods));
    }

    inline bool noticeShown (Plugin_Bank& page)
    {
        return page.textInput != nullptr && page.textInput->isVisible() && ! page.textInput->textField->isVisible()
            && page.textInput->declineButton->isVisible() && page.textInput->declineButton->caption == "OK"
            && ! page.textInput->acceptButton->isVisible() && ! page.textInput->cancelButton->isVisible();
    }

    inline juce::String noticeText (Plugin_Bank& page)
    {
        return page.textInput != nullptr ? page.textInput->title->getText() : juce::String();
    }

    // The page laid out as the library window lays it out.
    struct PageRig
    {
        PageRig()   { page.setBounds (0, 50, 1000, 528); }

        LibBut& button (int id)     { return pageButton (page, id); }

        BrevixAudioProcessor processor;
        Plugin_Bank page { &processor };
    };

    // Records the close box's tools (what the editor would act on).
    struct ToolRecorder final : public winToolListener
    {
        void windowToolClicked (WinMovCan* source, int tool) override
        {
            sources.push_back (source);
            tools.push_back (tool);
        }

        std::vector<WinMovCan*> sources;
        std::vector<int> tools;
    };
}
