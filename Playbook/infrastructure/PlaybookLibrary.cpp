// The behaviours library. Its classes register themselves from their own
// translation units; this one only names the library for diagnostics.
extern "C" const char* PlaybookLibraryName()
{
    return "Playbook";
}
