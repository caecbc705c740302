#pragma once

void ListFileAreas();
