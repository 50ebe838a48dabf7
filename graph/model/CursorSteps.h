#pragma once

// A cursor over a few items (bands, orbit points) that a held key moves faster: one item more
// every 5 repeats, held to 0..last.
int stepCursorLeft(int cursor, int repeats);
int stepCursorRight(int cursor, int repeats, int last);
