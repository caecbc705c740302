#include "convert/events.h"

#include "driver/write_at.h"

// Scaffolding until the conversion of this file arrives: shows the status line only.
void ConvertEvents() { WriteAt(2, 24, TextOf("Reading : EventCFG.Dat")); }
