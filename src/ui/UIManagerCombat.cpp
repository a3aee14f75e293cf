// The HUD's fight read-outs: combat power, the aim cooldown ring and the fire buttons.
#include "audio/SoundManager.h"
#include "combat/Enemy.h"
#include "combat/GameActor.h"
#include "core/DEF.h"
#include "core/Root.h"
#include "data/DataTableManager.h"
#include "platform/Time.h"
#include "profile/StoreManager.h"
#include "profile/Talents.h"
#include "ui/UIManager.h"
#include "world/SceneManager.h"

#include <glm/geometric.hpp>

namespace {

// Weight of each talent in the power rating; money and experience talents do not count.
struct TalentWeight {
    // One term of the rating: the talent's current value times `weight` is added to the factor
    // that multiplies the base power.
    int talent;
    float weight;
};
constexpr TalentWeight POWER_TALENTS[] = {{1, 0.015f}, {2, 0.003f}, {3, 0.008f}, {4, 0.01f},
                                          {5, 0.013f}, {7, 0.0025f}, {8, 0.02f}};

} // namespace

// Worked example: level health 200, gun 50, equipment 30 and a talent factor of 1.15 give (100 +
// 50 + 30) * 1.15 = 207, and a pet of 20 makes it 227. It reads the profile and the live actor
// afresh on each call and stores nothing.
float UIManager::combatPower() {
    const ActorInfo& info = StoreManager::actorInfo;
    const ModelLevel* ml = DataTableManager::levelTable.get(info.level);
    // A level without a table row counts as no health instead of failing.
    float base = ml ? static_cast<float>(ml->hp) * 0.5f : 0.0f;
    if (GameActor* a = Root::actor.get()) {
        if (const std::shared_ptr<Gun> gun = a->curGun()) base += static_cast<float>(gun->power);
    }
    for (const std::shared_ptr<Equip>& e : info.equipOnList) {
        if (e) base += static_cast<float>(e->power);
    }
    float factor = 1;
    // The talent shares are summed, not multiplied together: 0.15 and 0.06 give 1.21.
    for (const TalentWeight& t : POWER_TALENTS) factor += t.weight * Talents::getTalentValue(t.talent);
    float power = base * factor;
    // The pet is added after the multiplication, so the talents do not raise its share.
    if (const std::shared_ptr<Pet> pet = StoreManager::getFightPet()) power += static_cast<float>(pet->power);
    return power;
}

void UIManager::updatePower() {
    txtPower = DEF::getLLStr(1318) + "\n" + std::to_string(static_cast<long long>(combatPower()));
    if (platform::Text* t = txtPowerLabel.get()) t->text = txtPower;
}

// Only the start and the length are stored. `stepAimCD` works out the fill from the clock, so the
// ring stays right however often it is stepped.
void UIManager::setAimCD(float cd) {
    aimCdStartTime = platform::Time::time;
    aimCdTotalTime = cd;
    if (platform::Image* ring = aimCD.get()) ring->fillAmount = 0;
}

void UIManager::stepAimCD() {
    platform::Image* ring = aimCD.get();
    // A length of zero or less would make the division below meaningless, so the ring is left as
    // it is.
    if (ring == nullptr || aimCdTotalTime <= 0) return;
    // With a cooldown of 2 s, 0.5 s after the start gives 0.25; from 2 s on the fill is held at 1.
    const double share = (platform::Time::time - aimCdStartTime) / aimCdTotalTime;
    ring->fillAmount = static_cast<float>(share >= 1 ? 1 : share);
}

// Only the wish is stored here; `applyFireButtons` decides what shows. A wish made during
// automatic fire is therefore kept and takes effect when manual fire returns.
void UIManager::setFireBtnActive(bool v) {
    fireWanted = v;
    applyFireButtons();
}

void UIManager::setViceFireBtnActive(bool v) {
    viceFireWanted = v;
    applyFireButtons();
}

void UIManager::setTouchFireShown(bool shown) {
    touchFireShown = shown;
    applyFireButtons();
}

// The single place that combines the player actor's wishes, the touch setting and the fire mode.
// Whatever changes one of these inputs must call it, or the buttons keep showing the old state.
void UIManager::applyFireButtons() {
    const bool automatic = StoreManager::actorInfo.fireModeAuto;
    shownAutoFire_ = automatic;
    if (platform::GameObject* b = btnFire.get()) b->setActive(fireWanted && touchFireShown && !automatic);
    if (platform::GameObject* b = btnFireVice.get()) b->setActive(viceFireWanted && touchFireShown && !automatic);
    if (platform::Text* t = txtFireMode.get()) t->text = DEF::getLLStr(automatic ? 2470 : 2471);
}

// `DEF::SHOT_RANGE` is shared, so the reach set here outlasts this call and stays until another
// gun's reach replaces it.
void UIManager::setFireMode() {
    // The rays reach as far as the held gun shoots; before the player has a gun the default stays.
    if (const GameActor* a = Root::actor.get(); a != nullptr && a->m_shotDis > 0) DEF::SHOT_RANGE = a->m_shotDis;
    if (GunAim* aim = gunAim.get()) aim->gameObject().setActive(true);
    applyFireButtons();
}

// The trigger is released on every switch, so a shot held in one mode does not carry on into the
// other. The flag flips before `setFireMode`, which reads it to lay out the buttons.
void UIManager::clickFireMode() {
    SoundManager::playButton();
    StoreManager::actorInfo.fireModeAuto = !StoreManager::actorInfo.fireModeAuto;
    if (GameActor* a = Root::actor.get()) a->fireBtnUp();
    StoreManager::save();
    setFireMode();
}

std::string UIManager::aimDistanceText(float distance) {
    // Twice the world distance with one decimal, a whole number without it.
    const long tenths = static_cast<long>(distance * 20);
    std::string text = std::to_string(tenths / 10);
    if (tenths % 10 != 0) {
        text += '.';
        text += std::to_string(tenths % 10);
    }
    text += " M  ";
    return text;
}

void UIManager::showAimRead(platform::GameObject* hit) {
    platform::Text* name = aimEnemyName.get();
    platform::Text* dis = aimEnemyDis.get();
    // The object hit may be a part of the enemy's body, so the search goes up through its parents.
    const Enemy* e = hit != nullptr ? hit->getComponentInParent<Enemy>() : nullptr;
    GameActor* actor = Root::actor.get();
    // When `shown` is true both `e` and `actor` are set; the code after the early return relies on
    // that.
    const bool shown = e != nullptr && actor != nullptr && !actor->isDead && !storyModeShown;
    if (name != nullptr) name->gameObject().setActive(shown);
    if (dis != nullptr) dis->gameObject().setActive(shown);
    if (platform::Image* ring = aimCD.get()) ring->color = shown ? DEF::COLOR_RED : DEF::COLOR_WHITE;
    if (!shown) return;
    // The share is cut to a whole percent: 45 of 60 reads 75, while 1 of 300 reads 0 although the
    // enemy still has health.
    const int hpShare = e->maxHp > 0 ? static_cast<int>(e->hp / e->maxHp * 100) : 0;
    if (name != nullptr) {
        std::string read = e->me != nullptr ? e->me->name : std::string();
        read += " LV.";
        // The level shown is that of the running scene, not a value of the enemy itself.
        read += std::to_string(SceneManager::curLevel);
        read += " HP";
        read += std::to_string(hpShare);
        read += '%';
        name->text = read;
    }
    const float d = glm::distance(actor->transform().position(), hit->transform().position());
    if (dis != nullptr) dis->text = aimDistanceText(d);
}
