/*
 * WinMovCan paints a close glyph and reports the close tool to its listeners on release;
 * AppSetBarBut paints three bars and broadcasts a click code.
 */
#include "WindowTools.h"
#include "../core/EmbeddedImages.h"

//==============================================================================
WinMovCan::WinMovCan()
    : toolsImage (brevix::images::windowTools())
{
    setSize (17, 30);
}

WinMovCan::~WinMovCan() = default;

void WinMovCan::sendTool (int tool)
{
    listeners.call (*this, [this, tool] (winToolListener& l) { l.windowToolClicked (this, tool); });
}

void WinMovCan::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::black);
    g.drawImage (toolsImage, 0, 0, 17, 15, 36, 0, 17, 15);
}

void WinMovCan::mouseUp (const juce::MouseEvent&)
{
    // There is no position check: JUCE sends the release to the pressed component, so releasing
    // outside it still closes.
    sendTool (closeTool);
}

//==============================================================================
AppSetBarBut::AppSetBarBut (MidiCntrState* deviceModel)
    : model (deviceModel)
{
    setSize (36, 36);
}

AppSetBarBut::~AppSetBarBut() = default;

void AppSetBarBut::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff111111));
    g.fillRect (4, 4, 20, 3);
    g.fillRect (4, 10, 20, 3);
    g.fillRect (4, 16, 20, 3);
}

void AppSetBarBut::mouseUp (const juce::MouseEvent&)
{
    // Set before sending, since the change callback runs later and reads clickCode then.
    clickCode = clickedCode;
    sendChangeMessage();
}
