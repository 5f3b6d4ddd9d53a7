/*
 * Builds one panel group of the editor: its place on the page, its parameter controls and, for
 * some groups, extra editors. The constructor creates a GlsCont for each parameter of this group.
 * It writes the control's index into the processor's controlIndexOf, which all groups share. Group
 * 0 also gets a key zone, a volume knob and a pan knob, and envelope groups get an Envel. Edits
 * from the processor come in through parameterChanged, which repaints the control and updates the
 * group's other children. Change messages from the children go to changeListenerCallback, which
 * forwards enlargement requests to the owner and turns envelope drags into setValue calls. The
 * group is buffered to an image and draws its background from the page picture under its place.
 */
#include "GroupClass.h"
#include "GroupLettering.h"

#include "../core/EmbeddedImages.h"
#include "Envel.h"
#include "GlSOtherCont.h"
#include "GlsCont.h"
#include "ZoneKeyClass.h"
#include "../core/BrevixAudioProcessor.h"
#include "../core/ParameterPlacement.h"

using brevix::scaledInt;

namespace
{
    // One entry per group id: the group's title and its place on the page at zoom 1.0.
    struct GroupBox
    {
        const char* title;
        int left, top, width, height;
    };

    // Ids 1..12 and 13..24 are two sets with the same titles and sizes; each box of the second set
    // sits 286 pixels lower than its match in the first.
    const GroupBox groupBoxes[PanelPlacement::numGroups] = {
        { "",              280,  24,  560, 84 },
        { "AMP",           491,  198, 289, 90 },
        { "EG 1",          1112, 18,  740, 135 },
        { "EG 2",          1112, 153, 740, 135 },
        { "FILTER",        491,  108, 620, 90 },
        { "LFO 1",         1853, 18,  350, 135 },
        { "LFO 2",         1853, 153, 350, 135 },
        { "OSC 1",         10,   18,  480, 90 },
        { "OSC 2",         10,   108, 480, 90 },
        { "OSC 3",         10,   198, 480, 90 },
        { "PITCH",         491,  18,  620, 90 },
        { "VOICE",         780,  198, 331, 90 },
        { "VIRTUAL PARAM", 2204, 18,  560, 270 },
        { "AMP",           491,  484, 289, 90 },
        { "EG 1",          1112, 304, 740, 135 },
        { "EG 2",          1112, 439, 740, 135 },
        { "FILTER",        491,  394, 620, 90 },
        { "LFO 1",         1853, 304, 350, 135 },
        { "LFO 2",         1853, 439, 350, 135 },
        { "OSC 1",         10,   304, 480, 90 },
        { "OSC 2",         10,   394, 480, 90 },
        { "OSC 3",         10,   484, 480, 90 },
        { "PITCH",         491,  304, 620, 90 },
        { "VOICE",         780,  484, 331, 90 },
        { "VIRTUAL PARAM", 2204, 304, 560, 270 },
        { "EFFECT",        3326, 2,   600, 285 },
        { "ARP",           3326, 288, 600, 286 },
        { "VOCODER",       2765, 2,   560, 572 },
    };

    const GroupBox* boxOf (int id)
    {
        // Ids outside the table give nullptr, so the accessors below return 0 or an empty title.
        return juce::isPositiveAndBelow (id, PanelPlacement::numGroups) ? &groupBoxes[id] : nullptr;
    }

    // Attack, decay, sustain and release of the four envelope groups.
    constexpr int envelopeIds[4][4] = { { 58, 59, 60, 61 }, { 63, 64, 65, 66 },
                                         { 138, 139, 140, 141 }, { 143, 144, 145, 146 } };

    int envelopeSlot (int groupId)
    {
        // Groups 2, 3, 14 and 15 are the envelope groups; they use rows 0..3 of envelopeIds.
        switch (groupId)
        {
            case 2:  return 0;
            case 3:  return 1;
            case 14: return 2;
            case 15: return 3;
            default: return -1;
        }
    }

