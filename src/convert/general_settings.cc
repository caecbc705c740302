#include "convert/general_settings.h"

#include "driver/write_at.h"

// Scaffolding until the conversion of this file arrives: shows the status line only.
void ConvertGeneralSettings() { WriteAt(2, 24, TextOf("Reading : TarvaCFG.Dat")); }
