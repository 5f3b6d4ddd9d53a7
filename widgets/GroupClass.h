#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class BrevixAudioProcessor;

namespace brevix
{
    // A panel position or size at a scale, truncated the way every group places its pieces.
    inline int scaledInt (int v, float s) noexcept    { return (int) ((float) v * s); }
}

class Envel;
class GlSOtherCont;
class GlsCont;
class ZoneKeyClass;

//==============================================================================
// One titled box of the editor ("OSC 1" of timbre A, the effects, the vocoder, ...). It creates a
// value control for every program parameter whose table group is its id, places each where the
// table says, adds the envelope graph to the four envelope groups and the split-key indicator with
// the volume and pan knobs to group 0, repaints its controls when the device model reports new
// values, relays enlargement requests of its children to its owner by change message, and scales
// and scrolls with the editor.
//
// The owner (editor page or top bar) is any component; its position places the group's piece of the
// page picture, and it registers itself as change listener when it wants the requests.
class GroupClass : public juce::Component,
                   public juce::ChangeListener,
                   public juce::ChangeBroadcaster
{
public:
    GroupClass (BrevixAudioProcessor* model, int groupId, juce::Component* owner);
    ~GroupClass() override;

    void setBaseBounds (int left, int top, int width, int height);
    void setScale (float factor);

    // Stores the box on the scrolled strip and shows or hides the group: it is hidden only when it
    // lies wholly left of the visible strip.
    void placeOnStrip (int left, int top, int width, int height);

    // A whole program arrived: every child shows the model's current values.
    void refreshFromModel();

    // One parameter changed: repaints its control and whatever depends on it. Ids of other groups
    // change nothing; 1001 and 1002 repaint group 0's volume and pan knobs.
    void parameterChanged (int id);

    void repaintAll();

    // The control of a parameter id in this group, or null.
    GlsCont* controlFor (int id) const;

    // The four envelope parameters shown by this group's graph (attack, decay, sustain, release),
    // or nullptr for groups without one.
    const int* envelopeParameters() const noexcept;

    //==========================================================================
    // The page picture behind the group: pagePicture while a group of the pages is shown
    // enlarged, else pageBackground (always for the top bar's group 0, which the enlarged view
    // does not cover). paintPicturePiece draws into (0, 0, w, h) of g the piece that lies under the
    // given rectangle of this group, so children line up with the group's own background.
    const juce::Image& pictureInUse() const;
    juce::Point<int> pictureOrigin() const;
    // The piece of that picture the group's visible part is painted from.
    juce::Rectangle<int> pictureArea() const;
    void paintPicturePiece (juce::Graphics& g, juce::Rectangle<int> areaInGroup) const;

    //==========================================================================
    // Lettering
    void drawTitle (juce::Graphics& g, const juce::String& text, int x);
    void drawLabel (juce::Graphics& g, int parameterId, int y);
    void drawLongNameLabel (juce::Graphics& g, int parameterId, int controlX, int controlWidth);

    // What the lettering of the current state consists of, in painting order: texts with their
    // boxes, fonts and justification, and the one-pixel bracket strokes (text empty).
    struct LetteringItem
    {
        juce::String text;
        juce::Rectangle<int> box;
        float fontHeight = 0;
        bool bold = false;
        juce::Justification justification { juce::Justification::centred };
        bool ellipsis = true;
    };

    juce::Array<LetteringItem> letteringItems();

    //==========================================================================
    void paint (juce::Graphics& g) override;
    void resized() override {}
    void moved() override;
    void mouseDown (const juce::MouseEvent& e) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    //==========================================================================
    BrevixAudioProcessor* model = nullptr;
    int groupId = 0;
    juce::Component* owner = nullptr;
    int baseLeft = 0, baseTop = 0, baseWidth = 0, baseHeight = 0;
    int panelWidth = 0;
    float scale = 1.0f;
    bool shown = false;
    bool enlarged = false;
    juce::Array<GlsCont*> controls;
    int controlCount = 0;
    Envel* envelope = nullptr;
    ZoneKeyClass* zone = nullptr;
    GlSOtherCont* volumeControl = nullptr;
    GlSOtherCont* panControl = nullptr;
    juce::Image egFrameImage;

private:
    class LetteringSink;
    class PaintingSink;
    class RecordingSink;

    void paintBackground (juce::Graphics& g);
    void writeLettering (LetteringSink& sink);
    void writeTitle (LetteringSink& sink, const juce::String& text, int x);
    void writeLabel (LetteringSink& sink, int parameterId, int y);
    void writeLongNameLabel (LetteringSink& sink, int parameterId, int controlX, int controlWidth);
    void writeSubTitles (LetteringSink& sink);
    int indexOfControl (int id) const;
    void applyEnvelopeParameter (int id);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GroupClass)
};

//==============================================================================
// The unscaled box of each panel group 0..27 (group 0 in the top bar, the others on the editor
// strip) and its title. Any other id gives 0 and an empty title.
int groupPanelLeft (int id);
int groupPanelTop (int id);
int groupPanelWidth (int id);
int groupPanelHeight (int id);
juce::String groupTitle (int id);