    bool isOscillatorType (int id)
    {
        for (int typeId : { 28, 33, 38, 108, 113, 118 })
            if (id == typeId)
                return true;

        return false;
    }

    // The controls whose changes update other children of their group.
    bool drivesOtherChildren (int groupId, int id)
    {
        // In an envelope group, each of the four ADSR ids in the group's row drives the others,
        // for example 58..61 for group 2.
        if (const int slot = envelopeSlot (groupId); slot >= 0)
            return id >= envelopeIds[slot][0] && id <= envelopeIds[slot][3];

        switch (groupId)
        {
            // Group 0's id 15 sets the key zone's split. Group 26's id 230 repaints the step
            // control 232. The oscillator groups' type ids change their other controls.
            case 0:  return id == 15;
            case 26: return id == 230;
            case 7:  return id == 28;
            case 8:  return id == 33;
            case 9:  return id == 38;
            case 19: return id == 108;
            case 20: return id == 113;
            case 21: return id == 118;
            default: return false;
        }
    }

    // Draws the piece of the picture that starts at `source` into `dest`, clipped to the picture,
    // so a piece reaching past the picture's edge is not shifted.
    void drawPiece (juce::Graphics& g, const juce::Image& picture, juce::Rectangle<int> dest, juce::Point<int> source)
    {
        if (! picture.isValid() || dest.isEmpty())
            return;

        // For example, a picture 100 wide, source x 90 and a destination 20 wide: only the 10
        // pixels from 90 to 100 are drawn, at the destination's left, and the rest is left
        // untouched.
        const juce::Rectangle<int> wanted (source.x, source.y, dest.getWidth(), dest.getHeight());
        const auto available = wanted.getIntersection (picture.getBounds());

        if (available.isEmpty())
            return;

        const auto into = available.translated (dest.getX() - wanted.getX(), dest.getY() - wanted.getY());
        g.drawImage (picture, into.getX(), into.getY(), into.getWidth(), into.getHeight(),
                     available.getX(), available.getY(), available.getWidth(), available.getHeight());
    }
}

//==============================================================================
int groupPanelLeft (int id)         { auto* b = boxOf (id); return b != nullptr ? b->left : 0; }
int groupPanelTop (int id)          { auto* b = boxOf (id); return b != nullptr ? b->top : 0; }
int groupPanelWidth (int id)        { auto* b = boxOf (id); return b != nullptr ? b->width : 0; }
int groupPanelHeight (int id)       { auto* b = boxOf (id); return b != nullptr ? b->height : 0; }
juce::String groupTitle (int id)    { auto* b = boxOf (id); return b != nullptr ? juce::String (b->title) : juce::String(); }

