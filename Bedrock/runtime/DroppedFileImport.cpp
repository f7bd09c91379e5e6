#include "runtime/DroppedFileImport.h"

void ImportDroppedFiles(HDROP drop)
{
    // Not built yet: copying each file into its content folder by extension,
    // the texture reload and the conversion and loading of dropped models.
    (void)drop;
}
