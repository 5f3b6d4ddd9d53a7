/*
 * Fills and empties the image set held by GlsResor. The loaders assign freshly decoded pictures
 * from brevix::images, and releaseImages resets all fifteen picture members to null images.
 */
#include "GlsResor.h"
#include "EmbeddedImages.h"

GlsResor::GlsResor() = default;

GlsResor::~GlsResor()
{
    releaseImages();
}

void GlsResor::releaseImages()
{
    // Also clears the run-time pictures (pageTile, pageBackground, pagePicture), which neither
    // loader restores.
    pageTile = {};
    blackKeyDownImage = {};
    blackKeyUpImage = {};
    whiteKeyDownImage = {};
    whiteKeyUpImage = {};
    barImage = {};
    pagePicture = {};
    pageBackground = {};
    displayFrameImage = {};
    fourStateImage = {};
    switchOffImage = {};
    switchOnImage = {};
    knobShadowImage = {};
    selectorKnobImage = {};
    smallKnobImage = {};
}

void GlsResor::loadImages()
{
    smallKnobImage = brevix::images::smallKnob();
    selectorKnobImage = brevix::images::selectorKnob();
    knobShadowImage = brevix::images::knobShadow();
    switchOnImage = brevix::images::switchOn();
    switchOffImage = brevix::images::switchOff();
    fourStateImage = brevix::images::fourState();
    displayFrameImage = brevix::images::displayFrame();
    barImage = brevix::images::valueBar();
}

void GlsResor::loadKeyboardImage()
{
    whiteKeyUpImage = brevix::images::whiteKeyUp();
    whiteKeyDownImage = brevix::images::whiteKeyDown();
    blackKeyUpImage = brevix::images::blackKeyUp();
    blackKeyDownImage = brevix::images::blackKeyDown();
}

void GlsResor::ensureKeyboardImages()
{
    // If any one of the four is null, all four are decoded again. When all four are valid, nothing
    // is decoded.
    if (! (whiteKeyUpImage.isValid() && whiteKeyDownImage.isValid() && blackKeyUpImage.isValid() && blackKeyDownImage.isValid()))
        loadKeyboardImage();
}
