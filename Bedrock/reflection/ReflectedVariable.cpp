/*
 * Copying an entry duplicates the stored pointer, never the member's value, unlike CopyValue.
 */
#include "reflection/ReflectedVariable.h"

VarEntry::VarEntry(const VarEntry& other)
    : value(other.value), typeName(other.typeName), show(1)
{
}

VarEntry& VarEntry::operator=(const VarEntry& other)
{
    value = other.value;
    typeName = other.typeName;
    show = 1;
    return *this;
}
