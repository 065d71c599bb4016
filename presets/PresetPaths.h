// Paths made from names that come from outside: collection, category and preset names,
// stored locations, zip entries. A name becomes a path only when every part of it is a
// plain name, the result lies inside its root folder and no folder on the way below the
// root is a link that could lead elsewhere.
#pragma once

#include <juce_core/juce_core.h>
#include <functional>

namespace PresetPaths
{
    // The file a stored text names, or an invalid file when the text is not an absolute
    // path: a relative one would be taken from wherever the process happens to run.
    juce::File AbsoluteFile (const juce::String& path);

    // One plain name: not empty, not "." or "..", no separator, no NUL, no trailing dot or
    // blank, within the platform's name length.
    bool IsLegalPart (const juce::String& part);

    // The folder name of a collection: juce::File::createLegalFileName of the name, then
    // cut of trailing dots and blanks; empty when nothing legal is left.
    juce::String LegalFolderName (const juce::String& name);

    // root joined with the parts, or an invalid file when a part is not legal, the path
    // would leave root or be too long for any file, or a folder below root on the way (or
    // the result) is a link.
    juce::File SafeChild (const juce::File& root, const juce::StringArray& parts);

    // A relative text path ('/' or '\' between parts) split into its parts; empty when it
    // is absolute, names a drive, has an illegal part or is not well-formed UTF-8.
    juce::StringArray SplitRelative (const juce::String& path);

    // True when a link lies between root (excluded) and the file (included).
    bool HasLinkBelow (const juce::File& root, const juce::File& file);

    // True when the file lies inside root, has exactly that extension, is a plain file and
    // neither it nor a folder between root and it is a link.
    bool IsDeletableFile (const juce::File& file, const juce::File& root, const juce::String& extension);

    // Writes the file through a temporary sibling that replaces it only once complete; the
    // old file stays when writing fails. False when nothing could be written.
    bool WriteAtomically (const juce::File& file, const std::function<bool (juce::OutputStream&)>& write);
}
