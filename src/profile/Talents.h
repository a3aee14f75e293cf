#pragma once

class ModelPoint;

/// The talent lookups on the profile: free points and each talent's current bonus, read by the
/// player's stat block and by the talent panel.
class Talents {
public:
    static constexpr int T_1_DAMAGE = 0;
    static constexpr int T_2_LIFE = 1;
    static constexpr int T_3_ARMOR = 2;
    static constexpr int T_4_SPEED = 3;
    static constexpr int T_5_HIT = 4;
    static constexpr int T_6_MONEY = 5;
    static constexpr int T_7_CRIT_DMG = 6;
    static constexpr int T_8_POSION = 7;
    static constexpr int T_9_EXP = 8;
    static constexpr int TALENT_COUNT = 9;

    /// A list of 8 or fewer entries becomes nine zeros (and the profile is saved).
    static void checkPoint();
    /// The player's level minus the points spent; 0 or less means none is free.
    static int getFreePoint();
    /// The current bonus of talent `t` (0 when nothing is spent).
    static float getTalentValue(int t);
    /// Diamonds a reset costs: level + 10.
    static int getResetValue();
    /// The record's bonus for the step of talent `t` (`p1` .. `p10`); 0 for step 0 or beyond 10.
    static int getTalentPoint(int t);
    /// A record's bonus at `step` (`p1` .. `p10`); 0 for step 0 or beyond 10.
    static int bonusAtStep(const ModelPoint& record, int step);
};
