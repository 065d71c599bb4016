/*
 * Checks the token file's type, owner and mode before loading it, then trims the text and tests it
 * character by character. A failure at either stage returns an empty string and fills problem;
 * success clears it.
 */
#include "AccessToken.h"
#include "core/PSPrefs.h"
#include <sys/stat.h>

namespace AccessToken
{
    juce::File TokenFile()
    {
        return juce::File (PSPrefs::GetInstance()->GetProductDataPath ("Settings", false)).getChildFile ("web-service-token");
    }

    bool IsUsable (const juce::String& token)
    {
        if (token.isEmpty() || token.length() > 4096)
            return false;
        for (auto c : token)
            if (c <= 32 || c >= 127)
                return false;
        return true;
    }

    juce::String Read (const juce::File& file, juce::String& problem)
    {
        struct stat info {};
        // lstat does not follow a symbolic link, so a link fails the plain-file test below even if
        // its target would pass.
        if (lstat (file.getFullPathName().toRawUTF8(), &info) != 0)
        {
            problem = "no token file";
            return {};
        }
        if (! S_ISREG (info.st_mode) || info.st_uid != geteuid() || (info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        {
            problem = "the token file must be a plain file of this user that only this user can read (chmod 600)";
            return {};
        }

        // Trimming lets a file saved with a final newline pass.
        const auto token = file.loadFileAsString().trim();
        if (! IsUsable (token))
        {
            problem = "the token file does not hold one token";
            return {};
        }
        problem = {};
        return token;
    }
}
