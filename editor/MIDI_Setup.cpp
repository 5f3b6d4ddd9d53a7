/*
 * Builds and runs the MIDI setup overlay, a fixed-pixel layout made of port boxes, a status line,
 * the SysEx size label, check boxes, the OK button, the instructions and a computer-key chart; the
 * latency panel is added only when BREVIX_CONTROL_BUILD is off. The editor fills the port lists
 * with setPortNames and reports each port's outcome through setPortState and setStatusText, and
 * both of these feed refreshStatusLine. A click in a port box opens a popup menu, and the chosen
 * entry goes to the listeners with that port's code. placeContent fits the content area into the
 * component, and the resulting contentPlacement is shared by the child transforms, paint,
 * repaintPortBox and mouseDown, so the painted boxes and the click tests agree.
 */
#include "MIDI_Setup.h"
#include "MIDI_Sync.h"

#include <cmath>

#include "../core/MidiCntrState.h"
#include "../core/ValueNames.h"
#include "../widgets/BlockFit.h"
#include "../widgets/Buttons.h"
#include "../widgets/Labels.h"
#include "../widgets/WidgetFonts.h"

namespace
{
    // One key of the computer-key chart: its x from the chart's left edge, its row, the letter
    // and what it plays.
    struct ChartKey
    {
        // Pixel offset from chartX; cellOf adds it to the chart's left edge.
        int dx;
        // True puts the cell at chartUpperRow, false at chartLowerRow.
        bool upper;
        // Drawn in the top part of the cell, with the caption below it.
        const char* letter;
        const char* caption;
    };

    // Shift+U and Shift+I step the note velocity down and up, Shift+O and Shift+P the octave.
    constexpr ChartKey chartKeys[] = {
        { 2,   false, "Z", "C" },  { 17,  true, "S", "C#" }, { 33,  false, "X", "D" },
        { 48,  true,  "D", "D#" }, { 64,  false, "C", "E" }, { 95,  false, "V", "F" },
        { 110, true,  "G", "F#" }, { 126, false, "B", "G" }, { 141, true,  "H", "G#" },
        { 157, false, "N", "A" },  { 172, true,  "J", "A#" }, { 188, false, "M", "B" },
        { 252, true,  "U", "Vel-" }, { 283, true, "I", "Vel+" },
        { 314, true,  "O", "Oct-" }, { 345, true, "P", "Oct+" },
    };

    // The last key sits at dx 345, so its cell ends at 375, and keyChartArea takes 375 as the
    // chart's width.
    constexpr int chartCellWidth = 30;
    constexpr int chartCellHeight = 32;
    // Offsets from chartY. The upper row starts below the 22-pixel title, and the lower row starts
    // 33 lower, which leaves a 1-pixel gap under a 32-pixel cell.
    constexpr int chartUpperRow = 42;
    constexpr int chartLowerRow = 75;

    // The free edge kept round the controls when they are moved or scaled into a small editor.
    constexpr int edgeMargin = 4;

    // Used by refreshStatusLine when neither port has failed; the other colour is used while
    // either has.
    constexpr juce::uint32 statusColour = 0xffffffff;
    constexpr juce::uint32 portFailureColour = 0xffff7a5a;

    // Caption of the SysEx size label. A flag of 0 gives "256" and any other flag gives the second
    // menu entry's text; chooseSysexBufferSize stores only 0 or 1.
    const char* sysexSizeText (int flag)
    {
        return flag != 0 ? "SySex Size" : "256";
    }

    // before + name + after, the name shortened with "..." until the whole line fits the width.
    juce::String lineWithName (const juce::String& before, const juce::String& name, const juce::String& after,
                               const juce::Font& font, float width)
    {
        // Starts from the full name, and each pass keeps one character fewer, trims trailing
        // spaces and appends "...". The loop stops once the line fits or one character is left,
        // and an empty name is never shortened.
        auto line = before + name + after;

        for (int keep = name.length() - 1; keep > 0 && font.getStringWidthFloat (line) > width; --keep)
            line = before + name.substring (0, keep).trimEnd() + "..." + after;

        return line;
    }
}

