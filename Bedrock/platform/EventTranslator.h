#pragma once

#include "platform/WindowMessages.h"

#include <SDL2/SDL_events.h>

#include <vector>

// Turns SDL events into the window messages they stand for. An event with
// no message here (exposure, window moves, joystick axes ...) gives none, so
// the pump skips it uncounted. Holds what spans several events: a drop in
// progress and the windows that are minimised.
class EventTranslator
{
public:
    // Appends the event's messages, in the order Windows sends them. Takes
    // over the strings of drop events. mainWindow receives the messages of
    // no window.
    void            Translate(const SDL_Event& event, HWND mainWindow, std::vector<WindowMessage>& messages);

    // The files of the last finished drop, which WM_DROPFILES points to.
    const DropList& LastDrop() const { return finishedDrop; }

private:
    void            TranslateKey(const SDL_KeyboardEvent& key, HWND window, std::vector<WindowMessage>& messages) const;
    void            TranslateText(const char* text, HWND window, std::vector<WindowMessage>& messages) const;
    void            TranslateWindow(const SDL_WindowEvent& event, HWND window, std::vector<WindowMessage>& messages);
    void            TranslateDrop(const SDL_DropEvent& drop, HWND window, std::vector<WindowMessage>& messages);

    DropList                pendingDrop;
    DropList                finishedDrop;
    std::vector<Uint32>     minimised;
};

// The virtual-key code of an SDL key; 0 for a key with none.
unsigned char VirtualKeyFor(SDL_Keycode key);
