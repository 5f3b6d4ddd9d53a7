#pragma once

#include <cstring>
#include <ostream>

#include "EditorRig.h"
#include "WidgetTestSupport.h"

// Zoom steps as the editor's menus and its pages' grip report them, and what an open editor shows
// of its zoom: compared whole, the zoom bit for bit. And the grip itself, driven by a pointer.
namespace brevix::test
{
    struct ZoomState
    {
        float zoom;
        int percent, pagesHeight, mainHeight, shellHeight, keyboardTop, storedZoom, storedPagesHeight;

        bool operator== (const ZoomState& o) const
        {
            return std::memcmp (&zoom, &o.zoom, sizeof (float)) == 0 && percent == o.percent
                && pagesHeight == o.pagesHeight && mainHeight == o.mainHeight && shellHeight == o.shellHeight
                && keyboardTop == o.keyboardTop && storedZoom == o.storedZoom && storedPagesHeight == o.storedPagesHeight;
        }

        bool operator!= (const ZoomState& o) const  { return ! operator== (o); }
    };

    inline std::ostream& operator<< (std::ostream& os, const ZoomState& s)
    {
        return os << juce::String (s.zoom, 9) << " (" << s.percent << " %), pages " << s.pagesHeight << ", editor "
                  << s.mainHeight << ", shell " << s.shellHeight << ", keyboard at " << s.keyboardTop << ", stored "
                  << s.storedZoom << " / " << s.storedPagesHeight;
    }

    inline ZoomState zoomState (const OpenEditor& editor)
    {
        const auto& model = editor.main().processor->model;
        return { model.editorScale, editor.pages().zoomButton->percent, editor.pages().getHeight(), editor.main().getHeight(),
                 editor.shell->getHeight(), editor.main().keyboard->getY(), model.getSettingsInt (28), model.getSettingsInt (40) };
    }

    // As VIEW's menu asks for a step.
    inline void viewStep (MainComp& main, int percent)
    {
        main.setEditorScale (MainComp::viewMenuReason, (float) percent / 100.0f * (float) MainComp::pagesBaseHeight);
        settle();
    }

    // As the pages' grip reports a drag from where the pages stand to this height.
    inline void gripDrag (EditorPanel& pages, int height)
    {
        auto& grip = *pages.zoomButton;
        const int from = pages.getHeight();
        const std::pair<int, int> reports[] = { { 320, from }, { 321, (from + height) / 2 }, { 322, height } };

        for (const auto& [code, proposed] : reports)
        {
            grip.reportCode = code;
            grip.proposedHeight = proposed;
            grip.sendChangeMessage();
            settle();
        }
    }

    // The pages' grip with a pointer the test moves. The pointer stays where it is put, in the main
    // component's pixels (the screen, as far as the grip can tell), while the grip moves with the
    // pages under it, as under a user's mouse.
    struct FedGrip final : public CorButton
    {
        explicit FedGrip (juce::Component& s) : screen (s) {}

        juce::Point<int> pointerPosition() const override   { return getLocalPoint (&screen, pointer); }

        void press (int x, int y)
        {
            pointer = screen.getLocalPoint (this, juce::Point<int> (x, y));
            mouseDown (mouseAt (*this, x, y));
        }

        // The pointer moves by dy, and the grip hears of it.
        void dragBy (int dy)
        {
            pointer.y += dy;
            const auto at = pointerPosition();
            mouseDrag (mouseAt (*this, at.x, at.y));
        }

        void release()
        {
            const auto at = pointerPosition();
            mouseUp (mouseAt (*this, at.x, at.y));
        }

        juce::Component& screen;
        juce::Point<int> pointer;
    };

    // Puts a FedGrip in the place of the editor's own grip, heard and laid out as that one was.
    inline FedGrip& feedGrip (OpenEditor& editor)
    {
        auto& pages = editor.pages();
        auto grip = std::make_unique<FedGrip> (editor.main());
        auto& fed = *grip;

        pages.removeChildComponent (pages.zoomButton.get());
        pages.zoomButton = std::move (grip);
        pages.addAndMakeVisible (fed);
        fed.percent = (int) (editor.main().processor->model.editorScale * 100.0f);
        fed.addChangeListener (&editor.main());
        pages.resized();
        return fed;
    }
}
