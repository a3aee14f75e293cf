// The hall's characters and the story, headless, through the game's own inputs: a tap on a
// character, the option buttons, taps on the dialogue frame, the walk to the tomb gate and the
// chapter list's buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "TestSupport.h"
#include "core/Console.h"
#include "core/DEF.h"
#include "core/NpcIds.h"
#include "core/Ports.h"
#include "core/Root.h"
#include "data/Records.h"
#include "input/MouseControl.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Preferences.h"
#include "platform/UI.h"
#include "profile/ProfileJson.h"
#include "profile/StoreManager.h"
#include "ui/ChapterCellView.h"
#include "ui/ChapterPanelView.h"
#include "ui/NpcDialogPanel.h"
#include "ui/PopupManager.h"
#include "ui/StoryUIManager.h"
#include "ui/UICommands.h"
#include "ui/UIManager.h"
#include "world/SceneManager.h"
#include "world/WorldCommands.h"
#include "world/WorldPorts.h"

using namespace platform;

namespace {

// Boots the whole game for each hall test, pushes it forward with simulated input or console
// commands, runs frames so it can react, and then reads the result from the panels, the dialogue
// frame and the profile. SetUp waits for the hall and keeps pointers to the two UI managers, which
// the helpers and tests below go through. The chapter list fixture derives from this one and
// shares that start. Profile data lives in static members of StoreManager, so a test sets the
// fields it depends on before it opens the panel or dialogue that reads them.
class StoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::bootGame(home.path());
        registerWorldCommands();
        registerUICommands();
        Input::reset();
        Input::setMousePresent(true);
        // The active scene's name alone is not enough: another load could still be queued, or the
        // managers and the player not yet exist. A timeout after 900 frames is a fatal failure, so
        // the pointers below are not taken and the test body does not run.
        ASSERT_TRUE(Engine::runUntil([] {
            return Engine::activeSceneName() == "hall1" && Engine::pendingSceneName().empty() && UIManager::inst != nullptr &&
                   StoryUIManager::inst != nullptr && Root::actor;
        }, 900));
        ui = UIManager::inst;
        story = StoryUIManager::inst;
    }
    void TearDown() override {
        Input::reset();
        testing_support::stopGame();
    }

    // Presses the button at `path` below `root` and runs one frame for the result to show. A
    // failed ASSERT leaves this helper but not the calling test, which goes on with its next line.
    // The object found must carry a Button, as the component is used without a null test.
    static void click(GameObject* root, const std::string& path) {
        ASSERT_NE(root, nullptr) << path;
        GameObject* o = root->find(path);
        ASSERT_NE(o, nullptr) << path;
        // Visibility is checked through the hierarchy, so a button that is itself active under a
        // hidden parent still counts as hidden.
        ASSERT_TRUE(o->activeInHierarchy()) << path << " is hidden";
        o->getComponent<Button>()->click();
        Engine::runFrames(1);
    }
    GameObject* npcPanel() const { return ui->npcDialog.get(); }
    // Needs an existing panel, since the pointer from npcPanel() is followed unchecked.
    NpcDialogPanel* options() const { return npcPanel()->getComponent<NpcDialogPanel>(); }
    /// A tap on the dialogue frame.
    void tapFrame() { click(&story->gameObject(), "TalkFrame"); }
    // A missing frame reads as not shown, because the pointer is tested before the object is
    // asked.
    bool frameShown() const { return story->talkFrame && story->talkFrame->activeInHierarchy(); }
    std::string line() const { return story->dialog->text; }
    std::string portrait() const { return story->head->sprite; }

    /// The player stands before the character at `x`, `z` of the hall and clicks it with the mouse.
    static void clickCharacterAt(float x, float z) {
        std::ostringstream cmd;
        // For the trader at -8, 4 this builds "pos -5 0.1 4 270".
        cmd << "pos " << x + 3 << " 0.1 " << z << " 270";  // three steps east of it, facing west
        Console::execute(cmd.str());
        Engine::runFrames(2);
        if (MouseControl* look = MouseControl::inst) look->Reset();
        Input::setMousePosition({640, 300});
        // A frame runs between press and release so that the game gets to see the button held. Two
        // more frames follow for the release and whatever it opens.
        Input::setMouseButton(0, true);
        Engine::runFrames(1);
        Input::setMouseButton(0, false);
        Engine::runFrames(2);
    }

    // Destroyed with the fixture, which is after TearDown has stopped the game that uses the
    // directory.
    testing_support::TempDir home;
    UIManager* ui = nullptr;
    StoryUIManager* story = nullptr;
};