//==============================================================================
MIDI_Setup::MIDI_Setup (MidiCntrState* deviceModel)
    : model (deviceModel)
{
    // The instruction label must exist before layoutControls gives it bounds and before
    // contentArea reads them.
    createGlobalSettingsLabel();

    // A null model or port object shows the flag as 0, that is "256".
    const int sizeFlag = (model != nullptr && model->portObject != nullptr) ? (int) model->portObject->sysexSizeFlag : 0;
    sysexSizeLabel = std::make_unique<GlsLabel>();
    sysexSizeLabel->setup (sysexSizeText (sizeFlag), "Arial", 12.0f);
    sysexSizeLabel->setColours (0xff000000, 0xff9f9f9f);
    // The bounds are in the content's own coordinates, beside the "SysEx Buffer Size:" text that
    // paint draws at boxY + 144.
    sysexSizeLabel->setBounds (160, boxY + 132, 100, 16);
    // Its change messages open the size menu through changeListenerCallback.
    sysexSizeLabel->addChangeListener (this);
    addAndMakeVisible (*sysexSizeLabel);

    // glsButtonClicked compares the button pointer, so the id is not what identifies OK there.
    okButton = std::make_unique<GlsBut> ("OK", okButtonId);
    addAndMakeVisible (*okButton);
    okButton->addListener (this);

    statusLabel = std::make_unique<GlsLabel>();
    // The label shows "------" until setStatusText gives a connection state.
    statusLabel->setup (connectionText, "Arial", 13.0f);
    addAndMakeVisible (*statusLabel);

    // Each check box reports to changeListenerCallback; its caption is drawn by this component's
    // paint through paintLabel.
    auto makeCheck = [this] (const juce::String& caption, float captionHeight)
    {
        auto check = std::make_unique<Check_But>();
        check->setCaption (caption, 0, 300, captionHeight);
        addAndMakeVisible (*check);
        check->addChangeListener (this);
        return check;
    };

   #if ! BREVIX_CONTROL_BUILD
    // The clock check exists only in the instrument build, and every use of it is under the same
    // condition.
    clockCheck = makeCheck ("Clock ON/OFF", 14.0f);
   #endif
    automationCheck = makeCheck ("Control Program Change with Automation", 13.0f);
    playNotesCheck = makeCheck ("Play Notes Using Computer Keys", 14.0f);
    // The starting state comes from the model's settings byte 220; a null model leaves the box
    // unchecked.
    playNotesCheck->setChecked (model != nullptr && model->getSettingsByte (220) == 1);

    // The layout must come before setSize, because resizing runs placeContent, which needs the
    // instruction label's bounds and the children's places.
    layoutControls();
    setSize (740, 240);
}

// Defined here, where the forward-declared widget types are complete, so the unique_ptr members
// can destroy them.
MIDI_Setup::~MIDI_Setup() = default;

juce::String MIDI_Setup::globalSettingsText()
{
    // The entries are joined with newlines so the label shows one per line, and the empty entries
    // become blank lines.
    return juce::StringArray {
        "Zorvalin Global Settings should be set manually as follows:",
        "",
        " SYSEX FILTER - ENABLED",
        " PROGRAM CHANGE FILTER - ENABLED",
        " BANK CHANGE FILTER - ENABLED",
        " CONTROL CHANGE FILTER - ENABLED",
        "",
        "USB SysEx data connection:",
        "",
        " MIDI IN Port:  MIDIIN2 (Zorvalin)",
        " MIDI OUT Port: MIDIOUT2 (Zorvalin)",
    }.joinIntoString ("\n");
}

void MIDI_Setup::createGlobalSettingsLabel()
{
    instructionLabel = std::make_unique<juce::Label> ("glbLabel", globalSettingsText());
    instructionLabel->setFont (brevix::arialFont (13.0f));
    instructionLabel->setJustificationType (juce::Justification::centredLeft);
    instructionLabel->setEditable (false);
    instructionLabel->setColour (juce::Label::textColourId, juce::Colour (0xffffffff));
    addAndMakeVisible (*instructionLabel);
}

