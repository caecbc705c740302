/*
 * Declares ConvertEvents, which takes no arguments and returns no result.
 */
#pragma once

void ConvertEvents();
