/*
 * Builds the editor's top bar: a preset button, a group panel, a row of menu buttons with a VIEW
 * button, a channel label, a row of page buttons and an LCD display. All of these are created and
 * placed once in the constructor from the two definition tables, using running x offsets.
 * refreshDisplay copies the current program's number, category, name, effect marks, arpeggiator
 * and tempo texts into the display and refreshes the group. parameterChanged forwards only ids
 * that the table puts in group 0.
 */
#include "AppBar.h"
#include "EditorBackground.h"

#include "../core/BrevixAudioProcessor.h"
#include "../core/EmbeddedImages.h"
#include "../widgets/Buttons.h"
#include "../widgets/GroupClass.h"
#include "../widgets/LCD_Comp.h"
#include "../widgets/Labels.h"
#include "../widgets/WindowTools.h"

namespace
{
    struct ButtonDef
    {
        const char* caption;
        int id;
        const char* tooltip;
    };

    // Sized by numMenuButtons, so this order must match index constants such as writeIndex used
    // below.
    const ButtonDef menuDefs[AppBar::numMenuButtons] = {
        { "BANKS", AppBar::banksId, "Show Program Banks  ( F6 )" },
        { "FILE",  AppBar::fileId,  nullptr },
        { "EDIT",  AppBar::editId,  nullptr },
        { "MIDI",  AppBar::midiId,  "MIDI Settings  ( F7 )" },
        { "SEND",  AppBar::sendId,  "Transmit Current Program" },
        { "RECV",  AppBar::recvId,  "Receive Current Program" },
        { "WRITE", AppBar::writeId, nullptr },      // its tooltip names the synthesizer
        { "KEYS",  AppBar::keysId,  "Show Mouse Piano" },
        { "MODEL", AppBar::modelId, "Change Zorvalin Model" },
    };

    const ButtonDef pageDefs[] = {
        { "OSCILLATORS", 2007, nullptr },
        { "FILTER/AMP",  2004, nullptr },
        { "EG-1/EG-2",   2002, nullptr },
        { "LFO",         2005, nullptr },
        { "VIRTUAL PAR", 2024, nullptr },
        { "VOCODER",     2027, nullptr },
        { "ARP/FX",      2025, nullptr },
    };

    constexpr int buttonY = 3, buttonHeight = 16;
    constexpr float captionHeight = 11.0f;
}

// The first argument is unused. With a null owner the bar is still built, but it gets no model, no
// page background and no display updates.
AppBar::AppBar (int, BrevixAudioProcessor* owner)
    : processor (owner)
{
    auto* model = processor != nullptr ? &processor->model : nullptr;

    presetButton = std::make_unique<AppSetBarBut> (model);
    presetButton->setSize (36, 36);
    addAndMakeVisible (*presetButton);
    presetButton->setTooltip ("Preset Manager  ( F5 )");
    presetButton->setBounds (0, 0, 36, 36);

    plaque = brevix::images::topBarPlaque();

    group = std::make_unique<GroupClass> (processor, 0, this);
    addChildComponent (*group);
    group->setBaseBounds (groupPanelLeft (0), groupPanelTop (0), groupPanelWidth (0), groupPanelHeight (0));
    group->enlarged = false;
    group->setScale (1.0f);
    group->setVisible (true);
    group->shown = true;

    for (const auto& item : menuDefs)
    {
        auto* button = menuList.add (new GlsBut (item.caption, item.id));
        addChildComponent (button);

        if (item.tooltip != nullptr)
            button->setTooltip (item.tooltip);
    }

    // Set after the loop because this text is assembled from parts.
    menuList[writeIndex]->setTooltip (juce::String ("Write to ") + "Zorvalin" + "  (" + "Ctrl+" + " W)");

    for (const auto& item : pageDefs)
        addChildComponent (pageList.add (new GlsBut (item.caption, item.id)));

    view = std::make_unique<GlsBut> ("VIEW", viewId);
    addChildComponent (*view);

    display = std::make_unique<LCD_Comp> (processor, true);
    addAndMakeVisible (*display);
    display->setScaledPosition (20, 26, 1.0f);
    display->setAlwaysOnTop (true);

    const auto placeButton = [] (GlsBut& button, int x, int width)
    {
        button.setButtonBounds (x, buttonY, width, buttonHeight, true);
        button.fontHeight = captionHeight;
        button.setVisible (true);
    };

    // Menu buttons start right of the 36-pixel preset button and are 60 wide each; with the nine
    // listed buttons, VIEW lands at 580 and nextX becomes 640.
    int x = 40;

    for (auto* button : menuList)
    {
        placeButton (*button, x, 60);
        x += 60;
    }

    placeButton (*view, x, 60);
    nextX = x + 60;

    channel = std::make_unique<GlsLabel>();
    channel->setup ({}, "Arial", 12.0f);
    channel->setColours (0xff000000, 0xff9f9f9f);
    channel->setOpaque (true);
    // Fixed at 648, which is nextX + 8 when there are nine menu buttons.
    channel->setBounds (648, 3, 70, 16);
    addAndMakeVisible (*channel);

    // Page buttons start 78 pixels past the channel's left edge, at 726 with nine menu buttons,
    // and are 80 wide each.
    x = nextX + 8 + 78;

    for (auto* button : pageList)
    {
        placeButton (*button, x, 80);
        x += 80;
    }

    setSize (1024, barHeight);
}

AppBar::~AppBar()
{
    // Children are detached before their owners are reset, so the bar never holds a pointer to a
    // deleted child.
    for (int i = getNumChildComponents(); --i >= 0;)
        removeChildComponent (i);

    channel.reset();
    display.reset();
    view.reset();
    pageList.clear();
    menuList.clear();
    group.reset();
    presetButton.reset();
    plaque = {};
}

void AppBar::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff000000));

    if (processor != nullptr)
        drawPicturePiece (g, processor->model.imageSet.pageBackground, getBounds());

    // The plaque is drawn 20 pixels right of the group panel, so its position follows the group's
    // bounds.
    g.drawImage (plaque, group->getRight() + 20, 28, 200, 67, 0, 0, 200, 67);
}

void AppBar::refreshDisplay()
{
    if (processor == nullptr)
        return;

    const auto& table = processor->model.parameterTable;

    // value[12] is used both as the category number shown and as the index passed to categoryName.
    display->setContent (table.value[ParameterTable::programId], table.value[12], table.currentProgramName(),
                         table.categoryName (table.value[12]), table.revDelayShortName(), table.modFxShortName(),
                         table.preFxShortName(), table.arpText(), table.tempoText());

    group->refreshFromModel();
}

void AppBar::parameterChanged (int id)
{
    // Ids outside the program parameter range are dropped before the group array is indexed.
    if (processor == nullptr || ! juce::isPositiveAndBelow (id, ParameterTable::numProgramParameters))
        return;

    // Only parameters in group 0 reach the bar's group panel.
    if (processor->model.parameterTable.group[id] == 0)
        group->parameterChanged (id);
}