void MIDI_Setup::layoutControls()
{
   #if ! BREVIX_CONTROL_BUILD
    // The panel's own width and height fields are set here and then used for its bounds below.
    latencyPanel = std::make_unique<MIDI_Sync>();
    addAndMakeVisible (*latencyPanel);
    latencyPanel->width = 310;
    latencyPanel->height = 80;
   #endif

    // All of these bounds are in the content's own coordinates; placeContent later moves or scales
    // them as a whole.
    statusLabel->setBounds (boxX, boxY + 6, 400, 14);
    // The instructions start directly under the box: boxY + boxHeight = 270.
    instructionLabel->setBounds (20, boxY + boxHeight, 360, 160);
    automationCheck->setBounds (boxX + 354, boxY + 22, 300, 18);
    playNotesCheck->setBounds (boxX + 354, boxY + 62, 300, 18);

   #if ! BREVIX_CONTROL_BUILD
    latencyPanel->setBounds (boxX + 320, boxY + 150, latencyPanel->width, latencyPanel->height);
    clockCheck->setBounds (boxX + 20, boxY + 190, 300, 18);
   #endif

    // OK sits 30 pixels above the box's bottom, at y 240 with the default fields.
    okButton->setButtonBounds (boxX + 646, boxY + boxHeight - 30, 70, 18, true);
}

//==============================================================================
juce::Rectangle<int> MIDI_Setup::keyChartArea() const noexcept
{
    // The title is drawn from ox + 2 and is 300 wide, so the chart reaches at least x 302 relative
    // to chartX.
    int right = 302;            // the title's line

    for (const auto& key : chartKeys)
        right = juce::jmax (right, key.dx + chartCellWidth);

    // With the defaults this gives (420, 290, 375, 107): the widest key ends at 345 + 30, and the
    // lower row ends at 75 + 32.
    return { chartX, chartY, right, chartLowerRow + chartCellHeight };
}

// With the defaults the union spans x 18 to 795 and y 28 to 430, which is the box, the
// instructions ending at 430 and the chart ending at 795.
juce::Rectangle<int> MIDI_Setup::contentArea() const noexcept
{
    // The box's outline is 3 pixels wide, half of it outside the box.
    return juce::Rectangle<int> (boxX, boxY, boxWidth, boxHeight).expanded (2)
               .getUnion (instructionLabel->getBounds())
               .getUnion (keyChartArea());
}

void MIDI_Setup::layoutInEditor (int width, int height, int clearHeightInEditor)
{
    // clearHeight is stored first because placeContent reads it.
    clearHeight = clearHeightInEditor;
    setBounds (0, 0, width, height);
    // Called directly because setBounds does not run resized when the size is unchanged, while
    // clearHeight may still have changed.
    placeContent();
}

void MIDI_Setup::resized()
{
    placeContent();
}

void MIDI_Setup::placeContent()
{
    // The content keeps its own place whenever the area is large enough. An area a little too
    // small gets it moved left or up just far enough; one smaller than the content itself gets it
    // scaled down and centred: OK, the ports, the check boxes, the latency slider and the key
    // chart always stay where they can be seen and clicked.
    const int height = clearHeight >= 0 ? juce::jmin (getHeight(), clearHeight) : getHeight();
    // Only the placement transform of the result is used, and edgeMargin keeps 4 pixels free
    // around the content.
    const auto placement = brevix::fitBlock ({ contentArea(), edgeMargin, brevix::BlockFitRule::Scaled::centred },
                                             getWidth(), height).placement;

    // Both the stored placement and the first child's actual transform are checked, so an equal
    // placement is still applied if the children do not carry it yet.
    if (placement == contentPlacement && ! getChildren().isEmpty()
        && getChildren().getFirst()->getTransform() == placement)
        return;

    contentPlacement = placement;
    // paint applies the same transform itself through addTransform, so the painted parts line up
    // with the children.
    brevix::setChildTransforms (*this, contentPlacement);
    repaint();
}

