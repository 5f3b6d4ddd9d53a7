#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "core/BrevixAudioProcessor.h"
#include "core/Platform.h"
#include "widgets/GroupClass.h"
#include "widgets/WidgetFonts.h"
#include "WidgetTestSupport.h"

// Helpers for the value controls and panel groups: a processor that records what the controls hand
// to its Cable_Listener, a host-side listener that records gestures and parameter changes, mouse
// drags, and a modal driver that runs code while a menu is up.
namespace brevix::test
{
    // Where a lettering item's text really stands: its box is wider than the text, which is
    // centred in it, one line high.
    inline juce::Rectangle<int> inkBoxOf (const GroupClass::LetteringItem& item)
    {
        const auto font = item.bold ? brevix::arialFont (item.fontHeight, "Bold") : brevix::arialFont (item.fontHeight);
        const int width = juce::jmin (item.box.getWidth(), juce::roundToInt (font.getStringWidthFloat (item.text)) + 1);
        const int height = juce::jmin (item.box.getHeight(), juce::roundToInt (font.getHeight()));
        return juce::Rectangle<int> (width, height).withCentre (item.box.getCentre())
                   .withX (item.justification.testFlags (juce::Justification::left) ? item.box.getX()
                                                                                      : item.box.getCentreX() - width / 2);
    }

    class RecordingProcessor : public BrevixAudioProcessor
    {
    public:
        void parameterValueChanged (int id, int value) override
        {
            handed.emplace_back (id, value);
            BrevixAudioProcessor::parameterValueChanged (id, value);
        }

        int value (int id)      { return model.parameterTable.value[id]; }

        // Stores a value as a program load would, without telling anyone.
        void store (int id, int v)  { model.parameterTable.setValue (id, v); }

        std::vector<std::pair<int, int>> handed;
    };

    // What the host hears from the processor.
    class HostRecorder final : public juce::AudioProcessorListener
    {
    public:
        explicit HostRecorder (juce::AudioProcessor& p) : processor (p)     { processor.addListener (this); }
        ~HostRecorder() override                                            { processor.removeListener (this); }

        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
        {
            changes.emplace_back (index, value);
        }

        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override  { begins.push_back (index); }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override    { ends.push_back (index); }

        juce::AudioProcessor& processor;
        std::vector<std::pair<int, float>> changes;
        std::vector<int> begins, ends;
    };

    // A press at (x, y), one drag event per offset, and the release at the last point.
    inline void dragBy (juce::Component& c, int x, int y, std::initializer_list<std::pair<int, int>> offsets,
                        juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        c.mouseDown (mouseAt (c, x, y, mods));
        int lastX = x, lastY = y;

        for (const auto& [dx, dy] : offsets)
        {
            lastX = x + dx;
            lastY = y + dy;
            c.mouseDrag (mouseAt (c, lastX, lastY, mods));
        }

        c.mouseUp (mouseAt (c, lastX, lastY, mods));
    }

    // Runs code while a menu is up (as a host closing the editor would), then answers.
    class MenuInterrupter final : public brevix::ModalDriver
    {
    public:
        MenuInterrupter()               { brevix::setModalDriver (this); }
        ~MenuInterrupter() override     { brevix::setModalDriver (nullptr); }

        int showMenu (juce::PopupMenu&, const juce::PopupMenu::Options&) override
        {
            ++menusShown;

            if (whileOpen)
                whileOpen();

            return answer;
        }

        bool chooseFile (bool, const juce::String&, const juce::File&, const juce::String&, juce::File&) override
        {
            return false;
        }

        std::function<void()> whileOpen;
        int answer = 0;
        int menusShown = 0;
    };
}