TEST_F(StoryTest, ATapOnTheTraderOffersTalkAndTradeAndTheTalkPlaysItsLineUntilTapped) {
    ASSERT_NE(npcPanel(), nullptr);
    // The panel exists but is hidden before the tap, so finding it visible afterwards is due to
    // the tap.
    EXPECT_FALSE(npcPanel()->activeSelf());
    clickCharacterAt(-8, 4);
    ASSERT_TRUE(npcPanel()->activeInHierarchy()) << "the trader's options";
    EXPECT_EQ(options()->npcID, NpcIds::NPC_TRADER);
    EXPECT_EQ(options()->txt1->text, DEF::getLLStr(1147));
    EXPECT_EQ(options()->txt2->text, DEF::getLLStr(1148));
    EXPECT_FALSE(npcPanel()->find("Panel/Option3")->activeSelf());

    click(npcPanel(), "Panel/Option1");
    EXPECT_FALSE(npcPanel()->activeSelf());
    ASSERT_TRUE(frameShown());
    EXPECT_TRUE(StoryUIManager::talkMode);
    EXPECT_FALSE(ui->fightUI->activeSelf()) << "the fight controls make way for the dialogue";
    // A character's line is the speaker's name in gold, then " : ", then the text. The same layout
    // returns in the doctor's scene, where the player's own line lacks the name.
    EXPECT_EQ(line(), DEF::getGoldText(DEF::getLLStr(3001)) + " : " + DEF::getLLStr(3055));
    EXPECT_EQ(portrait(), "image/icon/head/2");
    // While the line is up a click anywhere, even on the trader, is a tap on the frame: the line
    // goes and no second panel opens.
    clickCharacterAt(-8, 4);
    EXPECT_FALSE(npcPanel()->activeSelf());
    EXPECT_FALSE(frameShown());
    EXPECT_FALSE(StoryUIManager::talkMode);
    EXPECT_TRUE(ui->fightUI->activeSelf());

    // Talking again plays the same single line: the everyday talk is rebuilt, never appended.
    for (int visit = 0; visit < 3; ++visit) {
        clickCharacterAt(-8, 4);
        ASSERT_TRUE(npcPanel()->activeInHierarchy()) << "visit " << visit;
        click(npcPanel(), "Panel/Option1");
        // One talk has already played above, so with appending the count would be 2 on the first
        // of these visits and 4 on the last.
        EXPECT_EQ(story->t.size(), 1u);
        tapFrame();
        EXPECT_FALSE(frameShown());
    }
    // The second option is the trader's shop.
    clickCharacterAt(-8, 4);
    click(npcPanel(), "Panel/Option2");
    EXPECT_EQ(ui->panels.openedPanel, UIManager::PANEL_GUN_SHOP);
}

// Escape and the pad's B back out of a character's options and out of a dialogue, as out of any
// panel, without opening the menu behind them.
TEST_F(StoryTest, EscapeOrThePadsBClosesTheOptionsAndTheDialogue) {
    // Holds the key or button for one frame and leaves it up for another, so that the next call is
    // a new press and not a continued one.
    auto press = [](bool pad) {
        if (pad) Input::setPadButton(PadButton::B, true);
        else Input::setKey(Key::Escape, true);
        Engine::runFrames(1);
        if (pad) Input::setPadButton(PadButton::B, false);
        else Input::setKey(Key::Escape, false);
        Engine::runFrames(1);
    };
    GameObject* menu = ui->panels.panel(UIManager::PANEL_MENU);
    ASSERT_NE(menu, nullptr);
    Input::setPadConnected(true);
    // The first pass uses Escape and the second the pad's B. Each pass closes what it opened,
    // which leaves the hall free for the clicks of the next one.
    for (bool pad : {false, true}) {
        const char* key = pad ? "pad B" : "Escape";
        clickCharacterAt(-8, 4);
        ASSERT_TRUE(npcPanel()->activeInHierarchy()) << key;
        press(pad);
        EXPECT_FALSE(npcPanel()->activeSelf()) << key;
        EXPECT_FALSE(menu->activeSelf()) << key;

        clickCharacterAt(-8, 4);
        click(npcPanel(), "Panel/Option1");
        ASSERT_TRUE(frameShown()) << key;
        press(pad);
        EXPECT_FALSE(frameShown()) << key;
        EXPECT_FALSE(StoryUIManager::talkMode) << key;
        EXPECT_TRUE(ui->fightUI->activeSelf()) << key;
        EXPECT_FALSE(menu->activeSelf()) << key;
    }
    press(false);  // nothing left to close: the menu opens
    // This gives the earlier checks their weight: the same key does open the menu when nothing
    // else is open, so its staying hidden above was no accident.
    EXPECT_TRUE(menu->activeSelf());
}