//==============================================================================
void MIDI_Setup::setPortNames (const juce::StringArray& inputDeviceNames, const juce::StringArray& outputDeviceNames)
{
    // Index 0 is always "NONE", so device i of the given list is entry i + 1, which matches the
    // indices that setPortState and showPortMenu use.
    inputNames = juce::StringArray ("NONE");
    inputNames.addArray (inputDeviceNames);
    outputNames = juce::StringArray ("NONE");
    outputNames.addArray (outputDeviceNames);
    repaint();
}

void MIDI_Setup::setPortState (bool isInput, int selectedIndex, bool isOpen)
{
    // Chosen but not open: the device is there and would not open (or has gone).
    const bool failed = selectedIndex >= 1 && ! isOpen;

    // Index 0 ("NONE") never counts as a failure, even while the port is closed.
    if (isInput)
    {
        selectedInput = selectedIndex;
        inputOpen = isOpen;
        inputFailed = failed;
    }
    else
    {
        selectedOutput = selectedIndex;
        outputOpen = isOpen;
        outputFailed = failed;
    }

    // Only the changed port's box is repainted.
    refreshStatusLine();
    repaintPortBox (isInput);
}

void MIDI_Setup::setClockChecked (bool shouldBeChecked)
{
   #if ! BREVIX_CONTROL_BUILD
    clockCheck->setChecked (shouldBeChecked);
   #else
    juce::ignoreUnused (shouldBeChecked);
   #endif
}

void MIDI_Setup::setAutomationChecked (bool shouldBeChecked)
{
    automationCheck->setChecked (shouldBeChecked);
}

void MIDI_Setup::setStatusText (const juce::String& text)
{
    // Stored even while a failure is shown; it reappears once both failed flags are clear.
    connectionText = text;
    refreshStatusLine();
}

juce::String MIDI_Setup::statusLineText() const
{
    // Both failures give a fixed text with no names, so no width fitting is needed.
    if (inputFailed && outputFailed)
        return "MIDI In and MIDI Out could not be opened";

    // Long device names are shortened so the line stays readable inside the status label.
    const auto font = brevix::widgetFont (statusLabel->fontName, statusLabel->textHeight);
    // With the 400-pixel width set in layoutControls, the text may be 392 pixels wide.
    const auto width = (float) statusLabel->getWidth() - 8.0f;

    if (inputFailed)
        return lineWithName ("MIDI In \"", inputNames[selectedInput], "\" could not be opened", font, width);

    if (outputFailed)
        return lineWithName ("MIDI Out \"", outputNames[selectedOutput], "\" could not be opened", font, width);

    return connectionText;
}

void MIDI_Setup::refreshStatusLine()
{
    // The colour is set and repainted only when it changes, while the text is set on every call.
    const auto colour = (inputFailed || outputFailed) ? portFailureColour : statusColour;

    if (statusLabel->textColour != colour)
    {
        statusLabel->textColour = colour;
        statusLabel->repaint();
    }

    statusLabel->setText (statusLineText());
}

void MIDI_Setup::setLatencyState (int mode, int sampleRateIndex, const juce::Array<int>& delays)
{
   #if ! BREVIX_CONTROL_BUILD
    latencyPanel->setState (mode, sampleRateIndex, delays);
   #else
    juce::ignoreUnused (mode, sampleRateIndex, delays);
   #endif
}

void MIDI_Setup::addLatencyListener (juce::ChangeListener* listener)
{
   #if ! BREVIX_CONTROL_BUILD
    latencyPanel->addChangeListener (listener);
   #else
    juce::ignoreUnused (listener);
   #endif
}

bool MIDI_Setup::isLatencyPanel (const juce::ChangeBroadcaster* source) const noexcept
{
   #if ! BREVIX_CONTROL_BUILD
    // The cast gives the panel's ChangeBroadcaster base address, which is the pointer that change
    // callbacks receive.
    return source != nullptr && source == static_cast<const juce::ChangeBroadcaster*> (latencyPanel.get());
   #else
    juce::ignoreUnused (source);
    return false;
   #endif
}

