/*
 * Lays out the 28 panel groups on one scrolled strip, with group 0 parked outside because the top
 * bar shows it, and handles scrolling, zooming and the enlarged view. The zoom and the
 * enlarged-view flag live in the processor's model, so they outlast this panel. Enlarging runs in
 * this order: build the page picture, set the flag, paint a snapshot of the group at its place,
 * set the group's scale to 1.0, place the shades and frame, then animate the group to the middle.
 * A click on a shade closes the view, and applyZoom then restores every group's scale. Change
 * messages from the scroll bar, the groups and the shades drive these steps.
 */
#include "EditorPanel.h"
#include "EditorBackground.h"

#include "../core/BrevixAudioProcessor.h"
#include "../widgets/GroupClass.h"
#include "../widgets/GroupImg.h"
#include "../widgets/ScaledImageCache.h"
#include "../widgets/WidgetFonts.h"
#include "../widgets/ZoomAndScroll.h"

namespace
{
    // Every loop over the pages starts here, so group 0 is never scrolled, zoomed, enlarged or
    // repainted by this panel.
    constexpr int firstPageGroup = 1;
    // A translucent black, shared by the shades and the frame.
    constexpr int shadeColour = 0x77000000;
}

EditorPanel::EditorPanel (BrevixAudioProcessor* owner)
    : processor (owner)
{
    // The groups record each control's place in this index while they are built.
    if (processor != nullptr)
        processor->controlIndexOf.resize (BrevixAudioProcessor::controlIndexSize);

    scrollBar = std::make_unique<HorScrollClass> (1150);
    addAndMakeVisible (*scrollBar);
    scrollBar->setTooltip ("Use keys F1, F2, F3 and F4 to shift to the left");
    scrollBar->addChangeListener (this);

    zoomButton = std::make_unique<CorButton>();
    addAndMakeVisible (*zoomButton);

    // Not buffered: the page is a piece of the shared background and the groups buffer themselves,
    // so a picture of the whole page would hold everything a second time.
    setOpaque (true);

    for (int number = 0; number < numGroups; ++number)
    {
        auto* group = groups.add (new GroupClass (processor, number, this));
        addAndMakeVisible (group);
        group->setBaseBounds (groupPanelLeft (number), groupPanelTop (number),
                              groupPanelWidth (number), groupPanelHeight (number));
        group->addChangeListener (this);
    }

    // Group 0 lives in the top bar.
    auto* programGroup = groups[0];
    programGroup->setVisible (false);
    programGroup->shown = false;
    // It stays a child so that its index matches its panel-group number, but it is placed far
    // outside the page.
    programGroup->setTopLeftPosition (-20000, programGroup->getY());

    snapshot = std::make_unique<GroupImg> (0);
    addChildComponent (*snapshot);

    for (auto& shade : shades)
    {
        shade = std::make_unique<GroupImg> ((juce::uint32) shadeColour);
        addChildComponent (*shade);
        shade->addChangeListener (this);
    }

    frame = std::make_unique<GroupImg> ((juce::uint32) shadeColour);
    addChildComponent (*frame);
}

EditorPanel::~EditorPanel()
{
    // Animations are cancelled without jumping to their end positions, before any group they move
    // is destroyed.
    animator.cancelAllAnimations (false);

    for (int i = getNumChildComponents(); --i >= 0;)
        removeChildComponent (i);

    frame.reset();

    for (int i = 4; --i >= 0;)
        shades[i].reset();

    snapshot.reset();
    groups.clear();
    zoomButton.reset();
    scrollBar.reset();
}

float EditorPanel::zoomFactor() const noexcept
{
    return processor != nullptr ? processor->model.editorScale : 1.0f;
}

//==============================================================================
void EditorPanel::scrollTo (int offset)
{
    // Each page group is placed at its strip position shifted left by the offset; group 0 keeps
    // its place.
    scrollOffset = offset;

    for (int number = firstPageGroup; number < groups.size(); ++number)
        groups[number]->placeOnStrip (groupPanelLeft (number) - offset, groupPanelTop (number),
                                      groupPanelWidth (number), groupPanelHeight (number));

    releaseUnseenGroupPictures();
    repaintShownGroups();
}

