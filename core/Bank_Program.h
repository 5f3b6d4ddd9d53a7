#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A store of 300 programs of 316 bytes each (program n at n * 316). Never shown.
class Bank_Program : public juce::Component
{
public:
    static constexpr int programSize = 316;
    static constexpr int numPrograms = 300;
    static constexpr int imageSize = programSize * numPrograms;

    static constexpr bool isProgramNumber (int n) noexcept   { return n >= 0 && n < numPrograms; }

    Bank_Program (const juce::String& bankName, bool secondModelFlag);
    ~Bank_Program() override;

    void loadFactoryBank();
    void appendFactoryBank();
    void resetToFactory();
    void setImage (const juce::uint8* programs);

    juce::Array<juce::uint8> getProgram (int n) const;
    juce::MemoryBlock getProgramBlock (int n) const;
    void setProgram (int n, const juce::Array<juce::uint8>& programData);
    void setProgramFromBlock (int n, const juce::MemoryBlock& block);
    void setProgramBytes (int n, const juce::uint8* data, int numBytes);

    juce::String getProgramName (int n) const;
    void setProgramName (int n, const juce::String& newName);

    // Count bytes of program n from offset on; bytes outside the image read as 0.
    void copyProgramBytes (int n, int offset, juce::uint8* destination, int count) const noexcept;

    // A name's 12 stored bytes (its first 12 characters padded with blanks, each as
    // programNameCharCode), and the text that 12 stored bytes give (as getProgramName does).
    static void nameToBytes (const juce::String& name, juce::uint8* destination);
    static juce::String nameFromBytes (const juce::uint8* bytes);

    int getCategory (int n) const;
    void setCategory (int n, int value);

    // 300 programs from a 94,800-byte image or 300 dumps of 376 bytes; other sizes change nothing.
    void importAllPrograms (const juce::MemoryBlock& block);
    // Programs bank * 100 .. bank * 100 + 99 (bank 0..2) from a 31,600-byte block; other sizes or
    // banks change nothing.
    void importHundredPrograms (int bank, const juce::MemoryBlock& block);

    // The whole image as one block copy (the state chunks): exactly imageSize bytes, bytes beyond a
    // shorter image as 0. Copying in leaves the image exactly imageSize bytes long.
    void copyImageTo (juce::uint8* destination) const noexcept;
    void copyImageFrom (const juce::uint8* programs);

    const juce::Array<juce::uint8>& getImageData() const noexcept  { return image; }
    int getImageSize() const noexcept                            { return image.size(); }
    void clearImage()                                            { image.clear(); }

    const bool secondModel;
    const juce::String name;

    //==========================================================================
    // Marks of stored program n for the program grid; bytes beyond the image count as 0.
    juce::String preFxShortName (int n) const;
    juce::String modFxShortName (int n) const;
    juce::String revDelayShortName (int n) const;
    juce::String tempoText (int n) const;
    juce::String arpText (int n) const;

private:
    void storeByte (int position, juce::uint8 byte);

    juce::Array<juce::uint8> image;

    JUCE_DECLARE_NON_COPYABLE (Bank_Program)
};

// A holder of one program with its name, passed between windows. Never shown.
class WUJ_Program : public juce::Component
{
public:
    WUJ_Program();
    ~WUJ_Program() override;

    void loadDefault();
    void setData (const juce::MemoryBlock& block);
    void setDataUpTo316 (const juce::Array<juce::uint8>& programData);
    juce::MemoryBlock getData() const;
    int getCategory() const;
    juce::String getName();
    void setName (const juce::String& newName);

    const juce::Array<juce::uint8>& getRawData() const noexcept    { return data; }

    juce::String name;

private:
    juce::Array<juce::uint8> data;
    juce::Array<juce::uint8> spare;

    JUCE_DECLARE_NON_COPYABLE (WUJ_Program)
};

// Programs 0..200 of the first model's factory bank (63,516 bytes).
juce::Array<juce::uint8> factoryProgramsForHolder();

// The character code stored for one character of a program name: the code itself for 20..159,
// a blank for anything else.
juce::uint8 programNameCharCode (juce::juce_wchar character);