bool MIDI_Setup::getLatencySettings (int& mode, juce::Array<int>& delays) const
{
   #if ! BREVIX_CONTROL_BUILD
    mode = latencyPanel->getLatencyMode();
    delays = latencyPanel->getDelays();
    return true;
   #else
    juce::ignoreUnused (mode, delays);
    return false;
   #endif
}

void MIDI_Setup::deliverPendingLatencyChange()
{
   #if ! BREVIX_CONTROL_BUILD
    // The slider tells the panel, and the panel its listener: both hops are change messages.
    latencyPanel->slider->dispatchPendingMessages();
    // The order matters. The slider's pending message runs MIDI_Sync::changeListenerCallback
    // first, which stores the delay and posts the panel's own message, and only then does this
    // dispatch reach the panel's listener.
    latencyPanel->dispatchPendingMessages();
   #endif
}

void MIDI_Setup::notifyListeners (int code, int value)
{
    // The value is 1 or 0 for the switches, the list index for a port (0 = "NONE"), and 0 for OK.
    listeners.call (*this, [code, value] (MIDI_SetupListener& l) { l.midiSetupChanged (code, value); });
}

//==============================================================================
juce::Rectangle<int> MIDI_Setup::portBox (bool isInput) const noexcept
{
    // Both boxes are 290 by 24 pixels, the In box 40 and the Out box 90 below the box's top.
    return { boxX + 20, boxY + (isInput ? 40 : 90), 290, 24 };
}

int MIDI_Setup::portCodeAt (int x, int y) const noexcept
{
    // Strict bounds: the box's own edges open nothing.
    if (! (x > boxX + 20 && x < boxX + 310))
        return 0;

    // For example, y = boxY + 40 gives 0, while boxY + 41 gives the In code.
    if (y > boxY + 40 && y < boxY + 64)
        return inputPortCode;

    if (y > boxY + 90 && y < boxY + 114)
        return outputPortCode;

    return 0;
}

void MIDI_Setup::repaintPortBox (bool isInput)
{
    // The box is mapped to where it is actually drawn, and the extra pixel covers the outline and
    // the rounding of a scaled edge.
    repaint (portBox (isInput).toFloat().transformedBy (contentPlacement).getSmallestIntegerContainer().expanded (1));
}

void MIDI_Setup::mouseDown (const juce::MouseEvent& e)
{
    // The boxes are painted where the content is placed: the click goes back to the own layout.
    const auto at = e.position.transformedBy (contentPlacement.inverted());

    // Flooring keeps fractional positions on the correct side of the strict bounds, for example x
    // = boxX + 20.5 becomes boxX + 20 and is rejected.
    if (const int code = portCodeAt ((int) std::floor (at.x), (int) std::floor (at.y)))
        showPortMenu (code);
}

void MIDI_Setup::showPortMenu (int code)
{
    const bool isInput = code == inputPortCode;
    // Copied, so the range check below uses the same list that the menu was built from.
    const auto names = isInput ? inputNames : outputNames;

    // "NONE" alone offers no choice.
    if (names.size() < 2)
        return;

    juce::PopupMenu menu;

    for (int i = 0; i < names.size(); ++i)
        menu.addItem (i + 1, names[i], true, false);

    // The pointer becomes null if this component is deleted while the menu is up.
    const juce::Component::SafePointer<MIDI_Setup> alive (this);
    const int chosen = showSystemMenu (menu, nullptr);

    // A dismissal, or an id outside the list, changes nothing.
    if (alive == nullptr || chosen < 1 || chosen > names.size())
        return;

    // The listener opens the port and reports the outcome through setPortState.
    if (isInput)
    {
        // The failure is cleared at once, while the lamp keeps its old open state until
        // setPortState reports the outcome.
        selectedInput = chosen - 1;
        inputFailed = false;
    }
    else
    {
        selectedOutput = chosen - 1;
        outputFailed = false;
    }

    refreshStatusLine();
    repaintPortBox (isInput);
    notifyListeners (code, chosen - 1);
}

