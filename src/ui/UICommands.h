#pragma once

/// The screen's console commands: `popup ...` shows any popup, `revive ...` answers the death screen.
void registerUICommands();
