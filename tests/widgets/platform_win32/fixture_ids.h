#pragma once

// Resource ids of the test program's own fixtures (fixtures.rc).
#define VELMORA_TEST_PNG_FRAMES 301
#define VELMORA_TEST_PNG_GARBAGE 302
#define VELMORA_TEST_BITMAP_PATTERN 303
#define VELMORA_TEST_ICON_MISSING 399
