#pragma once

void ConvertMessageAreas();
