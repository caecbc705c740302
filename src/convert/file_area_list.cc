#include "convert/file_area_list.h"

#include "driver/write_at.h"

// Scaffolding until the conversion of this file arrives: shows the status line only.
void ListFileAreas() {
  WriteAt(2, 24, TextOf("Reading : FileCFG.Dat"));
  WriteAt(2, 24, TextOf("Writting : Varnolek.Ctl"));
}