TEST_F(StoryTest, TheHuntersAndIsabellasOptionsLeadToTheirOwnShops) {
    struct Case {
        float x, z;
        int npc, panel;
    };
    // Each row holds where the character stands, its id and the panel its second option must open.
    for (const Case& c : {Case{8, 4, NpcIds::NPC_HUNTER, UIManager::PANEL_PET_SHOP},
                          Case{-8, -6, NpcIds::NPC_THIEF, UIManager::PANEL_EQUIP_SHOP}}) {
        clickCharacterAt(c.x, c.z);
        ASSERT_TRUE(npcPanel()->activeInHierarchy()) << "npc " << c.npc;
        EXPECT_EQ(options()->npcID, c.npc);
        click(npcPanel(), "Panel/Option2");
        EXPECT_EQ(ui->panels.openedPanel, c.panel);
        // The shop has to go before the next row, which again clicks a character in the hall.
        ui->closePanel();
    }
}

TEST_F(StoryTest, TheDoctorsFirstSceneHandsOutSuppliesRecordsItsEventAndChangesWhatHeSays) {
    // Bandages are compared with the count held at the start, as the profile may already own some.
    // Items 202 and 203 are expected at exactly 5 below, which holds only if the profile starts
    // without them.
    const int bandages = StoreManager::ownItemNum(201);
    // Gender 0 gives the player picture 99, the portrait expected on the player's line below.
    StoreManager::actorInfo.gender = 0;
    Console::execute("story 2");
    ASSERT_TRUE(frameShown());
    EXPECT_EQ(line(), DEF::getGoldText(DEF::getLLStr(3000)) + " : Wowwww.........");
    EXPECT_EQ(portrait(), "image/icon/head/1");
    tapFrame();
    EXPECT_EQ(line(), DEF::getLLStr(3075)) << "the player's own line has no name before it";
    EXPECT_EQ(portrait(), "image/icon/head/99");
    tapFrame();
    tapFrame();
    // The count is checked after three taps and again after the fourth, so supplies handed out at
    // the start of the scene or one line early would fail here.
    EXPECT_EQ(StoreManager::ownItemNum(201), bandages);
    tapFrame();  // the doctor's supplies
    EXPECT_EQ(StoreManager::ownItemNum(201), bandages + 5);
    EXPECT_EQ(StoreManager::ownItemNum(202), 5);
    EXPECT_EQ(StoreManager::ownItemNum(203), 5);
    // Comparing the whole list also shows that the event is recorded once and that nothing else is
    // in it.
    EXPECT_EQ(StoreManager::actorInfo.storyList, std::vector<int>{2});
    Engine::runFrames(10);  // the store writes within 0.1 s
    // Decrypts and parses the stored text, because the list in memory would look right even if
    // nothing had been written.
    const ActorInfo stored = ProfileJson::parseActorInfo(
        StoreManager::DecryptDES(Preferences::getString(StoreManager::STORE_KEY_ACTOR), StoreManager::MD5_KEY));
    EXPECT_EQ(stored.storyList, std::vector<int>{2});
    // Leaving the dialogue early keeps both: the scene ends with the level change.
    Console::execute("goto_chapter 1");
    ASSERT_TRUE(Engine::runUntil([] { return Engine::activeSceneName() == "1-1" && Engine::pendingSceneName().empty(); }, 900));
    EXPECT_FALSE(StoryUIManager::talkMode) << "a dialogue does not hold the next floor still";
    EXPECT_FALSE(frameShown());
    EXPECT_EQ(StoreManager::ownItemNum(202), 5);
    Console::execute("goto_hall");
    ASSERT_TRUE(Engine::runUntil([] { return Engine::activeSceneName() == "hall1" && Engine::pendingSceneName().empty(); }, 900));

    // The doctor now speaks of the crypt; after the second scene, of the deeper vaults.
    struct Case {
        std::vector<int> events;
        std::vector<int> texts;
    };
    // Each row pairs the recorded events with the text numbers the doctor must then speak, in
    // order: five lines with no events, five others after event 2, and a single one after events 2
    // and 3.
    const Case cases[] = {{{}, {3060, 3061, 3062, 3063, 3064}},
                          {{2}, {3065, 3066, 3067, 3068, 3069}},
                          {{2, 3}, {3070}}};
    for (const Case& c : cases) {
        // Replaces the list outright, so the event 2 earned above does not leak into the first
        // row, which needs an empty one.
        StoreManager::actorInfo.storyList = c.events;
        // Asks for the options through the port, so the player need not stand before the doctor.
        send(WorldPorts::get().showNpcDialog, NpcIds::NPC_DR, 0);
        ASSERT_TRUE(npcPanel()->activeInHierarchy());
        EXPECT_FALSE(npcPanel()->find("Panel/Option2")->activeSelf()) << "the doctor keeps no shop";
        click(npcPanel(), "Panel/Option1");
        for (size_t i = 0; i < c.texts.size(); ++i) {
            ASSERT_TRUE(frameShown()) << "line " << i;
            // Searches within the line instead of comparing it, as a speaker's name may come
            // before the text.
            EXPECT_NE(line().find(DEF::getLLStr(c.texts[i])), std::string::npos) << "line " << i << ": " << line();
            tapFrame();
        }
        EXPECT_FALSE(frameShown()) << c.texts.size() << " lines, then the frame goes";
    }
}

