#pragma once

#include <string>

// Content that a scene or prefab names but this run has not loaded. The
// number saved in its place then stands for whatever holds that number now,
// so the miss is said: once per name, however many objects name it, and
// again after the next scene load.

// One line on standard output: the current scene, the kind and name of what
// is missing, and what is done instead.
void ReportMissingContent(const std::string& kind, const std::string& name, const std::string& instead);

// Called as a scene's objects are set up: every miss is said again.
void ForgetMissingContentReports();
