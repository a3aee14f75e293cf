#pragma once
#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "autoplay/AutoHands.h"

/// The autoplay player's visit to the hall after a chapter: it opens a shop with the HUD's button,
/// taps each offer in turn, reads its coin price off the panel and buys the first it can pay for
/// with the buy button, then closes the panel (the gun shop first, then the equipment shop); then
/// it opens the talent panel and spends its free points, damage and life in turn. Only buttons,
/// by name, and what the panels show.
class AutoHallVisit {
public:
    explicit AutoHallVisit(std::function<void(const std::string&)> say) : say_(std::move(say)) {}
    /// Starts a visit.
    void begin();
    /// One frame of the visit; true once it is over.
    bool step(AutoHands& hands, double now);
    bool bought() const { return bought_; }

private:
    enum class Stage { OpenShop, WaitPanel, PickOffer, ReadPrice, WaitBuy, Close, NextShop, OpenTalents, AddPoint, CloseTalents, Done };
    std::vector<glm::vec2> offers() const;
    std::function<void(const std::string&)> say_;
    Stage stage_ = Stage::Done;
    size_t shop_ = 0;
    size_t offer_ = 0;
    int coinsBefore_ = 0;
    int closeTries_ = 0;
    int pointsAdded_ = 0;
    double waitUntil_ = 0;
    double startedAt_ = -1;  // the first step of the visit, when the hall's HUD may still be coming up
    bool bought_ = false;
};