void EditorPanel::releaseUnseenGroupPictures()
{
    for (int number = firstPageGroup; number < groups.size(); ++number)
        if (auto* cached = groups[number]->getCachedComponentImage())
            if (! groups[number]->getBounds().intersects (getLocalBounds()))
                cached->releaseResources();
}

void EditorPanel::scrollToGroup (int groupNumber)
{
    // The offset equals the group's panel left, so that group's shifted left comes out as zero.
    scrollTo (groupPanelLeft (groupNumber));
}

void EditorPanel::scrollToPosition (int position)
{
    // Example: with zoom 0.5, bar position 300 and scrollStep 1 the offset is 150. scrollStep
    // stays at 200 until the bar has been laid out as visible.
    scrollTo ((int) (zoomFactor() * (float) (position * scrollStep)));
}

void EditorPanel::layoutScrollBar()
{
    // The overflow counts strip units beyond what the page shows at the current zoom, and the
    // bar's range is chosen so that its last position (offset = zoom x position) shows the strip's
    // end at every zoom. At zoom 1.0 this is simply 4126 - width, plus 60.
    const float zoom = juce::jmax (0.01f, zoomFactor());
    // Example: width 1000 at zoom 0.5 gives overflow 4126 - 2000 = 2126 and a maximum of 2186 /
    // 0.5 = 4372; the last position then scrolls by 0.5 x 4372 = 2186, which is the overflow plus
    // 60.
    const float overflow = stripOverflowBase - (float) getWidth() / zoom;
    // The bar stops 52 pixels short of the right edge, leaving room for the 50-pixel zoom button.
    const juce::Rectangle<int> place (0, getHeight() - 14, getWidth() - 52, 14);

    // When the overflow is under 10 units the bar is still placed but hidden, and scrollStep is
    // left as it was.
    if (overflow < 10.0f)
    {
        scrollBar->setBounds (place);
        scrollBar->setVisible (false);
        return;
    }

    scrollBar->maximum = (int) ((overflow + 60.0f) / zoom);
    scrollBar->repaint();
    scrollStep = 1;
    scrollBar->setBounds (place);
    scrollBar->toFront (false);
    scrollBar->setVisible (true);
}

void EditorPanel::applyZoom (float factor)
{
    // closeEnlargedGroup calls back into here after clearing enlargedView, so this inner call
    // returns at once. While the group is still animating, the view is left open.
    closeEnlargedGroup();

    if (processor != nullptr)
    {
        processor->model.setZoomFactor (factor);
        processor->model.editorScale = factor;
    }

    brevix::scaledImagesZoomed();

    for (int number = firstPageGroup; number < groups.size(); ++number)
        groups[number]->setScale (factor);

    layoutScrollBar();
    zoomButton->toFront (false);
    releaseUnseenGroupPictures();
}

void EditorPanel::setPagesSize (int width, int height)
{
    for (int number = firstPageGroup; number < groups.size(); ++number)
        groups[number]->repaint();

    setSize (width, height);
}

//==============================================================================
void EditorPanel::enlargeGroup (GroupClass* group)
{
    // Enlarging is refused above zoom 0.98 and while any animation runs, so only one enlarge or
    // close is ever in flight.
    if (group == nullptr || processor == nullptr || zoomFactor() > enlargeLimit || animator.isAnimating())
        return;

    auto& model = processor->model;

    // The groups draw this picture at their place in the editor, so it reaches from the editor's
    // origin to the page's far corner.
    buildEnlargedViewBackground (model, getRight(), getBottom());
    model.enlargedView = true;
    enlargedGroup = group;
    repaintShownGroups();

    // The snapshot is taken before the scale changes, so it keeps the group's look at its place on
    // the page while the real group grows over it.
    paintSnapshot (*group);

    group->setScale (1.0f);

    const auto place = enlargedPlace (*group);
    placeShadesAround (place);

    for (auto& shade : shades)
        shade->showFor (0);

    frame->setBounds (place);
    frame->showFor (animationMs);

    group->toFront (false);
    // The group moves from its place on the page to the middle over animationMs, at full opacity.
    animator.animateComponent (group, place, 1.0f, animationMs, false, 1.0, 1.0);
}

