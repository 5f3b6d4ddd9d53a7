// Time to paint one widget at zoom 1.0, with the real pictures and fonts.
// Run: build/<dir>/bench/WidgetPaintBench

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "widgets/Buttons.h"
#include "widgets/GlsList.h"
#include "widgets/LCD_Comp.h"
#include "widgets/Labels.h"
#include "widgets/WindowTools.h"
#include "widgets/ZoomAndScroll.h"

namespace
{
    // Paints one widget again and again into one image and one Graphics context, both made before
    // the loop; the image is cleared only when created, so every pass paints over the previous
    // pass's pixels.
    void paintRepeatedly (benchmark::State& state, juce::Component& widget)
    {
        // The size is read once, here, so each benchmark sets its widget's bounds before calling;
        // a widget left at width or height zero still gets a 1 x 1 image.
        juce::Image target (juce::Image::ARGB, juce::jmax (1, widget.getWidth()), juce::jmax (1, widget.getHeight()), true);
        juce::Graphics g (target);

        for (auto _ : state)
        {
            // Passing true ignores the widget's alpha level, and children are painted along with
            // it.
            widget.paintEntireComponent (g, true);
            // Reading a pixel keeps the painting from being optimised away.
            benchmark::DoNotOptimize (target.getPixelAt (0, 0));
        }
    }

    void GlsButPicture (benchmark::State& state)
    {
        GlsBut button ("Receive", 71);
        button.setButtonBounds (0, 0, 120, 18, true);
        // Set by hand so the hovered look is the one that gets painted.
        button.hovered = true;
        paintRepeatedly (state, button);
    }

    void GlsButIndicator (benchmark::State& state)
    {
        GlsBut lamp ("", 0);
        // An empty caption in indicator mode, switched on, so the lit lamp is painted.
        lamp.indicatorMode = true;
        lamp.on = true;
        lamp.setBounds (0, 0, 28, 53);
        paintRepeatedly (state, lamp);
    }

    void GlButListRow (benchmark::State& state)
    {
        GlBut row ("Row item", 3);
        row.mode = 2;
        row.selected = true;
        row.setButtonBounds (0, 0, 200, 22);
        paintRepeatedly (state, row);
    }

    void LibButton (benchmark::State& state)
    {
        LibBut button ("Load Library", 4, 12.0f);
        // Only the position is set here, so the size painted is whatever the widget already has.
        button.setPosition (0, 0);
        paintRepeatedly (state, button);
    }

    void SwitchLedWithCaption (benchmark::State& state)
    {
        SwitchLED led ("Clock ON/OFF", 12.0f);
        led.on = true;
        // No size is set; if the widget is left with no width or height, the painting goes into a
        // 1 x 1 image.
        paintRepeatedly (state, led);
    }

    void CheckBox (benchmark::State& state)
    {
        Check_But box;
        box.captionInside = true;
        box.caption = "Play Notes Using Computer Keys";
        box.setSize (330, 15);
        paintRepeatedly (state, box);
    }

    void StatusLabel (benchmark::State& state)
    {
        GlsLabel label;
        label.setup ("Channel: 1", "Arial", 12.0f);
        label.setColours (0xff000000, 0xff9f9f9f);
        label.setSize (100, 16);
        paintRepeatedly (state, label);
    }

    void PlainLabel (benchmark::State& state)
    {
        SimpleLabel label (16.0f, (int) 0xff2a3440, juce::Font::bold, juce::Justification::left);
        label.text = "LIBRARY";
        label.setSize (160, 20);
        paintRepeatedly (state, label);
    }

    void LcdDisplay (benchmark::State& state)
    {
        LCD_Comp lcd (nullptr, false);
        lcd.setContent (41, 0, "Glass Harp", "STRINGS  HALL 2", "DEC", "FLAN", "HALL", "ARP", "120 BPM");
        paintRepeatedly (state, lcd);
    }

    void ListBox (benchmark::State& state)
    {
        GlsList list (nullptr);
        list.setLayoutDefaults();
        list.setColumnWidths ({ 50, 140 });
        list.setDefaultColours();
        list.scrollBarWidth = 32;

        // itemCount is a separate field from items, so it is set only after all 139 items have
        // been added.
        for (int i = 0; i < 139; ++i)
            list.items.add ("OSCILLATOR " + juce::String (i));

        // the oscillator chooser's list in an editor 770 pixels high: 24 rows
        list.itemCount = list.items.size();
        list.setBounds (0, 0, 350, 624);
        list.setScrollPosition (40);
        list.selectedRow = 45;
        paintRepeatedly (state, list);
    }

    void ZoomButton (benchmark::State& state)
    {
        CorButton button;
        button.setSize (50, 14);
        paintRepeatedly (state, button);
    }

    void ScrollBar (benchmark::State& state)
    {
        // The bar is as wide as the width passed to its constructor, with its position set partway
        // along.
        HorScrollClass bar (1150);
        bar.setSize (1150, 14);
        bar.position = 500;
        paintRepeatedly (state, bar);
    }

    void CloseBox (benchmark::State& state)
    {
        // Neither this widget nor the next gets a size here, so each is painted at the size it
        // already has.
        WinMovCan box;
        paintRepeatedly (state, box);
    }

    void MenuButton (benchmark::State& state)
    {
        AppSetBarBut button (nullptr);
        paintRepeatedly (state, button);
    }

    // Registration works from inside the unnamed namespace because BENCHMARK defines a static
    // registering object.
    BENCHMARK (GlsButPicture);
    BENCHMARK (GlsButIndicator);
    BENCHMARK (GlButListRow);
    BENCHMARK (LibButton);
    BENCHMARK (SwitchLedWithCaption);
    BENCHMARK (CheckBox);
    BENCHMARK (StatusLabel);
    BENCHMARK (PlainLabel);
    BENCHMARK (LcdDisplay);
    BENCHMARK (ListBox);
    BENCHMARK (ZoomButton);
    BENCHMARK (ScrollBar);
    BENCHMARK (CloseBox);
    BENCHMARK (MenuButton);
}

int main (int argc, char** argv)
{
    // Created before any benchmark runs and kept to the end, so every widget is built and painted
    // with JUCE set up.
    juce::ScopedJuceInitialiser_GUI juce;

    benchmark::Initialize (&argc, argv);

    // Unknown command-line arguments end the run with status 1 before any benchmark starts.
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
