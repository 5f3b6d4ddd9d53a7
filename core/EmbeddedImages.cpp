/*
 * Supplies the compiled-in PNG pictures to the interface as juce::Image objects. Most functions
 * pass their BinaryData resource and size to decodeEmbedded, which goes through JUCE's ImageCache,
 * so repeated calls share one decode while it stays cached. pageTexture instead decodes afresh
 * through ImageFileFormat at every call. A macro creates one function per resource from its name,
 * and buttonFaceForHeight picks one of four face images by height.
 */
#include "EmbeddedImages.h"
#include "BrevixBinaryData.h"

namespace brevix::images
{
    juce::Image decodeEmbedded (const void* data, int size)
    {
        // A failed decode gives a null image, which draws nothing.
        return juce::ImageCache::getFromMemory (data, size);
    }

   // Token pasting builds the resource and size names from one argument; e.g. (smallKnob,
   // smallKnob_png) reads BinaryData::smallKnob_png and BinaryData::smallKnob_pngSize.
   #define BREVIX_EMBEDDED_IMAGE(function, resource) \
    juce::Image function()  { return decodeEmbedded (BinaryData::resource, BinaryData::resource##Size); }

    // Each function name must match its declaration in the header, and each resource must exist in
    // BinaryData, or the build fails.
    BREVIX_EMBEDDED_IMAGE (smallKnob,           smallKnob_png)
    BREVIX_EMBEDDED_IMAGE (selectorKnob,        selectorKnob_png)
    BREVIX_EMBEDDED_IMAGE (knobShadow,          knobShadow_png)
    BREVIX_EMBEDDED_IMAGE (switchOn,            switchOn_png)
    BREVIX_EMBEDDED_IMAGE (switchOff,           switchOff_png)
    BREVIX_EMBEDDED_IMAGE (fourState,           fourState_png)
    BREVIX_EMBEDDED_IMAGE (displayFrame,        displayFrame_png)
    BREVIX_EMBEDDED_IMAGE (valueBar,            valueBar_png)
    BREVIX_EMBEDDED_IMAGE (whiteKeyUp,          whiteKeyUp_png)
    BREVIX_EMBEDDED_IMAGE (whiteKeyDown,        whiteKeyDown_png)
    BREVIX_EMBEDDED_IMAGE (blackKeyUp,          blackKeyUp_png)
    BREVIX_EMBEDDED_IMAGE (blackKeyDown,        blackKeyDown_png)
    BREVIX_EMBEDDED_IMAGE (libButtonBody,       libButtonBody_png)
    BREVIX_EMBEDDED_IMAGE (libButtonCap,        libButtonCap_png)
    BREVIX_EMBEDDED_IMAGE (libButtonBodyLit,    libButtonBodyLit_png)
    BREVIX_EMBEDDED_IMAGE (libButtonCapLit,     libButtonCapLit_png)
    BREVIX_EMBEDDED_IMAGE (switchLed,           switchLed_png)
    BREVIX_EMBEDDED_IMAGE (checkBoxChecked,     checkBoxChecked_png)
    BREVIX_EMBEDDED_IMAGE (checkBoxUnchecked,   checkBoxUnchecked_png)
    BREVIX_EMBEDDED_IMAGE (checkBoxPressed,     checkBoxPressed_png)
    BREVIX_EMBEDDED_IMAGE (categoryOff,         categoryOff_png)
    BREVIX_EMBEDDED_IMAGE (categoryOn,          categoryOn_png)
    BREVIX_EMBEDDED_IMAGE (lcdBackground,       lcdBackground_png)
    BREVIX_EMBEDDED_IMAGE (listRow,             listRow_png)
    BREVIX_EMBEDDED_IMAGE (listThumb,           listThumb_png)
    BREVIX_EMBEDDED_IMAGE (zoomStrip,           zoomStrip_png)
    BREVIX_EMBEDDED_IMAGE (scrollTexture,       scrollTexture_png)
    BREVIX_EMBEDDED_IMAGE (windowTools,         windowTools_png)
    BREVIX_EMBEDDED_IMAGE (closeBox,            closeBox_png)
    BREVIX_EMBEDDED_IMAGE (gripBar,             gripBar_png)
    BREVIX_EMBEDDED_IMAGE (wheelFrame,          wheelFrame_png)
    BREVIX_EMBEDDED_IMAGE (wheelStrip,          wheelStrip_png)
    BREVIX_EMBEDDED_IMAGE (numberBox,           numberBox_png)
    BREVIX_EMBEDDED_IMAGE (octaveKeys,          octaveKeys_png)
    BREVIX_EMBEDDED_IMAGE (zoneKeys,            zoneKeys_png)
    BREVIX_EMBEDDED_IMAGE (envelopeFrame,       envelopeFrame_png)

   #undef BREVIX_EMBEDDED_IMAGE

    juce::Image buttonFaceForHeight (int height)
    {
        // Takes the smallest face at least as tall as the button: height 17 gets the 18 face, 0 or
        // a negative height gets the 16 face, and anything above 20 gets the 22 face.
        if (height <= 16)
            return decodeEmbedded (BinaryData::buttonFace16_png, BinaryData::buttonFace16_pngSize);

        if (height <= 18)
            return decodeEmbedded (BinaryData::buttonFace18_png, BinaryData::buttonFace18_pngSize);

        if (height <= 20)
            return decodeEmbedded (BinaryData::buttonFace20_png, BinaryData::buttonFace20_pngSize);

        return decodeEmbedded (BinaryData::buttonFace22_png, BinaryData::buttonFace22_pngSize);
    }

    juce::Image pageTexture (bool secondModel)
    {
        // Not through the cache, which would keep it for seconds after its one use.
        if (secondModel)
            return juce::ImageFileFormat::loadFrom (BinaryData::pageTextureYoq_png, (size_t) BinaryData::pageTextureYoq_pngSize);

        // An unreadable image gives a null image here too, as ImageFileFormat::loadFrom returns on
        // failure.
        return juce::ImageFileFormat::loadFrom (BinaryData::pageTexture_png, (size_t) BinaryData::pageTexture_pngSize);
    }

    // MIDI setup
    juce::Image rateSliderNormal()      { return decodeEmbedded (BinaryData::rateSliderNormal_png, BinaryData::rateSliderNormal_pngSize); }
    // The normal and pressed sliders are separate resources, so each has its own cache entry.
    juce::Image rateSliderPressed()     { return decodeEmbedded (BinaryData::rateSliderPressed_png, BinaryData::rateSliderPressed_pngSize); }
    // Preset bank
    juce::Image presetListThumb()   { return decodeEmbedded (BinaryData::presetListThumb_png, BinaryData::presetListThumb_pngSize); }
    // Bank view
    juce::Image gridRowTexture()    { return decodeEmbedded (BinaryData::gridRowTexture_png, BinaryData::gridRowTexture_pngSize); }
    // Each of the four border pieces is a separate resource and is cached on its own.
    juce::Image bankBorderTop()     { return decodeEmbedded (BinaryData::bankBorderTop_png, BinaryData::bankBorderTop_pngSize); }
    juce::Image bankBorderBottom()  { return decodeEmbedded (BinaryData::bankBorderBottom_png, BinaryData::bankBorderBottom_pngSize); }
    juce::Image bankBorderLeft()    { return decodeEmbedded (BinaryData::bankBorderLeft_png, BinaryData::bankBorderLeft_pngSize); }
    juce::Image bankBorderRight()   { return decodeEmbedded (BinaryData::bankBorderRight_png, BinaryData::bankBorderRight_pngSize); }
    // Top bar
    juce::Image topBarPlaque()  { return decodeEmbedded (BinaryData::topBarPlaque_png, BinaryData::topBarPlaque_pngSize); }

    // Overlays
    juce::Image aboutPicture()  { return decodeEmbedded (BinaryData::aboutPicture_png, BinaryData::aboutPicture_pngSize); }
}
