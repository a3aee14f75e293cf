/*
 * Keeps the notice slots in one function-local static, built on first use, and routes the three
 * tip kinds through them.
 */
#include "profile/ProfileNotices.h"

ProfileNotices& ProfileNotices::get() {
    static ProfileNotices notices;
    return notices;
}

void ProfileNotices::showTip(const std::string& msg) { tipOrLog(get().tip, msg); }
void ProfileNotices::showRedTip(const std::string& msg) { tipOrLog(get().redTip, msg); }
void ProfileNotices::showRedTipTop(const std::string& msg) { tipOrLog(get().redTipTop, msg); }
