/*
 * Sets up a keyboard strip on a device model whose output goes to a virtual backend, lets tests
 * drive the pad with the mouse and decide which computer keys read as held, and reads back what
 * went to the wire and to the host queue.
 */
#pragma once

#include <memory>
#include <set>

#include "MidiRig.h"
#include "WidgetTestSupport.h"
#include "widgets/KeyBrd.h"

namespace brevix::test
{
    // A device model whose output is a virtual "Zorvalin Out", with a keyboard strip on it and the
    // computer keyboard's key state in the test's hands. Base note 48, velocity 100, channel 1.
    struct KeyboardRig
    {
        KeyboardRig()
        {
            // The set is static and shared by every rig, so it is emptied first to keep an earlier
            // test's held keys from leaking in.
            keysDown().clear();
            brevix::setKeyStateSource ([] (int code) { return keysDown().count (code) > 0; });

            backend.addOutput ("Zorvalin Out");
            model = std::make_unique<MidiCntrState>();
            model->selectOutputPort (1);
            // Settings bytes 220, 221 and 222 take channel 1, base note 48 and velocity 100.
            model->setSettingsByte (220, 1);
            model->setSettingsByte (221, 48);
            model->setSettingsByte (222, 100);

            strip = std::make_unique<KeyBrd> (model.get());
            strip->setScale (1.0f, 400, 1150, 172);
            // Drops what building the model and strip produced, so sent() starts empty.
            backend.clearRecords();
        }

        ~KeyboardRig()
        {
            // The strip was built on the model's pointer, so it goes first.
            strip.reset();
            model.reset();
            brevix::setKeyStateSource (nullptr);
        }

        static std::set<int>& keysDown()
        {
            static std::set<int> keys;
            return keys;
        }

        // What reached the output since the last call.
        std::vector<Bytes> sent()
        {
            auto result = handedBytes (backend);
            backend.clearRecords();
            return result;
        }

        std::vector<Bytes> takeHostQueue()
        {
            auto result = hostQueue (*model);
            // Cleared under deviceLock, the same lock hostQueue reads under.
            const juce::ScopedLock sl (model->deviceLock);
            model->hostOut.clear();
            return result;
        }

        KeyOverlay& overlay()               { return *strip->pad->overlay; }
        PianoKey& key (int i)               { return *strip->pad->keys[i]; }

        // The mouse on the piano pad, in pad coordinates.
        void padDown (int x, int y)         { overlay().mouseDown (mouseAt (overlay(), x, y)); }
        void padDrag (int x, int y)         { overlay().mouseDrag (mouseAt (overlay(), x, y)); }
        void padUp (int x, int y)           { overlay().mouseUp (mouseAt (overlay(), x, y)); }

        // Declared ahead of model and strip, so these are destroyed after them.
        ManualClock clock;
        VirtualMidiBackend backend;
        std::unique_ptr<MidiCntrState> model;
        std::unique_ptr<KeyBrd> strip;
    };

    inline Bytes noteOn (int note, int velocity, int channel = 1)
    {
        // Channel 1, note 60, velocity 100 give 0x90, 0x3C, 0x64; noteOff sends 0x80 with velocity
        // 0.
        return { (juce::uint8) (0x90 + channel - 1), (juce::uint8) note, (juce::uint8) velocity };
    }

    inline Bytes noteOff (int note, int channel = 1)
    {
        return { (juce::uint8) (0x80 + channel - 1), (juce::uint8) note, 0x00 };
    }
}