TEST_F(StoryTest, ScenesWithEndMarkersAndTheIdolTrade) {
    // The pit scene ends at its fight marker: the frame goes after seven lines.
    Console::execute("story 1001");
    // The frame is checked before each tap, so a scene that ends early fails at the index of the
    // missing line. The check after the loop catches one that runs too long.
    for (int i = 0; i < 7; ++i) {
        ASSERT_TRUE(frameShown()) << i;
        tapFrame();
    }
    EXPECT_FALSE(frameShown());
    EXPECT_FALSE(StoryUIManager::talkMode);
    EXPECT_TRUE(ui->fightUI->activeSelf());
    // The trader takes one idol before his lines and gives the vault key on the fourth.
    StoreManager::addItem(401, 2);
    Console::execute("story 4");
    EXPECT_EQ(StoreManager::ownItemNum(401), 1);
    for (int i = 0; i < 4; ++i) tapFrame();
    EXPECT_EQ(StoreManager::ownItemNum(306), 1);
    // Looks for event 4 anywhere in the list, so other events recorded earlier do not matter.
    EXPECT_NE(std::find(StoreManager::actorInfo.storyList.begin(), StoreManager::actorInfo.storyList.end(), 4),
              StoreManager::actorInfo.storyList.end());
    // A number that is no scene plays nothing.
    EXPECT_FALSE(NpcDialogPanel::gotoStory(7));
}

TEST_F(StoryTest, TheGhostsTalkEndsWithTheDailyCaveQuestion) {
    send(WorldPorts::get().showNpcDialog, NpcIds::NPC_GHOST, 0);
    click(npcPanel(), "Panel/Option1");
    ASSERT_TRUE(frameShown());
    EXPECT_NE(line().find(DEF::getGoldText(DEF::getLLStr(5917))), std::string::npos) << line();
    EXPECT_EQ(portrait(), "image/icon/head/9");
    // The box must be closed while the line is up; otherwise finding it open after the tap would
    // say nothing about the tap.
    ASSERT_FALSE(PopupManager::inst->widgets.confirmBox->activeSelf());
    tapFrame();
    EXPECT_TRUE(PopupManager::inst->widgets.confirmBox->activeSelf());
    EXPECT_EQ(PopupManager::inst->confirm.confirmMode, PopupManager::CONFIRM_MODE_INC_DAILY_CAVE);
}