juce::Rectangle<int> EditorPanel::enlargedPlace (const GroupClass& group) const
{
    // Example: a 1200-wide page and a 600-wide panel give left 300, while a panel wider than the
    // page gives 0. The size comes from the group's current bounds, which enlargeGroup has already
    // set to scale 1.0.
    const int left = juce::jmax (0, (getWidth() - groupPanelWidth (group.groupId)) / 2);
    const int top = juce::jmax (0, (getHeight() - groupPanelHeight (group.groupId)) / 2);
    return { left, top, group.getWidth(), group.getHeight() };
}

void EditorPanel::placeShadesAround (juce::Rectangle<int> place)
{
    const int left = place.getX(), top = place.getY(), w = place.getWidth(), h = place.getHeight();

    // The left and right shades cover the full height; the top and bottom ones fill the gap
    // between them. Example: place (300, 100, 600, 400) on a 1200 x 630 page gives (0,0,300,630),
    // (900,0,300,630), (300,0,600,100) and (300,500,600,130).
    const juce::Rectangle<int> shadeAreas[4] = {
        { 0, 0, left, getHeight() },
        { left + w, 0, getWidth() - left - w, getHeight() },
        { left, 0, w, top },
        { left, top + h, w, getHeight() - top - h },
    };

    for (int i = 0; i < 4; ++i)
        shades[i]->setBounds (shadeAreas[i]);
}

void EditorPanel::paintSnapshot (GroupClass& group)
{
    snapshot->showImage (group.getBounds(), group.createComponentSnapshot (group.getLocalBounds(), true, 1.0f));
    // followResizeWhileEnlarged compares the pages' current position with this one to decide
    // whether to repaint the snapshot.
    snapshotPagesPosition = getPosition();
}

void EditorPanel::followResizeWhileEnlarged()
{
    if (processor == nullptr || ! processor->model.enlargedView || enlargedGroup == nullptr)
        return;

    // As if the view had been opened at the new size: a picture reaching the page's new far
    // corner, the group in the middle, the shade all around it. A group still on its way jumps.
    if (animator.isAnimating (enlargedGroup))
        animator.cancelAnimation (enlargedGroup, false);

    // The value returned is the picture's area before any rebuild, in the editor's coordinates.
    const auto before = fitEnlargedViewBackground (processor->model, *this);

    // The picture of the group at its own place was painted from the page picture under the
    // pages' place then: it is painted again, at the zoom and place it shows, when the pages have
    // moved since (the bank view's toggle), or when it shows what the old picture lacked.
    const auto seen = snapshot->getBounds().getIntersection (getLocalBounds()) + getPosition();

    if (getPosition() != snapshotPagesPosition || showsWhatTheOldPictureLacked (seen, before))
    {
        // The group takes the page zoom for the snapshot so it matches the group's place on the
        // page, then returns to 1.0 for the enlarged view.
        enlargedGroup->setScale (zoomFactor());
        paintSnapshot (*enlargedGroup);
        enlargedGroup->setScale (1.0f);
    }

    const auto place = enlargedPlace (*enlargedGroup);
    placeShadesAround (place);
    frame->setBounds (place);
    // The group is set straight to its new place with no animation.
    enlargedGroup->setBounds (place);
}

void EditorPanel::closeEnlargedGroup()
{
    if (processor == nullptr || animator.isAnimating() || ! processor->model.enlargedView)
        return;

    processor->model.enlargedView = false;
    // The page picture is released here; enlargeGroup builds it again.
    processor->model.imageSet.pagePicture = {};     // made again for the next enlarged view
    enlargedGroup = nullptr;
    snapshot->hide();

    for (auto& shade : shades)
        shade->hide();

    applyZoom (zoomFactor());
    repaintShownGroups();
}

