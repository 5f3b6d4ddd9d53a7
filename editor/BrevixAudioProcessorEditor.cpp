#include "BrevixAudioProcessorEditor.h"
#include "EditorPanel.h"
#include "MainComp.h"

#include "../core/BrevixAudioProcessor.h"

namespace
{
    // The corner resizer, which takes no click while a box holds the editor.
    class EditorCorner final : public juce::ResizableCornerComponent
    {
    public:
        EditorCorner (juce::Component* shell, juce::ComponentBoundsConstrainer* limits, const MainComp& m)
            : juce::ResizableCornerComponent (shell, limits), main (m) {}

        bool hitTest (int x, int y) override
        {
            return main.boxHoldingEditor() == nullptr && juce::ResizableCornerComponent::hitTest (x, y);
        }

    private:
        const MainComp& main;
    };
}

BrevixAudioProcessorEditor::BrevixAudioProcessorEditor (BrevixAudioProcessor& owner)
    : juce::AudioProcessorEditor (owner), processor (owner)
{
    auto& model = processor.model;

    mainComp = std::make_unique<MainComp> (&processor);
    addAndMakeVisible (*mainComp);
    mainComp->addChangeListener (this);

    resizer = std::make_unique<EditorCorner> (this, &constrainer, *mainComp);
    addAndMakeVisible (*resizer);

    const int maxHeight = MainComp::maximumHeight (model.maxZoom);
    constrainer.setMinimumSize (minimumWidth, minimumHeight);
    constrainer.setMaximumSize (MainComp::maximumWidth, maxHeight);

    int w = model.getSettingsInt (20);
    int h = model.getSettingsInt (24);

    if (w < 100 || h < 100)
    {
        h = model.getWindowHeight();
        w = model.getWindowWidth();
    }

    // A record larger than the limits (damaged, or written elsewhere) is taken at the limits,
    // before the main component builds any picture at that size.
    w = juce::jmin (w, MainComp::maximumWidth);
    h = juce::jmin (h, maxHeight);

    mainComp->lastReportedHeight = h;
    setSize (w, h);

    mainComp->setEditorScale (MainComp::gripDraggedReason, (float) mainComp->editorPanel->getHeight());

    // The zoom step has given the main component its real height: the shell takes it now rather
    // than when the change message arrives, so that a host asking for the size before it opens
    // the window (and sizing its frame by that answer alone) hears the size the editor will have.
    mainComp->lastReportedHeight = mainComp->getHeight();
    setSize (mainComp->getWidth(), mainComp->lastReportedHeight);

    processor.addChangeListener (this);
}

BrevixAudioProcessorEditor::~BrevixAudioProcessorEditor()
{
    processor.removeChangeListener (this);
    mainComp->removeChangeListener (this);

    resizer.reset();
    mainComp.reset();
}

void BrevixAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff000000));
}

void BrevixAudioProcessorEditor::resized()
{
    if (resizer == nullptr || mainComp == nullptr)
        return;

    resizer->setBounds (getWidth() - cornerSize, getHeight() - cornerSize, cornerSize, cornerSize);

    const int reported = juce::jmax (mainComp->lastReportedHeight, 0);
    constrainer.setSizeLimits (minimumWidth, reported, MainComp::maximumWidth,
                               juce::jmax (reported, mainComp->lastReportedHeight + 200));

    mainComp->setBounds (0, 0, getWidth(), mainComp->lastReportedHeight);

    // The wrapper hears of the new size only after this returns.
    keepWindowPaintBuffer();
}

void BrevixAudioProcessorEditor::paintOverChildren (juce::Graphics&)
{
    lastPainted = juce::Time::getMillisecondCounter();
}

void BrevixAudioProcessorEditor::setScaleFactor (float newScale)
{
    // The host's content scale resizes the window through the wrapper as well.
    keepWindowPaintBuffer();
    juce::AudioProcessorEditor::setScaleFactor (newScale);
}

void BrevixAudioProcessorEditor::keepWindowPaintBuffer()
{
    // On Linux the plug-in wrapper resizes its X window itself when our size changes, and its own
    // component follows only when the X server confirms. The window system drops a window's paint
    // buffer after three quiet seconds (a menu held open), and the first paint that has to make a
    // new one puts the X window back to the component's bounds: the old size, which the late
    // confirmation then reads back. What is waiting to be painted is painted now, before the
    // wrapper hears of the new size, so the window has its buffer again; the paints that follow
    // only enlarge it. A window that painted lately still has it (a corner drag paints each step).
    auto* peer = getPeer();

    if (peer == nullptr || &peer->getComponent() == this
        || juce::Time::getMillisecondCounter() - lastPainted < paintBufferSafeMs)
        return;

    peer->repaint ({ 0, 0, 1, 1 });
    peer->performAnyPendingRepaintsNow();
}

void BrevixAudioProcessorEditor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != mainComp.get())
        return;

    mainComp->lastReportedHeight = mainComp->getHeight();
    setSize (mainComp->getWidth(), mainComp->lastReportedHeight);
}

// Defined here rather than with the rest of the processor, so that the core includes nothing
// from the editor above it.
juce::AudioProcessorEditor* BrevixAudioProcessor::createEditor()
{
    return new BrevixAudioProcessorEditor (*this);
}
