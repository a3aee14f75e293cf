#pragma once

/// The hall panels' console commands: `gift` puts guns, pets or equipment in the bags as a
/// purchase would, `panel` opens a panel as its button does.
void registerPanelCommands();
