#pragma once

#include <vector>

#include "MidiRig.h"
#include "WidgetTestSupport.h"
#include "editor/MIDI_Setup.h"
#include "widgets/Buttons.h"
#include "widgets/Labels.h"

namespace brevix::test
{
    // Records every code the MIDI setup window sends. With a device model it also answers port
    // choices the way the editor does: the device model opens the port and the window is told
    // the index and the port object's open flag.
    class SetupListener final : public MIDI_SetupListener
    {
    public:
        struct Call { int code, value; };

        explicit SetupListener (MIDI_Setup& w, MidiCntrState* m = nullptr) : window (w), model (m) {}

        void midiSetupChanged (int code, int value) override
        {
            calls.push_back ({ code, value });

            if (model == nullptr)
                return;

            if (code == MIDI_Setup::inputPortCode)
            {
                model->selectInputPort (value);
                window.setPortState (true, value, model->portObject->isInputOpen());
            }
            else if (code == MIDI_Setup::outputPortCode)
            {
                model->selectOutputPort (value);
                window.setPortState (false, value, model->portObject->isOutputOpen());
            }
        }

        std::vector<int> codes() const
        {
            std::vector<int> result;

            for (const auto& c : calls)
                result.push_back (c.code);

            return result;
        }

        MIDI_Setup& window;
        MidiCntrState* model;
        std::vector<Call> calls;
    };

    // The window as the editor opens it: the device lists and port states from the port object,
    // sized to an editor of 1000 x 802.
    inline void fillFromModel (MIDI_Setup& window, MidiCntrState& model)
    {
        auto& ports = *model.portObject;
        ports.refreshInputNames();
        ports.refreshOutputNames();
        window.setPortNames (ports.inputNames, ports.outputNames);
        const int input = ports.listedIndexOfSelected (true);
        const int output = ports.listedIndexOfSelected (false);
        window.setPortState (true, input + 1, input >= 0 && ports.isInputOpen());
        window.setPortState (false, output + 1, output >= 0 && ports.isOutputOpen());
        window.setClockChecked (model.clockOutputOn);
        window.setAutomationChecked (model.programChangeAsAutomation);
        window.setBounds (0, 0, 1000, 802);
    }

    // A press on a check box, its change message delivered at once.
    inline void toggle (Check_But& check)
    {
        check.mouseDown (mouseAt (check, 5, 5));
        check.mouseUp (mouseAt (check, 5, 5));
        check.dispatchPendingMessages();
    }

    // A click on the window's SysEx size label, its change message delivered at once.
    inline void clickSysexSize (MIDI_Setup& window)
    {
        clickAt (*window.sysexSizeLabel, 50, 8);
        window.sysexSizeLabel->dispatchPendingMessages();
    }

    // The window painted over a plain editor-coloured ground, as it shows in the editor.
    inline juce::Image pictureOf (MIDI_Setup& window)
    {
        const auto overlay = paintToImage (window);
        juce::Image picture (juce::Image::ARGB, overlay.getWidth(), overlay.getHeight(), true);
        juce::Graphics g (picture);
        g.fillAll (juce::Colour (0xff9aa0a8));
        g.drawImageAt (overlay, 0, 0);
        return picture;
    }

    inline bool writeGalleryPicture (const juce::Image& picture, const juce::String& fileName)
    {
        const auto folder = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                                .getParentDirectory().getChildFile ("gallery").getChildFile ("editor");

        if (! folder.createDirectory())
            return false;

        const auto file = folder.getChildFile (fileName);
        file.deleteFile();
        juce::FileOutputStream out (file);
        return out.openedOk() && juce::PNGImageFormat().writeImageToStream (picture, out);
    }
}
