#pragma once

/// Declares the console commands of the playing field: goto_chapter, goto_hall, down, up, pos, give.
void registerWorldCommands();
