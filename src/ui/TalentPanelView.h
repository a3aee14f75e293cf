#pragma once
#include "profile/Talents.h"

/// The talent panel: its lookups (free points, each talent's bonus, the reset price) are the
/// profile's talent lookups.
class TalentPanelView : public Talents {};

/// One talent row; its lookup of a talent's bonus at the current step.
class TalentCellView {
public:
    static int getTalentPoint(int t) { return Talents::getTalentPoint(t); }
};
