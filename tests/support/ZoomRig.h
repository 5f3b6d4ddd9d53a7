#pragma once

#include <cstring>
#include <ostream>

#include "EditorRig.h"

// Zoom steps as the editor's menus and its pages' grip report them, and what an open editor shows
// of its zoom: compared whole, the zoom bit for bit.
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
}
