#include "convert/message_areas.h"

#include "driver/write_at.h"

// Scaffolding until the conversion of this file arrives: shows the status line only.
void ConvertMessageAreas() { WriteAt(2, 24, TextOf("Reading : MsgCFG.Dat")); }
