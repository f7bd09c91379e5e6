/*
 * Keeps a bounded list of formatted lines and draws it in an ImGui window.
 */
#include "editor/DebugConsole.h"

#include <imgui.h>

#include <cstdarg>
#include <cstdio>

void DebugConsole::AddLog(const char* format, ...)
{
    char line[LINE_SIZE];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof(line), format, arguments);
    va_end(arguments);
    line[LINE_SIZE - 1] = '\0';
    if (items.size() >= static_cast<size_t>(MAX_ENTRIES))
    {
        // With 10000 entries the newest 9999 stay, and the push below makes 10000 again.
        items.erase(items.begin(), items.end() - (MAX_ENTRIES - 1));
    }
    items.push_back(line);
}

void DebugConsole::Clear()
{
    items.clear();
}

void DebugConsole::Draw(const char* title)
{
    ImGui::SetNextWindowSize(ImVec2(520.0f, 240.0f), ImGuiCond_FirstUseEver);
    if (!ImGui::Begin(title))
    {
        // ImGui requires End even when Begin returned false.
        ImGui::End();
        return;
    }
    for (const std::string& item : items)
    {
        ImGui::TextUnformatted(item.c_str());
    }
    ImGui::End();
}