void MIDI_Setup::chooseSysexBufferSize()
{
    juce::PopupMenu menu;
    // Ids 1 and 2 become flags 0 and 1 below.
    menu.addItem (1, "256", true, false);
    menu.addItem (2, "SySex Size", true, false);

    const juce::Component::SafePointer<MIDI_Setup> alive (this);
    const int chosen = showSystemMenu (menu, sysexSizeLabel.get());

    if (alive == nullptr)
        return;

    if ((chosen == 1 || chosen == 2) && model != nullptr && model->portObject != nullptr)
        model->portObject->sysexSizeFlag = chosen - 1;

    // The label is refreshed from the model even when the menu was dismissed.
    showSysexSizeText();
}

void MIDI_Setup::showSysexSizeText()
{
    const int flag = (model != nullptr && model->portObject != nullptr) ? (int) model->portObject->sysexSizeFlag : 0;
    sysexSizeLabel->setText (sysexSizeText (flag));
}

//==============================================================================
void MIDI_Setup::glsButtonClicked (GlsBut* button, int)
{
    // The button id is ignored; only the pointer identifies OK.
    if (button == okButton.get())
        notifyListeners (okCode, 0);
}

void MIDI_Setup::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Each source is handled once and the function returns, so only one branch runs per message.
    if (source == sysexSizeLabel.get())
    {
        chooseSysexBufferSize();
        return;
    }

   #if ! BREVIX_CONTROL_BUILD
    if (source == clockCheck.get())
    {
        notifyListeners (clockCode, clockCheck->checked ? 1 : 0);
        return;
    }
   #endif

    if (source == automationCheck.get())
    {
        notifyListeners (automationCode, automationCheck->checked ? 1 : 0);
        return;
    }

    // This switch writes to the model directly instead of going to the listeners, and a null model
    // drops it.
    if (source == playNotesCheck.get() && model != nullptr)
        model->setComputerKeysEnabled (playNotesCheck->checked);
}

//==============================================================================
void MIDI_Setup::paint (juce::Graphics& g)
{
    // The dimming fill comes before the transform so it covers the whole component; everything
    // after addTransform is drawn in the content's own coordinates.
    g.fillAll (juce::Colour (0xaa000000));
    g.addTransform (contentPlacement);

    const auto box = juce::Rectangle<int> (boxX, boxY, boxWidth, boxHeight).toFloat();
    g.setColour (juce::Colour (0xdd15222a));
    g.fillRoundedRectangle (box, 10.0f);
    g.setColour (juce::Colour (0xdd457089));
    g.drawRoundedRectangle (box, 10.0f, 3.0f);

    g.setFont (brevix::arialFont (14.0f));
    g.setColour (juce::Colour (0xfff3f3f3));
    // The y values are text baselines.
    g.drawSingleLineText ("MIDI In Port", boxX + 20, boxY + 34);
    g.drawSingleLineText ("MIDI Out Port", boxX + 20, boxY + 84);
    g.drawSingleLineText ("SysEx Buffer Size:", boxX + 20, boxY + 144);

    g.setFont (brevix::arialFont (12.0f));
    g.setColour (juce::Colour (0xff888888));
    g.drawSingleLineText ("Change only if receiving causes an error (Receiving SysEx).", boxX + 20, boxY + 164);

    // The check boxes' captions are drawn by this component, and only for boxes that are visible.
    for (auto* check : { automationCheck.get(), playNotesCheck.get() })
        if (check->isVisible())
            check->paintLabel (g);

   #if ! BREVIX_CONTROL_BUILD
    if (clockCheck->isVisible())
        clockCheck->paintLabel (g);
   #endif

    // The chart and the port boxes are drawn last, on top of the filled box.
    paintKeyChart (g);
    paintInPortBox (g);
    paintOutPortBox (g);
}

