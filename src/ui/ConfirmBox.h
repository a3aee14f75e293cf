#pragma once
#include <array>
#include <functional>
#include <string>

/// The modes of the yes/no box: which action its yes answer runs.
struct ConfirmModes {
    static constexpr int CONFIRM_MODE_SELL_GUN = 0;
    static constexpr int CONFIRM_MODE_RESET_GUN_EXTINFO = 1;
    static constexpr int CONFIRM_MODE_RELIFE = 2;
    static constexpr int CONFIRM_MODE_RESET_GUN_RANK = 3;
    static constexpr int CONFIRM_MODE_RESET_PET_RANK = 4;
    static constexpr int CONFIRM_MODE_RELEASE_PET = 5;
    static constexpr int CONFIRM_MODE_GOOD_EVALUATION = 6;
    static constexpr int CONFIRM_MODE_CLEAR_TALENT = 7;
    static constexpr int CONFIRM_MODE_RELIFE_PET = 8;
    static constexpr int CONFIRM_MODE_GOTO_HALL = 9;
    static constexpr int CONFIRM_SAVE_CLOUD = 12;
    static constexpr int CONFIRM_QUIT_GAME = 13;
    static constexpr int CONFIRM_MODE_SELL_TREASURE = 14;
    static constexpr int CONFIRM_MODE_SELL_ARTI = 15;
    static constexpr int CONFIRM_MODE_INC_DAILY_CAVE = 16;
    static constexpr int CONFIRM_MODE_COUNT = 17;
};

/// The yes/no box's state: the question, its mode, and the yes action of every mode. The panels
/// that own a yes action (gun bag, pet bag, talents, menu, equipment) hand it in with `setAction`
/// when they wake and take it back with `clearAction`; a mode without an action only closes.
class ConfirmBox : public ConfirmModes {
public:
    using Action = std::function<void()>;

    /// Asks `text` with `mode` (what the yes answer will run).
    void ask(int mode, const std::string& text);
    /// Shows `text` without changing the mode (the diamond-cost question).
    void askKeepingMode(const std::string& text);
    /// Runs the current mode's action, if it has one; false when it has none.
    bool runYes() const;

    void setAction(int mode, Action action);
    void clearAction(int mode) { setAction(mode, nullptr); }
    bool hasAction(int mode) const;

    int confirmMode = 0;
    std::string confirmText;
    bool shown = false;

private:
    std::array<Action, CONFIRM_MODE_COUNT> actions_{};
};
