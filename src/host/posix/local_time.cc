// SPDX-License-Identifier: MIT
#include "host/local_time.h"

#include <time.h>

std::string LocalTimeText() {
  time_t now = time(nullptr);
  struct tm local {};
  char text[32] = "";
  // When the conversion fails, `text` keeps its initial "" and the caller gets an empty string.
  if (localtime_r(&now, &local) != nullptr)
    strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}
