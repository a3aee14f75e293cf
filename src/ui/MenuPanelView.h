#pragma once
#include "platform/GameObject.h"
#include "platform/UI.h"

/// The menu panel: the sound, graphics-quality and manual-aim switches, the look-sensitivity
/// slider, the cloud save button, quit, the way back to the hall during a fight, and (on the
/// desktop) the settings page. The game is paused while it is open. Every switch saves the
/// profile at once; the static setters are the same switches for the console's `set`.
class MenuPanelView : public platform::Component {
public:
    const char* typeName() const override { return "MenuPanelView"; }
    void read(const platform::FieldReader& f) override;
    const platform::Operations& operations() const override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static MenuPanelView* inst;

    platform::Ref<platform::Text> soundsText, adsText, qhText, manualText, cloudText;
    platform::Ref<platform::Slider> sens;
    platform::Ref<platform::GameObject> btnAD, hand;
    // The two pages: the switches, and the desktop settings.
    platform::Ref<platform::GameObject> mainPage, settingsPage;

    void refreshLabels();
    void clickSoundButton();
    void clickQhButton();
    void clickManualButton();
    /// The slider moved: its value, kept within 0 .. 1, becomes the profile's sensitivity.
    void onSliderChange();
    void clickCloud();
    void doClickCloud();
    void confirmSaveCloud();
    void quitGame();
    /// In a fight only: hides the menu and goes straight back to the hall (no confirmation, no
    /// stage coins banked).
    void clickBackToHallButton();
    void showHand(bool show);
    void clickAdsButton() {}
    /// Hides the menu (the game goes on).
    void closeMenu();
    void openSettings();
    void closeSettings();

    // The switches, also for the console.
    static void setSoundOn(bool on);
    static void setQuality(bool high);
    static void setManual(bool manual);
    /// Kept within 0 .. 1 (anything else, a non-number too, is brought into it) before it is stored.
    static void setSensitivity(float value);

private:
    float timeScaleBefore_ = 1;
    bool paused_ = false;
};
