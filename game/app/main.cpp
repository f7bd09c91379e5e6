#include "app/Application.h"
#include "app/MainLoop.h"

// Built before main, after the engine and behaviours libraries have set
// themselves up.
Application application;

int main(int, char**)
{
    return RunMain(application);
}
