/*
 * Binds each data member of the probe to its own name, so code that looks variables up by name can
 * fill it. A blank probe and a copied one are the two ways to get another.
 */
#include "FuzzProbe.h"

#include "runtime/GameObject.h"

FuzzProbe::FuzzProbe()
{
    AddVariable("wholeNumber", &wholeNumber);
    AddVariable("longNumber", &longNumber);
    AddVariable("fraction", &fraction);
    AddVariable("flag", &flag);
    AddVariable("text", &text);
    AddVariable("pair", &pair);
    AddVariable("triple", &triple);
    AddVariable("quadruple", &quadruple);
    AddVariable("wholeNumbers", &wholeNumbers);
    AddVariable("longNumbers", &longNumbers);
    AddVariable("fractions", &fractions);
    AddVariable("flags", &flags);
    AddVariable("texts", &texts);
    AddVariable("pairs", &pairs);
    AddVariable("triples", &triples);
    AddVariable("quadruples", &quadruples);
    AddVariable("targets", &targets);
    AddVariable("parts", &parts);
    AddVariable("listed", &listed);
}

Component* FuzzProbe::GetClass()
{
    return new FuzzProbe();
}

Component* FuzzProbe::Clone()
{
    // The pointers in targets and parts are copied as pointers, so both probes name the same
    // objects.
    return new FuzzProbe(*this);
}

void FuzzProbe::AddToImGUIPlusPlus()
{
}