//==============================================================================
void EditorPanel::parameterChanged (int id)
{
    // Ids outside the program parameters are ignored, and so are ids whose group is 0 or past the
    // end, since the top bar handles group 0.
    if (processor == nullptr || ! juce::isPositiveAndBelow (id, ParameterTable::numProgramParameters))
        return;

    const int number = processor->model.parameterTable.group[id];

    if (number >= firstPageGroup && number < groups.size())
        groups[number]->parameterChanged (id);
}

void EditorPanel::refreshAllGroups()
{
    for (int number = firstPageGroup; number < groups.size(); ++number)
        groups[number]->refreshFromModel();
}

void EditorPanel::repaintShownGroups()
{
    for (int number = firstPageGroup; number < groups.size(); ++number)
        if (groups[number]->isVisible())
            groups[number]->repaintAll();

    repaint();
}

void EditorPanel::repaintAllGroups()
{
    for (int number = firstPageGroup; number < groups.size(); ++number)
        groups[number]->repaint();
}

//==============================================================================
void EditorPanel::paint (juce::Graphics& g)
{
    // The page is filled with black first, and drawPicturePiece leaves any area the picture does
    // not reach unpainted, so those areas stay black.
    g.fillAll (juce::Colour (0xff000000));

    if (processor != nullptr)
    {
        const auto& images = processor->model.imageSet;

        if (processor->model.enlargedView)
            drawPicturePiece (g, images.pagePicture, getLocalBounds());
        else
            drawPicturePiece (g, images.pageBackground, getBounds());
    }

    // The headings and rules scale with group 7's scale; the timbre rows start at strip units 0
    // and 288.
    const float a = groups[7]->scale;
    g.setFont (brevix::arialFont (14.0f * a, "Bold"));
    g.setColour (juce::Colour (0xff000000));
    g.drawText ("TIMBRE A", (int) (50.0f * a), 0, 400, (int) (20.0f * a), juce::Justification::left, true);
    g.drawText ("TIMBRE B", (int) (50.0f * a), (int) (288.0f * a), 400, (int) (20.0f * a), juce::Justification::left, true);

    const auto& effects = *groups[25];
    const auto& vocoder = *groups[27];
    g.setColour (juce::Colour (0xffffffff));
    g.drawRect (10, 0, effects.getRight() - 10, 1);
    // The middle rule stops 20 pixels before the vocoder group, while the other two reach the
    // effects group's right edge.
    g.drawRect (10, (int) (288.0f * a), vocoder.getX() - 20, 1);
    g.drawRect (10, (int) (576.0f * a), effects.getRight() - 10, 1);
}

void EditorPanel::resized()
{
    layoutScrollBar();

    zoomButton->setBounds (getWidth() - 50, getHeight() - 14, 50, 14);
    zoomButton->toFront (false);
    zoomButton->setVisible (true);
    zoomButton->ownerWidth = getWidth();
    zoomButton->ownerHeight = getHeight();

    // Settings 36 and 40 store the page size only when the width is at least 100.
    if (processor != nullptr && getWidth() >= 100)
    {
        processor->model.setSettingsInt (36, getWidth());
        processor->model.setSettingsInt (40, getHeight());
    }

    // The enlarged view is fitted first; only then are off-page buffers released and every group
    // repainted.
    followResizeWhileEnlarged();
    releaseUnseenGroupPictures();
    repaintAllGroups();
}

void EditorPanel::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == zoomButton.get())
        return;

    if (source == scrollBar.get())
    {
        scrollToPosition (scrollBar->position);
        return;
    }

    for (int number = firstPageGroup; number < groups.size(); ++number)
    {
        if (source == groups[number])
        {
            // A group asking to be enlarged is heard only while no enlarged view is open;
            // enlargeGroup applies further guards.
            if (processor != nullptr && ! processor->model.enlargedView)
                enlargeGroup (groups[number]);

            return;
        }
    }

    for (auto& shade : shades)
    {
        // A click on any of the four shades closes the view.
        if (source == shade.get())
        {
            closeEnlargedGroup();
            return;
        }
    }
}