/// The chapter list as the tomb gate opens it: the player walks up to the gate (and away first,
/// so the gate opens it again).
class ChapterListTest : public StoryTest {
protected:
    // Opens the list afresh and returns its view, or null when the panel is missing or hidden, so
    // callers assert the result before using it. Tests set chapterID before calling this, because
    // the pages and cells they check depend on it.
    ChapterPanelView* openAtGate() {
        ui->closePanel();
        Console::execute("pos 0 0.05 0");
        Engine::runFrames(3);
        Console::execute("pos 0 0.05 13");
        Engine::runFrames(3);
        GameObject* panel = ui->panels.panel(UIManager::PANEL_CHAPTER);
        if (panel == nullptr || !panel->activeInHierarchy()) return nullptr;
        return panel->getComponent<ChapterPanelView>();
    }
    // Pages count from 1 and the vector from 0, so page 1 is chapters[0]. `n` must lie in
    // 1..DEF::MAX_CHAPTER_ID: 0 would turn into a huge index in the cast.
    static GameObject* page(ChapterPanelView* v, int n) { return v->chapters[static_cast<size_t>(n - 1)].get(); }
    // `step` is the place within the page, not the chapter number. With ten cells to a page,
    // chapter 14 is page 2, step 4.
    static ChapterCellView* cell(ChapterPanelView* v, int n, int step) {
        return page(v, n)->find("Cell" + std::to_string(step))->getComponent<ChapterCellView>();
    }
    // Collects all visible pages, so comparing the result with a one-element list proves both that
    // this page shows and that the others are hidden.
    static std::vector<int> shownPages(ChapterPanelView* v) {
        std::vector<int> shown;
        for (int n = 1; n <= DEF::MAX_CHAPTER_ID; ++n)
            if (page(v, n)->activeSelf()) shown.push_back(n);
        return shown;
    }
};

TEST_F(ChapterListTest, WithThreeChaptersClearedPageOneShowsThemClearedTheFourthMarkedAndTheRestLocked) {
    // chapterID names the next chapter to play, so 4 means that chapters 1 to 3 are cleared.
    StoreManager::actorInfo.chapterID = 4;
    ChapterPanelView* v = openAtGate();
    ASSERT_NE(v, nullptr) << "the gate opened the list";
    EXPECT_EQ(shownPages(v), std::vector<int>{1});
    EXPECT_EQ(v->txtPanelName->text, DEF::getLLStr(10001));
    EXPECT_FALSE(v->btnLast->activeSelf());
    EXPECT_FALSE(v->btnNext->activeSelf()) << "no paging beyond the page of the next chapter";
    for (int step = 1; step <= 10; ++step) {
        const ChapterCellView* c = cell(v, 1, step);
        ASSERT_NE(c->chapter, nullptr) << step;
        EXPECT_EQ(c->cname->text, DEF::getLLStr(c->chapter->name));
        // Step 3 comes out CLEARED, step 4 NEXT and step 5 LOCKED. The colours and the icon below
        // are derived from this same value.
        const int expected = step < 4 ? ChapterCellView::CLEARED : (step == 4 ? ChapterCellView::NEXT : ChapterCellView::LOCKED);
        EXPECT_EQ(c->canAttack, expected) << "chapter " << step;
        EXPECT_EQ(c->flag->activeSelf(), step == 4) << "the marker is on the next chapter only";
        const glm::vec4 nameColor = expected == ChapterCellView::CLEARED ? DEF::COLOR_GOLD
                                    : expected == ChapterCellView::NEXT  ? DEF::COLOR_PINK
                                                                         : DEF::COLOR_DEEP_GREY;
        EXPECT_EQ(c->cname->color, nameColor) << "chapter " << step;
        EXPECT_EQ(c->icon->color, expected == ChapterCellView::LOCKED ? DEF::COLOR_DEEP_GREY : DEF::COLOR_WHITE);
        // Compares two truth values, so it fails both when a cleared chapter lacks the grave and
        // when any other chapter has it.
        EXPECT_EQ(c->icon->sprite == "image/icon/grave", expected == ChapterCellView::CLEARED) << "chapter " << step;
    }
    // A locked chapter does nothing when tapped; the marked one starts.
    click(&v->gameObject(), "Pages/Page1/Cell5");
    // An empty pending name shows that the tap on the locked cell queued no scene.
    EXPECT_EQ(Engine::pendingSceneName(), "");
    EXPECT_TRUE(v->gameObject().activeSelf());
    click(&v->gameObject(), "Pages/Page1/Cell4");
    ASSERT_NE(SceneManager::mc, nullptr);
    EXPECT_EQ(SceneManager::mc->id, 4);
    EXPECT_FALSE(ui->panels.panel(UIManager::PANEL_CHAPTER)->activeSelf()) << "the list closes as the chapter starts";
}

