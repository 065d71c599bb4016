#include "PresetPaths.h"
#include "core/text/StrictUtf8.h"
#include <climits>

namespace PresetPaths
{
juce::File AbsoluteFile (const juce::String& path)
{
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
}

bool IsLegalPart (const juce::String& part)
{
    if (part.isEmpty() || part == "." || part == ".." || part.getNumBytesAsUTF8() > 255)
        return false;
    if (part.containsAnyOf ("/\\") || part.containsChar (0))
        return false;
    const auto last = part.getLastCharacter();
    return last != '.' && ! juce::CharacterFunctions::isWhitespace (last);
}

juce::String LegalFolderName (const juce::String& name)
{
    auto legal = juce::File::createLegalFileName (name);
    while (legal.isNotEmpty() && (legal.getLastCharacter() == '.' || juce::CharacterFunctions::isWhitespace (legal.getLastCharacter())))
        legal = legal.dropLastCharacters (1);
    return IsLegalPart (legal) ? legal : juce::String();
}

bool HasLinkBelow (const juce::File& root, const juce::File& file)
{
    for (auto f = file; f != root && f.isAChildOf (root); f = f.getParentDirectory())
        if (f.isSymbolicLink())
            return true;
    return false;
}

juce::File SafeChild (const juce::File& root, const juce::StringArray& parts)
{
    if (parts.isEmpty())
        return {};
    auto result = root;
    for (const auto& part : parts)
    {
        if (! IsLegalPart (part))
            return {};
        result = result.getChildFile (part);
    }
    // No file has a longer path. The limit also bounds the folder levels walked below:
    // JUCE's isAChildOf recurses once per level, and a zip entry's name can hold tens of
    // thousands of them.
    if (result.getFullPathName().getNumBytesAsUTF8() >= PATH_MAX)
        return {};
    if (! result.isAChildOf (root) || HasLinkBelow (root, result))
        return {};
    return result;
}

juce::StringArray SplitRelative (const juce::String& path)
{
    // JUCE's path functions loop for ever on some malformed UTF-8.
    if (! StrictUtf8::IsValid (path))
        return {};
    if (path.startsWithChar ('/') || path.startsWithChar ('\\') || path.containsChar (':'))
        return {};
    auto parts = juce::StringArray::fromTokens (path.replaceCharacter ('\\', '/'), "/", {});
    // A folder entry ends with a separator: its last part is empty.
    if (parts.size() > 1 && parts[parts.size() - 1].isEmpty())
        parts.remove (parts.size() - 1);
    for (const auto& part : parts)
        if (! IsLegalPart (part))
            return {};
    return parts;
}

bool IsDeletableFile (const juce::File& file, const juce::File& root, const juce::String& extension)
{
    return extension.isNotEmpty()
        && file.getFileExtension() == extension
        && file.isAChildOf (root)
        && file.existsAsFile()
        && ! HasLinkBelow (root, file);
}

bool WriteAtomically (const juce::File& file, const std::function<bool (juce::OutputStream&)>& write)
{
    if (file.isSymbolicLink() || file.isDirectory())
        return false;
    juce::TemporaryFile temporary (file, juce::TemporaryFile::useHiddenFile);
    {
        juce::FileOutputStream out (temporary.getFile(), 16384);
        if (! out.openedOk())
            return false;
        if (! write (out))
            return false;
        out.flush();
        // A full disk cuts a write short without any error from the stream.
        if (out.getStatus().failed() || temporary.getFile().getSize() != out.getPosition())
            return false;
    }
    return temporary.overwriteTargetFileWithTemporary();
}
}
