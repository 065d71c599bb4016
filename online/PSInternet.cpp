/*
 * Tries Get first, so that a user is added only when no client exists.
 */
#include "PSInternet.h"
#include "../core/ProcessWide.h"

PSInternet* PSInternet::GetInstance()
{
    if (auto* client = ProcessWide<PSInternet>::Get())
        return client;
    return &ProcessWide<PSInternet>::AddUser();
}
