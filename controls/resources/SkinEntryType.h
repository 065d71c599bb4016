// What an entry of a skin section holds, from its "Type" text.
#pragma once

namespace SkinEntryType
{
    constexpr int None = 0;
    constexpr int Image = 1;
    constexpr int Color = 2;
    constexpr int Data = 3;
    constexpr int Audio = 4;
}