//==============================================================================
GroupClass::GroupClass (BrevixAudioProcessor* m, int id, juce::Component* o)
    : model (m), groupId (id), owner (o)
{
    panelWidth = groupPanelWidth (groupId);
    // The group is opaque and cached as an image, so paintBackground must cover every pixel.
    setBufferedToImage (true);
    setOpaque (true);

    if (model == nullptr)
        return;

    auto& table = model->model.parameterTable;
    auto& indexOf = model->controlIndexOf;

    // The processor sizes the index already; a shorter one is filled up before anything is written.
    if (indexOf.size() < BrevixAudioProcessor::controlIndexSize)
        indexOf.insertMultiple (-1, 0, BrevixAudioProcessor::controlIndexSize - indexOf.size());

    for (int parameterId = 0; parameterId < ParameterTable::numProgramParameters; ++parameterId)
    {
        // Only parameters that the table assigns to this group get a control here.
        if (table.group[parameterId] != groupId)
            continue;

        auto* control = new GlsCont (model, this);
        control->bind (parameterId);
        controls.add (control);
        addAndMakeVisible (control);
        control->addChangeListener (this);

        // The index is the control's place in this group's array, so it is meaningful only
        // together with indexOfControl's check.
        if (juce::isPositiveAndBelow (parameterId, indexOf.size()))
            indexOf.set (parameterId, controls.size() - 1);

        ++controlCount;
    }

    if (groupId == 0)
    {
        zone = new ZoneKeyClass();
        addAndMakeVisible (zone);
        zone->addChangeListener (this);
        // Zone and knob bounds are fixed pixels at zoom 1.0. The knobs take a horizontal position
        // as their second bind argument.
        zone->setBounds (126, 52, 269, 28);

        volumeControl = new GlSOtherCont (model, this);
        panControl = new GlSOtherCont (model, this);
        volumeControl->bind (ParameterTable::volumeId, 410);
        panControl->bind (ParameterTable::panId, 480);

        for (auto* knob : { volumeControl, panControl })
        {
            addAndMakeVisible (knob);
            knob->addChangeListener (this);
        }
    }

    if (envelopeSlot (groupId) >= 0)
    {
        egFrameImage = brevix::images::envelopeFrame();
        envelope = new Envel();
        envelope->groupId = groupId;
        envelope->setBounds (310, 34, 314, 76);
        addAndMakeVisible (envelope);
        envelope->addChangeListener (this);
    }

    // drivesOthers is set after all controls exist; it only depends on the group and the parameter
    // id.
    for (auto* control : controls)
        control->drivesOthers = drivesOtherChildren (groupId, control->parameterId);
}

GroupClass::~GroupClass()
{
    // Listeners are removed first, so no child calls this group back while it is being taken
    // apart.
    for (auto* control : controls)
        control->removeChangeListener (this);

    controls.clear();
    controlCount = 0;
    envelope = nullptr;
    zone = nullptr;
    volumeControl = nullptr;
    panControl = nullptr;

    // Every child still attached is removed and then deleted by the unique_ptr, last first.
    for (int i = getNumChildComponents(); --i >= 0;)
    {
        std::unique_ptr<juce::Component> child (getChildComponent (i));
        removeChildComponent (i);
    }

    egFrameImage = {};
}

//==============================================================================
void GroupClass::setBaseBounds (int left, int top, int w, int h)
{
    // The bounds at zoom 1.0 are kept so setScale can derive the scaled bounds again.
    baseLeft = left;
    baseTop = top;
    baseWidth = w;
    baseHeight = h;
    setBounds (scaledInt (left, scale), scaledInt (top, scale), scaledInt (w, scale), scaledInt (h, scale));
}

void GroupClass::setScale (float factor)
{
    scale = factor;

    for (auto* control : controls)
        control->setScale (factor);

    if (envelope != nullptr)
    {
        envelope->scale = factor;
        // The envelope's fixed place (310, 34, 314 × 76) is scaled with the group. recompute then
        // refits its drawing to the new size.
        envelope->setBounds (scaledInt (310, factor), scaledInt (34, factor), scaledInt (314, factor), scaledInt (76, factor));
        envelope->recompute();
        envelope->repaint();
    }

    if (volumeControl != nullptr)
        volumeControl->setScale (factor);

    if (panControl != nullptr)
        panControl->setScale (factor);

    setBounds (scaledInt (baseLeft, scale), scaledInt (baseTop, scale), scaledInt (baseWidth, scale), scaledInt (baseHeight, scale));
}

void GroupClass::placeOnStrip (int left, int top, int w, int h)
{
    baseLeft = left;
    baseTop = top;
    baseWidth = w;
    baseHeight = h;

    // A group scrolled completely past the left edge is hidden. For example, left -600 and width
    // 560 at zoom 1.0 give 600 > 560, so it is hidden, while left -500 stays shown.
    if ((float) -scaledInt (left, scale) > (float) w * scale)
    {
        setVisible (false);
        shown = false;
    }
    else
    {
        setScale (scale);
        setVisible (true);
        shown = true;
        repaint();
    }

    // The bounds are applied in both cases, so a hidden group still keeps its place.
    setBounds (scaledInt (baseLeft, scale), scaledInt (baseTop, scale), scaledInt (baseWidth, scale), scaledInt (baseHeight, scale));
}

