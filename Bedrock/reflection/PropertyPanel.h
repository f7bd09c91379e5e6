#pragma once

class Component;

// The generic inspector of one component: a widget per shown reflected
// variable, chosen by its type word, then the component's own panel. Every
// edit goes straight into the member and asks the factory for an undo
// snapshot. Main thread, inside the editor's Dear ImGui frame.
void DrawComponentProperties(Component& component);

// Undo snapshots the panel has asked for since start-up.
int  GetPropertyPanelUndoCount();
