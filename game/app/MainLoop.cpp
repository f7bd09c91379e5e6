#include "app/MainLoop.h"

#include "app/Application.h"
#include "runtime/CrashLog.h"
#include "runtime/FactoryInterface.h"

#include <iostream>

int RunMain(Application& application)
{
    InstallCrashGuard();
    // Frames without a window would only burn the processor.
    if (!application.StartFault().empty())
    {
        std::cerr << "Orrelune cannot start: " << application.StartFault() << std::endl;
        return 1;
    }
    Interface::FactoryInterface* const factory = GetFactory();
    factory->Init();
    factory->PushUndoState(1);
    while (application.running)
    {
        RunGuardedFrame(application);
    }
    return 0;
}

void RunGuardedFrame(Application& application)
{
    CrashInfo crash;
    if (!RunGuarded([&application]() { application.Update(); }, crash)
        && seh_filter(&crash) == EXCEPTION_EXECUTE_HANDLER)
    {
        application.RecoverFromCrash();
    }
}
