#pragma once
#include <vector>

#include "platform/GameObject.h"
#include "platform/UI.h"
#include "ui/Talk.h"

/// The dialogue frame: plays a list of lines one at a time, each with its speaker's portrait;
/// a tap on the frame advances. A shown line hands out its items and records its story event.
/// While a list plays (`talkMode`) the fight stands still.
class StoryUIManager : public platform::Component {
public:
    const char* typeName() const override { return "StoryUIManager"; }
    void read(const platform::FieldReader& f) override;
    const platform::Operations& operations() const override;
    void Awake() override;
    void OnDestroy() override;

    static StoryUIManager* inst;
    static bool talkMode;   // a list plays: aim, fire and the fight stand still
    static bool storyMode;  // read with talkMode; nothing in the game sets it

    /// Plays `list` from its first line, replacing a list that plays.
    void setStoryList(const std::vector<Talk>& list);
    /// A tap on the frame.
    void clickDialog() { showNext(); }
    /// The next line, or the end of the list.
    void showNext();
    /// The frame goes and the fight controls come back.
    void closeTalk();
    void doStory(int /*id*/) {}
    void initEventStory() {}

    /// The portrait number of a speaker: the speaker id, and for the player the picture of
    /// the profile's gender (97 for 2, 99 for 0, else 0).
    static int portraitOf(int speaker);

    platform::Ref<platform::GameObject> storyUI;    // the frame's root
    platform::Ref<platform::GameObject> talkFrame;  // the frame itself
    platform::Ref<platform::Image> head;            // portrait
    platform::Ref<platform::Text> dialog;           // the line
    std::vector<Talk> t;                            // the list that plays
    int idx = -1;                                   // the line on screen, -1 before the first

    /// Back to the state of a fresh game (tests).
    static void resetShared();

private:
    void showLine(const Talk& line);
};
