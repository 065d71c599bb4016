#include "core/settings/DataFolders.h"
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>

namespace
{
    const juce::String makerFolderName ("TavrenAudio");

    // An XDG base folder; the XDG rules ignore a relative value.
    juce::File XdgFolder (const char* variable, const juce::File& fallback)
    {
        if (const char* value = std::getenv (variable); value != nullptr && juce::File::isAbsolutePath (value))
            return juce::File (juce::CharPointer_UTF8 (value));
        return fallback;
    }
}

juce::String GetMakerDataFolder (bool common, bool withMaker)
{
    // Nothing is written where other users could read or change it: data meant for every
    // user stays in this user's data home.
    const auto root = common ? XdgFolder ("XDG_DATA_HOME", juce::File ("~/.local/share"))
                             : XdgFolder ("XDG_CONFIG_HOME", juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory));

    auto path = root.getFullPathName();
    if (withMaker)
        path << juce::File::getSeparatorString() << makerFolderName;
    return path;
}

bool CreatePrivateFolder (const juce::File& folder)
{
    const auto* path = folder.getFullPathName().toRawUTF8();

    if (! folder.exists())
    {
        folder.getParentDirectory().createDirectory();
        ::mkdir (path, 0700);
    }

    // Not followed through a link: the link could lead into any folder of the user's.
    struct stat info {};
    if (::lstat (path, &info) != 0 || ! S_ISDIR (info.st_mode) || info.st_uid != ::geteuid())
        return false;

    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return ::chmod (path, 0700) == 0;
    return true;
}

bool CreatePrivateFile (const juce::File& file)
{
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close (fd);
    return true;
}

void RestrictToOwner (const juce::File& file)
{
    ::chmod (file.getFullPathName().toRawUTF8(), 0600);
}
