#pragma once

// The renderer. So far it keeps the size of the window it draws into.
class graphics
{
public:
    static graphics&    GetInstance();

    graphics(const graphics&) = delete;
    graphics& operator=(const graphics&) = delete;

    // A new window size; the render size stays.
    void                Resize(int width, int height);

    int                 width = 0;
    int                 height = 0;
    // The game is paused: the frame mirrors the pause menu's state here.
    bool                paused = false;
    // Texts are drawn only while set; the pause menu hides them.
    bool                textEnabled = false;

private:
                        graphics() = default;
};