//==============================================================================
const int* GroupClass::envelopeParameters() const noexcept
{
    const int slot = envelopeSlot (groupId);
    return slot >= 0 ? envelopeIds[slot] : nullptr;
}

int GroupClass::indexOfControl (int id) const
{
    if (model == nullptr || ! juce::isPositiveAndBelow (id, model->controlIndexOf.size()))
        return -1;

    const int index = model->controlIndexOf.getUnchecked (id);

    // The index is shared by all groups: only a control of this group for this very id counts.
    if (! juce::isPositiveAndBelow (index, controlCount) || controls.getUnchecked (index)->parameterId != id)
        return -1;

    return index;
}

GlsCont* GroupClass::controlFor (int id) const
{
    const int index = indexOfControl (id);
    return index >= 0 ? controls.getUnchecked (index) : nullptr;
}

void GroupClass::applyEnvelopeParameter (int id)
{
    const auto* ids = envelopeParameters();

    if (ids == nullptr || envelope == nullptr)
        return;

    // Each of the four ids is compared, and a match passes its table value to the envelope in
    // position order: attack, decay, sustain, release.
    for (int which = 0; which < 4; ++which)
        if (ids[which] == id)
            envelope->setFromParameter (which, model->model.parameterTable.value[id]);
}

void GroupClass::refreshFromModel()
{
    if (model == nullptr)
        return;

    for (auto* control : controls)
        control->repaint();

    if (const auto* ids = envelopeParameters(); ids != nullptr && envelope != nullptr)
        for (int which = 0; which < 4; ++which)
            envelope->setFromParameter (which, model->model.parameterTable.value[ids[which]]);

    if (zone != nullptr)
        zone->setSplitKey (model->model.parameterTable.value[15]);

    repaintAll();
}

void GroupClass::parameterChanged (int id)
{
    if (model == nullptr)
        return;

    // The volume and pan knobs are not in controlIndexOf, so they are handled before the lookup.
    if (id == ParameterTable::volumeId || id == ParameterTable::panId)
    {
        if (auto* knob = id == ParameterTable::volumeId ? volumeControl : panControl)
            knob->repaint();

        return;
    }

    const int index = indexOfControl (id);

    if (index < 0)
        return;

    auto* control = controls.getUnchecked (index);
    control->repaint();

    // Only controls marked in the constructor update other children; the rest just repaint
    // themselves.
    if (! control->drivesOthers)
        return;

    // In an envelope group every driving id is an ADSR id, so the envelope curve follows the edit.
    if (envelopeParameters() != nullptr)
    {
        applyEnvelopeParameter (id);
    }
    else if (id == 230)
    {
        if (auto* steps = controlFor (232))
            steps->repaint();
    }
    else if (id == 15)
    {
        if (zone != nullptr)
            zone->setSplitKey (model->model.parameterTable.value[15]);
    }
    else if (isOscillatorType (id))
    {
        // The type changes the captions, ranges and visibility of the oscillator's other controls.
        for (auto* c : controls)
            c->repaint();

        repaint();
    }
}

void GroupClass::repaintAll()
{
    repaint();

    for (auto* control : controls)
        control->repaint();
}

//==============================================================================
// The group is buffered to an image and its background is the piece of the page picture under its
// place: a group that moved (scrolled, or carried to its enlarged place) paints itself again.
// JUCE repaints only the parent after a plain move, which would keep the old picture. A picture
// built anew under a group that stays put is the editor's business (EditorBackground).
void GroupClass::moved()
{
    repaint();
}

