/*
 * Returns the one UserCenter of the process, created on first use.
 */
#include "core/UserCenter.h"

UserCenter &UserCenter::defaultCenter()
{
    static UserCenter center;
    return center;
}
