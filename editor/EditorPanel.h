#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "../widgets/ListenerInterfaces.h"

class BrevixAudioProcessor;
class CorButton;
class GroupClass;
class GroupImg;
class HorScrollClass;

// The editor pages: one horizontally scrolled strip, 630 pixels high at zoom 1.0, carrying the
// panel groups of both timbres, the vocoder, the effects and the arpeggiator. Scrolled by its own
// scroll bar and by the top bar's page buttons; zoomed by MainComp. While the editor is shrunk a
// group asks to be shown enlarged, at full size over a shaded strip.
class EditorPanel : public juce::Component,
                    public juce::ChangeListener,
                    public glsbutListener,
                    public juce::ChangeBroadcaster
{
public:
    static constexpr int numGroups = 28;
    static constexpr float stripOverflowBase = 4126.0f;     // strip width 3926 plus a 200-unit margin
    static constexpr float enlargeLimit = 0.98f;            // zoom above which groups are not enlarged
    static constexpr int animationMs = 200;

    explicit EditorPanel (BrevixAudioProcessor* processor);
    ~EditorPanel() override;

    void scrollTo (int offset);
    void scrollToGroup (int groupNumber);
    void scrollToPosition (int position);
    void layoutScrollBar();
    void applyZoom (float factor);
    void setPagesSize (int width, int height);
    void enlargeGroup (GroupClass* group);
    void closeEnlargedGroup();
    // The middle of the page, where a group is shown enlarged.
    juce::Rectangle<int> enlargedPlace (const GroupClass& group) const;
    void parameterChanged (int id);
    void refreshAllGroups();
    void repaintShownGroups();
    void repaintAllGroups();

    // The zoom the pages are drawn at (the device model's current editor scale).
    float zoomFactor() const noexcept;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void glsButtonClicked (GlsBut*, int) override {}

    BrevixAudioProcessor* processor = nullptr;
    juce::ComponentAnimator animator;
    juce::OwnedArray<GroupClass> groups;        // indexed by panel-group number
    std::unique_ptr<HorScrollClass> scrollBar;
    std::unique_ptr<CorButton> zoomButton;
    int scrollStep = 200;
    int scrollOffset = 0;                       // strip units
    std::unique_ptr<GroupImg> snapshot;
    std::unique_ptr<GroupImg> shades[4];
    std::unique_ptr<GroupImg> frame;
    GroupClass* enlargedGroup = nullptr;

private:
    // Where the pages stood in the editor when the snapshot was painted from the page picture.
    juce::Point<int> snapshotPagesPosition;
    void paintSnapshot (GroupClass& group);

    void placeShadesAround (juce::Rectangle<int> place);
    void followResizeWhileEnlarged();

    // Groups that lie wholly outside the page (scrolled or zoomed past its right edge) let go of
    // their buffered pictures; those past the left edge are hidden, which does the same.
    void releaseUnseenGroupPictures();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorPanel)
};
