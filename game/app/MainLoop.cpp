/*
 * Takes the program from the start-up check to its exit code. Each pass of the loop in RunMain
 * goes through RunPacedFrame and RunGuardedFrame to Application::Update, so the pacer's wait lies
 * outside the guard and follows a crashed frame too.
 */
#include "app/MainLoop.h"

#include "app/Application.h"
#include "platform/GLContext.h"
#include "platform/Interrupts.h"
#include "runtime/CrashLog.h"
#include "runtime/FactoryInterface.h"
#include "runtime/FramePacer.h"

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
    // Where the driver gives no swap interval the pacer alone holds the rate.
    platform::RequestVerticalSync();
    platform::CatchInterrupts();
    FramePacer pacer;
    while (application.running)
    {
        RunPacedFrame(application, pacer);
    }
    platform::ReleaseInterrupts();
    return 0;
}

void RunPacedFrame(Application& application, FramePacer& pacer)
{
    RunGuardedFrame(application);
    pacer.EndFrame();
}

void RunGuardedFrame(Application& application)
{
    CrashInfo crash;
    // RunGuarded returns false for a crashed frame, and only then is the filter asked. Recovery
    // runs when the filter answers EXCEPTION_EXECUTE_HANDLER.
    if (!RunGuarded([&application]() { application.Update(); }, crash)
        && seh_filter(&crash) == EXCEPTION_EXECUTE_HANDLER)
    {
        application.RecoverFromCrash();
    }
}