void MIDI_Setup::paintKeyChart (juce::Graphics& g)
{
    const int ox = chartX, oy = chartY;

    g.setFont (brevix::arialFont (13.0f));
    g.setColour (juce::Colours::white);
    g.drawText ("Computer Key Assignment (Shift+):", ox + 2, oy, 300, 22, juce::Justification::centredLeft, false);

    // For example, key "S" gives the cell (437, 332, 30, 32) with the defaults.
    auto cellOf = [ox, oy] (const ChartKey& key)
    {
        return juce::Rectangle<int> (ox + key.dx, oy + (key.upper ? chartUpperRow : chartLowerRow),
                                     chartCellWidth, chartCellHeight);
    };

    // The cells are drawn in four passes (fills, outlines, letters, captions), so each colour is
    // set once per pass.
    g.setColour (juce::Colour (0xff7d7d7d));

    for (const auto& key : chartKeys)
        g.fillRect (cellOf (key));

    g.setColour (juce::Colours::white);

    for (const auto& key : chartKeys)
        g.drawRect (cellOf (key), 1);

    g.setFont (brevix::arialFont (12.0f));
    g.setColour (juce::Colours::black);

    for (const auto& key : chartKeys)
    {
        const auto cell = cellOf (key);
        // The letter takes the 12 pixels starting 2 below the cell's top, and the caption starts
        // 16 below it.
        g.drawText (key.letter, cell.getX(), cell.getY() + 2, chartCellWidth, 12, juce::Justification::centred, false);
    }

    g.setColour (juce::Colours::white);

    for (const auto& key : chartKeys)
    {
        const auto cell = cellOf (key);
        g.drawText (key.caption, cell.getX(), cell.getY() + 16, chartCellWidth, 12, juce::Justification::centred, false);
    }
}

void MIDI_Setup::paintInPortBox (juce::Graphics& g)     { paintPortBox (g, true); }
void MIDI_Setup::paintOutPortBox (juce::Graphics& g)    { paintPortBox (g, false); }

void MIDI_Setup::paintPortBox (juce::Graphics& g, bool isInput)
{
    const auto area = portBox (isInput);
    const int rowY = area.getY() - boxY;            // 40 or 90 from the box's top

    g.setColour (juce::Colour (0xff282626));
    g.fillRect (area);
    g.setColour (juce::Colour (0xfffbffff));
    g.drawRect (area, 1);

    const auto& names = isInput ? inputNames : outputNames;
    const int selected = isInput ? selectedInput : selectedOutput;
    // The lamp spans boxX + 290 to + 300, inside the box's right end at boxX + 310, and sits 8
    // from the top of the 24-pixel box, which centres its 8-pixel height.
    const auto lamp = juce::Rectangle<float> ((float) (boxX + 290), (float) (boxY + rowY + 8), 10.0f, 8.0f);

    // An index outside the list, for example before setPortNames has run, draws no name.
    if (juce::isPositiveAndBelow (selected, names.size()))
    {
        // A long device name ends in an ellipsis before the lamp.
        const float left = (float) (boxX + 24);
        juce::GlyphArrangement name;
        // The name gets 262 pixels (boxX + 290 − 4 − (boxX + 24)), on a baseline 16 below the
        // box's top.
        name.addCurtailedLineOfText (brevix::arialFont (14.0f), names[selected], left, (float) (boxY + rowY + 16),
                                     lamp.getX() - 4.0f - left, true);
        g.setColour (juce::Colours::white);
        name.draw (g);
    }

    const bool open = isInput ? inputOpen : outputOpen;
    // The fill and outline colours differ between the open and closed states, which is what lights
    // the lamp.
    g.setColour (juce::Colour (open ? 0xffff0000 : 0xff432d24));
    g.fillRoundedRectangle (lamp, 2.0f);
    g.setColour (juce::Colour (open ? 0xff432d24 : 0xff000000));
    g.drawRoundedRectangle (lamp, 2.0f, 1.0f);
}
