#pragma once

void ConvertGeneralSettings();