//==============================================================================
void GroupClass::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    for (auto* control : controls)
    {
        // A control's change message only matters when it asks for enlargement; the group passes
        // that request on to its own listeners.
        if (source == control)
        {
            if (control->command == GlsCont::enlargeCommand)
                sendChangeMessage();

            return;
        }
    }

    if (envelope == nullptr || source != envelope)
        return;

    if (envelope->command == Envel::enlargeCommand)
    {
        sendChangeMessage();
        return;
    }

    if (envelope->command != Envel::draggedCommand)
        return;

    const auto* ids = envelopeParameters();

    if (ids == nullptr)
        return;

    // The envelope works in half steps for its times: an attack of 20 becomes the value 40.
    // Sustain is passed through as it is.
    const int values[4] = { (int) envelope->attack * 2, (int) envelope->decay * 2,
                            (int) envelope->sustain, (int) envelope->release * 2 };

    // Each setValue reaches the processor and may lead to this group being deleted, so the loop
    // stops once it is gone.
    juce::Component::SafePointer<GroupClass> alive (this);

    for (int which = 0; which < 4 && alive != nullptr; ++which)
        if (auto* control = controlFor (ids[which]))
            control->setValue (values[which]);
}

void GroupClass::mouseDown (const juce::MouseEvent& e)
{
    // Group 0 never asks for enlargement. Other groups ask when drawn below the minimum edit scale
    // or on a right click.
    if (groupId == 0 || model == nullptr)
        return;

    if (scale < model->model.minEditScale || e.mods.isRightButtonDown())
        sendChangeMessage();
}

//==============================================================================
const juce::Image& GroupClass::pictureInUse() const
{
    auto& images = model->model.imageSet;
    // In the enlarged view, each group except group 0 takes its background from the page picture
    // instead of the page background.
    return model->model.enlargedView && groupId != 0 ? images.pagePicture : images.pageBackground;
}

juce::Point<int> GroupClass::pictureOrigin() const
{
    const int x = getX();
    // m is the part of the group scrolled past the left edge, or 0.
    const int m = juce::jmin (x, 0);
    const auto ownerPosition = owner != nullptr ? owner->getPosition() : juce::Point<int>();

    // A group scrolled partly off the left edge takes its visible part from where the page
    // starts: x 390 while the bank view is shown beside the page, else 0.
    const int sourceX = (x < 0 && model->model.bankViewShown) ? 390 : juce::jmax (x + ownerPosition.x, 0);
    return { sourceX + m, ownerPosition.y + getY() };
}

void GroupClass::paintPicturePiece (juce::Graphics& g, juce::Rectangle<int> areaInGroup) const
{
    if (model == nullptr)
        return;

    drawPiece (g, pictureInUse(), areaInGroup.withZeroOrigin(), pictureOrigin() + areaInGroup.getPosition());
}

juce::Rectangle<int> GroupClass::pictureArea() const
{
    // A group scrolled partly off the left edge shows only what lies right of it.
    const int m = juce::jmin (getX(), 0);
    const auto origin = pictureOrigin();
    // The left offset added back in pictureOrigin is removed here. With x -50 the area starts at
    // 390 and is 50 pixels narrower than the group.
    return { origin.x - m, origin.y, getWidth() + m, getHeight() };
}

void GroupClass::paintBackground (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff000000));

    const auto area = pictureArea();
    // The picture is drawn from the group's first visible column, 50 for a group at x -50.
    const juce::Rectangle<int> visiblePart (-juce::jmin (getX(), 0), 0, area.getWidth(), area.getHeight());
    const auto& picture = pictureInUse();

    // The group is opaque: where the picture does not reach (not built yet, or too small) it is black.
    if (! picture.getBounds().contains (area))
        g.fillAll (juce::Colour (0xff000000));

    drawPiece (g, picture, visiblePart, area.getPosition());
}

void GroupClass::paint (juce::Graphics& g)
{
    // A hidden group, or one without a model, paints nothing; the lettering is drawn over the
    // background.
    if (! shown || model == nullptr)
        return;

    paintBackground (g);

    PaintingSink sink (g);
    writeLettering (sink);
}