TEST_F(ChapterListTest, PagesTurnBackFreelyAndForwardOnlyToThePageOfTheNextChapter) {
    struct Case {
        // `openPage` is the page the list must open on. DEF::MAX_CHAPTER_ID serves as a page
        // number here, as it does in shownPages.
        int chapterID, openPage;
    };
    // Chapter 14 is on page 2; past the last chapter every page is open.
    for (const Case& c : {Case{14, 2}, Case{41, DEF::MAX_CHAPTER_ID}}) {
        StoreManager::actorInfo.chapterID = c.chapterID;
        ChapterPanelView* v = openAtGate();
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(shownPages(v), std::vector<int>{c.openPage}) << "chapterID " << c.chapterID;
        EXPECT_TRUE(v->btnLast->activeSelf());
        EXPECT_FALSE(v->btnNext->activeSelf());
        // Turns back one page at a time down to page 1. For chapter 14 that is a single turn, from
        // page 2 to page 1, after which the title is text 10001 and the back button is gone.
        for (int back = c.openPage - 1; back >= 1; --back) {
            click(&v->gameObject(), "btnLast");
            EXPECT_EQ(shownPages(v), std::vector<int>{back});
            EXPECT_EQ(v->txtPanelName->text, DEF::getLLStr(10000 + back));
            EXPECT_TRUE(v->btnNext->activeSelf());
            EXPECT_EQ(v->btnLast->activeSelf(), back > 1);
        }
        // The loop above has ended on page 1, whose ten chapters are cleared in both cases, as 14
        // and 41 both lie beyond it.
        for (int step = 1; step <= 10; ++step) EXPECT_EQ(cell(v, 1, step)->canAttack, ChapterCellView::CLEARED);
        // click() requires a visible button, so a forward button that vanished before the opening
        // page was reached would fail here.
        for (int forward = 2; forward <= c.openPage; ++forward) click(&v->gameObject(), "btnNext");
        EXPECT_EQ(shownPages(v), std::vector<int>{c.openPage});
        EXPECT_FALSE(v->btnNext->activeSelf());
    }
    // On a page it shows again, a chapter cleared since is drawn cleared.
    StoreManager::actorInfo.chapterID = 14;
    ChapterPanelView* v = openAtGate();
    ASSERT_EQ(cell(v, 2, 4)->canAttack, ChapterCellView::NEXT);
    StoreManager::actorInfo.chapterID = 15;
    v = openAtGate();
    // Moving from 14 to 15 shifts the marker by one cell: step 4 turns from NEXT to CLEARED and
    // step 5 becomes NEXT. A page that kept its first drawing would still mark step 4.
    EXPECT_EQ(cell(v, 2, 4)->canAttack, ChapterCellView::CLEARED);
    EXPECT_EQ(cell(v, 2, 5)->canAttack, ChapterCellView::NEXT);
}

// Runs without the fixture and boots no game, since portraitOf is static and the gender it depends
// on is set directly.
TEST(StoryPortrait, ThePlayersOwnPictureFollowsTheProfilesGender) {
    struct Case {
        int gender, picture;
    };
    for (const Case& c : {Case{2, 97}, Case{0, 99}, Case{1, 0}}) {
        StoreManager::actorInfo.gender = c.gender;
        EXPECT_EQ(StoryUIManager::portraitOf(NpcIds::NPC_ME), c.picture) << "gender " << c.gender;
    }
    StoreManager::actorInfo.gender = 1;
    // Any other character's picture number is its own id. Gender 1 is set for this check because
    // the player's picture would then be 0, so a mix-up of the two rules would show.
    EXPECT_EQ(StoryUIManager::portraitOf(NpcIds::NPC_HUNTER), NpcIds::NPC_HUNTER);
}

} // namespace
