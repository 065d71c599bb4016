/*
 * Matches updates by kind and stored address, so that a newer one can replace an older one.
 */
#include "controls/updates/TSUpdaterBase.h"
#include "controls/PSComponent.h"

TSUpdaterBase::TSUpdaterBase (PSComponent* control) : target (control), targetKey (control) {}

TSUpdaterBase::~TSUpdaterBase() = default;

bool TSUpdaterBase::Supersedes (const TSUpdaterBase& older) const
{
    return GetType() == older.GetType() && targetKey == older.targetKey;
}
