// Quest progress, completion, claiming a reward once, and the header's pending-reward count.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/MenuWorld.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"
#include "profile/StaticKey.h"

namespace {

using testsupport::MenuWorld;
using testsupport::Quest;
using Quests::questType;

std::string Claim(int quest) {
    const std::string index = std::to_string(quest);
    // The claim button carries the quest's index as its name, below an entry of the same name:
    // quest 1 has QuestContent/1/BG/1. Claiming reads the quest back from that button name.
    return "QuestContent/" + index + "/BG/" + index;
}

// Reads the button's own flag, so it tells whether a press is allowed, not whether the button is
// visible.
bool Pressable(MenuWorld& menu, int quest) {
    return menu.At(Claim(quest)).GetComponent<platform::UiButton>()->interactable;
}

// Replaces only the quests; the rest of the default catalogue stays, including the stories that
// level quests add up.
testsupport::MenuCatalogue WithQuests(std::vector<Quests::QuestsInformation> quests) {
    testsupport::MenuCatalogue catalogue = testsupport::DefaultCatalogue();
    catalogue.quests = std::move(quests);
    return catalogue;
}

TEST(GameQuests, BuildsOneEntryPerQuest) {
    MenuWorld menu;
    menu.Start();
    EXPECT_EQ(menu.ChildNames("QuestContent"), (std::vector<std::string>{"0", "1", "2"}));
    // The first child is the claim button, named after the quest; the description follows it.
    EXPECT_EQ(menu.ChildNames("QuestContent/1/BG"), (std::vector<std::string>{"1", "QuestDescription"}));
    EXPECT_EQ(menu.Text("QuestContent/1/BG/QuestDescription"), "10 head shots");
    EXPECT_EQ(menu.Text("QuestContent/2/MedalReward"), "4");
}

TEST(GameQuests, ProgressIsTheMeasuredShareOfTheTarget) {
    struct Case {
        const char* name;
        Quests::QuestsInformation quest;
        std::vector<std::pair<std::string, int>> profile;
        const char* progress;
        bool completed;
    };
    // The share is measured / target * 100 with two decimals: 49 of 50 is 98.00, 1 of 3 is 33.33.
    // It is not capped, so 75 of 50 reads 150.00. Level quests add up the stories in the
    // catalogue: 3 + 2 of 5 is complete, but when the 2 belongs to a story outside it, 3 of 5
    // gives 60.00.
    const std::vector<Case> cases = {
        {"kills one short", Quest(questType::Kill, 50, 3), {{"TotalEnemyKillShot", 49}}, "98.00 %", false},
        {"kills at the target", Quest(questType::Kill, 50, 3), {{"TotalEnemyKillShot", 50}}, "100.00 %", true},
        {"kills past the target, not capped", Quest(questType::Kill, 50, 3), {{"TotalEnemyKillShot", 75}}, "150.00 %", true},
        {"head shots", Quest(questType::HeadShot, 3, 1), {{"TotalEnemyKillHeadShot", 1}, {"TotalEnemyKillShot", 9}},
         "33.33 %", false},
        {"levels of all stories together", Quest(questType::Level, 5, 4),
         {{"0StoryLevelCompleted", 3}, {"1StoryLevelCompleted", 2}}, "100.00 %", true},
        {"levels of stories outside the catalogue do not count", Quest(questType::Level, 5, 4),
         {{"0StoryLevelCompleted", 3}, {"2StoryLevelCompleted", 2}}, "60.00 %", false},
        {"time played, in seconds", Quest(questType::Time, 3600, 2), {{"GamePlayTime", 1800}}, "50.00 %", false},
        {"time played at the target", Quest(questType::Time, 3600, 2), {{"GamePlayTime", 3600}}, "100.00 %", true},
        {"nothing measured yet", Quest(questType::Kill, 7, 1), {}, "0.00 %", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuWorld menu(WithQuests({c.quest}));
        // The profile is filled before the start, because the quest list is worked out while the
        // menu starts.
        for (const auto& [key, value] : c.profile) menu.SetPref(key, value);
        menu.Start();
        std::string progress;
        EXPECT_TRUE(menu.Input([&] { progress = menu.Quests().UpdateQuestCompletedStatus(0, c.quest.questType); }));
        EXPECT_EQ(progress, c.progress);
        EXPECT_EQ(menu.Pref(StaticKey::QuestCompletedKey(0)), c.completed ? 1 : 0);
        // A completed quest shows the word instead of its share, so 150.00 % is returned by the
        // call but never appears on the button.
        EXPECT_EQ(menu.Text(Claim(0) + "/ClaimBtnText"), c.completed ? "Claim" : c.progress);
        EXPECT_EQ(Pressable(menu, 0), c.completed);
    }
}

TEST(GameQuests, UnknownQuestTypeIsLoggedAndMarksNothing) {
    // The target is 1 and the profile has 100 kills, so treating the unknown type as a kill quest
    // would complete it and fail the test.
    MenuWorld menu(WithQuests({Quest(static_cast<questType>(9), 1, 1)}));
    menu.SetPref(StaticKey::TotalEnemyKillShot, 100);
    const std::vector<std::string> log = menu.Start();
    EXPECT_NE(std::find(log.begin(), log.end(), "Sometinge went wrong . . !"), log.end());
    EXPECT_EQ(menu.Text(Claim(0) + "/ClaimBtnText"), "0.00 %");
    EXPECT_EQ(menu.Pref(StaticKey::QuestCompletedKey(0)), 0);
    EXPECT_FALSE(Pressable(menu, 0));
}

TEST(GameQuests, TargetThatIsNotPositiveNeverCompletes) {
    // A target of 0 has no share to compute, and 10 measured kills are not less than 0. The quest
    // must be refused before either the division or the comparison.
    MenuWorld menu(WithQuests({Quest(questType::Kill, 0, 5)}));
    menu.SetPref(StaticKey::TotalEnemyKillShot, 10);
    menu.Start();
    std::string progress;
    EXPECT_TRUE(menu.Input([&] { progress = menu.Quests().UpdateQuestCompletedStatus(0, questType::Kill); }));
    EXPECT_EQ(progress, "0.00 %");
    EXPECT_EQ(menu.Pref(StaticKey::QuestCompletedKey(0)), 0);
    // Start returns its own log lines, so what is left here comes from the call above.
    EXPECT_EQ(menu.Log(),
              std::vector<std::string>{"GameQuests: quest 0 has the target 0; a quest's target must be positive"});
}

TEST(GameQuests, StatisticsReachingATargetShowOnlyAtTheNextFill) {
    MenuWorld menu;
    menu.SetPref(StaticKey::TotalEnemyKillShot, 49);
    menu.Start();
    EXPECT_EQ(menu.Text(Claim(0) + "/ClaimBtnText"), "98.00 %");
    EXPECT_FALSE(Pressable(menu, 0));
    menu.SetPref(StaticKey::TotalEnemyKillShot, 50);
    // Changing the statistic does nothing by itself; the flag, text and button change together at
    // the next fill.
    EXPECT_EQ(menu.Pref(StaticKey::QuestCompletedKey(0)), 0) << "progress is not tracked during play";
    // Opening the medal screen fills the quest list again, and 50 of 50 now completes the quest.
    EXPECT_TRUE(menu.Input([&] { menu.TheMenu().GoToMedalScreen(); }));
    EXPECT_EQ(menu.Text(Claim(0) + "/ClaimBtnText"), "Claim");
    EXPECT_TRUE(Pressable(menu, 0));
    EXPECT_EQ(menu.Pref(StaticKey::QuestCompletedKey(0)), 1);
}

// Reaching the target writes the flag on every fill, even if it is already set. Falling short
// writes nothing, so an earlier completion is never taken back.
TEST(GameQuests, EveryFillThatReachesTheTargetStoresTheCompletedFlagAsOne) {
    struct Case {
        const char* name;
        int storedFlag;  // -1: absent
        int kills;
        bool written;
    };
    const std::vector<Case> cases = {
        {"first time at the target", -1, 50, true},
        {"already completed", 1, 50, true},
        {"any non-zero flag is set and is stored as 1 again", 7, 60, true},
        {"short of the target writes nothing", -1, 49, false},
        {"completed earlier, short now: the flag stays", 1, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuWorld menu;
        // A negative value in the table means the key is not stored at all, which differs from
        // storing 0.
        if (c.storedFlag >= 0) menu.SetPref(StaticKey::QuestCompletedKey(0), c.storedFlag);
        menu.SetPref(StaticKey::TotalEnemyKillShot, c.kills);
        menu.Start();
        // Starting the menu has already filled the list once and may have stored the flag.
        // Clearing here leaves only the writes of the fill below.
        menu.world.Prefs().ClearWrites();
        menu.Ui().GameQuestScreenUI();
        const std::vector<testsupport::PrefsWrite> expected =
            c.written ? std::vector<testsupport::PrefsWrite>{{StaticKey::QuestCompletedKey(0), 1}}
                      : std::vector<testsupport::PrefsWrite>{};
        EXPECT_EQ(menu.world.Prefs().Writes(), expected);
        // Without a write the old flag remains, and an absent one, -1 in the table, reads as 0.
        EXPECT_EQ(menu.Pref(StaticKey::QuestCompletedKey(0)), c.written ? 1 : std::max(c.storedFlag, 0));
        // The condition groups as written or already flagged. A completed quest therefore stays
        // claimable at 10 kills, and only the 49-kill case shows a share.
        EXPECT_EQ(menu.Text(Claim(0) + "/ClaimBtnText"), c.written || c.storedFlag > 0 ? "Claim" : "98.00 %");
    }
}

TEST(GameQuests, ClaimingCreditsTheRewardOnce) {
    MenuWorld menu;
    menu.SetPref(StaticKey::TotalEnemyKillShot, 50);
    menu.SetPref(StaticKey::Medal, 5);
    menu.SetPref(StaticKey::TotalMedals, 10);
    menu.Start();
    // The fill during the start has already marked quest 0 complete, so one reward is waiting.
    EXPECT_EQ(menu.Quests().CalculatePendingReward(), "1");

    menu.Click(Claim(0));
    // The reward of 3 goes to both medal counts: 5 becomes 8 and the lifetime total goes from 10
    // to 13.
    EXPECT_EQ(menu.Pref(StaticKey::Medal), 8);
    EXPECT_EQ(menu.Pref(StaticKey::TotalMedals), 13);
    EXPECT_EQ(menu.Pref(StaticKey::RewardClaimedKey(0)), 1);
    EXPECT_EQ(menu.world.Prefs().durableCommits, 1) << "the claim waits for the disk";
    EXPECT_FALSE(menu.At(Claim(0)).ActiveSelf());
    EXPECT_EQ(menu.Text("QuestMedalText"), "8") << "the quest screen shows the new balance";
    EXPECT_EQ(menu.Quests().CalculatePendingReward(), "0");
    EXPECT_TRUE(menu.Log().empty());

    // A second claim of the same quest, as a console call would make it, pays nothing.
    EXPECT_TRUE(menu.Input([&] { menu.Quests().QuestCompleted(); }));
    // No new button was pressed, yet the call still resolves to quest 0. The stored claimed flag
    // stops it before anything is credited.
    EXPECT_EQ(menu.Pref(StaticKey::Medal), 8);
    EXPECT_EQ(menu.Pref(StaticKey::TotalMedals), 13);
    EXPECT_EQ(menu.Log(),
              std::vector<std::string>{"GameQuests.QuestCompleted: the reward of quest 0 was already claimed"});
    EXPECT_EQ(menu.world.Prefs().durableCommits, 1) << "a refused claim has nothing to wait for";

    // The claimed quest stays hidden and is not worked out again.
    menu.SetPref(StaticKey::TotalEnemyKillShot, 20);
    menu.Ui().GameQuestScreenUI();
    EXPECT_FALSE(menu.At(Claim(0)).ActiveSelf());
    // Leaving and reopening the menu scene builds the list anew, so the button can stay hidden
    // only because of the stored claim.
    menu.world.LoadScene("City");
    menu.world.LoadScene("Menu");
    menu.world.RunFrames(1);
    EXPECT_FALSE(menu.At(Claim(0)).ActiveSelf());
    EXPECT_EQ(menu.Pref(StaticKey::Medal), 8);
}

TEST(GameQuests, OpenQuestOrForeignButtonNameClaimsNothing) {
    struct Case {
        const char* name;
        const char* buttonName;
        const char* log;
    };
    const std::vector<Case> cases = {
        {"quest not completed", "1", "GameQuests.QuestCompleted: quest 1 is not completed yet"},
        {"no entry of that name", "7", "GameQuests.QuestCompleted: no quest entry is named \"7\""},
        {"not a number", "Claim", "GameQuests.QuestCompleted: the pressed button \"Claim\" is not named with a list index"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuWorld menu;
        menu.SetPref(StaticKey::Medal, 5);
        menu.Start();
        platform::SceneNode& button = menu.At(Claim(1));
        // The fill left this button unpressable, as quest 1 is still open. Enabling it lets the
        // click reach the claim code, whose own checks are under test.
        button.GetComponent<platform::UiButton>()->interactable = true;
        // The name is what the claim goes by: 1 leads to the open quest, 7 to no entry, and Claim
        // is no index.
        button.SetName(c.buttonName);
        menu.Click(button);
        EXPECT_EQ(menu.Log(), std::vector<std::string>{c.log});
        EXPECT_EQ(menu.Pref(StaticKey::Medal), 5);
        // The default of -1 shows that the claimed flag was not written at all, not even as 0.
        EXPECT_EQ(menu.Pref(StaticKey::RewardClaimedKey(1), -1), -1);
        EXPECT_TRUE(button.ActiveSelf());
    }
}

TEST(GameQuests, PendingCountIsCompletedLessClaimed) {
    struct Case {
        const char* name;
        std::vector<int> completed, claimed;
        const char* count;
        bool indicator;
    };
    const std::vector<Case> cases = {
        {"none completed", {}, {}, "0", false},
        {"one waiting", {0}, {}, "1", true},
        {"two completed, one claimed", {0, 2}, {0}, "1", true},
        {"every completed one claimed", {1, 2}, {1, 2}, "0", false},
        {"any non-zero flag counts", {0}, {}, "1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuWorld menu;
        menu.Start();
        // The flags are set after the start, so no fill rewrites them. The value 3 makes every
        // case depend on non-zero counting as completed.
        for (int q : c.completed) menu.SetPref(StaticKey::QuestCompletedKey(q), 3);
        for (int q : c.claimed) menu.SetPref(StaticKey::RewardClaimedKey(q), 1);
        // This call also shows or hides the indicator, so it has to come before the check below.
        EXPECT_EQ(menu.Quests().CalculatePendingReward(), c.count);
        EXPECT_EQ(menu.Shown("MenuClaimReward"), c.indicator);
    }
}

TEST(GameQuests, HeaderCountIsRefreshedOnceASecondOfGameTimeLater) {
    MenuWorld menu;
    menu.Start();
    UpdateUI& ui = menu.Ui();
    // A text that no count can produce makes the moment of the refresh visible.
    ui.menuClaimRewardText->text = "stale";
    ui.StartRoutine(ui.UpdatingPendingReward());
    menu.SetPref(StaticKey::QuestCompletedKey(1), 1);

    // The routine waits in game time: two seconds at scale 0 do not bring it any closer.
    menu.world.Engine().Clock().SetTimeScale(0.0f);
    menu.world.RunSeconds(2.0);
    EXPECT_EQ(menu.Text("MenuClaimRewardText"), "stale") << "the wait stands still with the clock";
    menu.world.Engine().Clock().SetTimeScale(1.0f);
    menu.world.RunSeconds(0.9);
    EXPECT_EQ(menu.Text("MenuClaimRewardText"), "stale");
    // 0.9 + 0.2 seconds passes the one-second wait, so the refresh falls in this stretch.
    menu.world.RunSeconds(0.2);
    EXPECT_EQ(menu.Text("MenuClaimRewardText"), "1");
    EXPECT_TRUE(menu.Shown("MenuClaimReward"));

    // A fresh count would now be 0, so the 1 still showing proves that the routine ended after its
    // single refresh.
    menu.SetPref(StaticKey::RewardClaimedKey(1), 1);
    menu.world.RunSeconds(2.0);
    EXPECT_EQ(menu.Text("MenuClaimRewardText"), "1") << "the routine runs once";
}

TEST(GameQuests, QuestScreenShowsTheBalances) {
    MenuWorld menu;
    menu.SetPref(StaticKey::Medal, 12);
    menu.SetPref(StaticKey::Cash, 340);
    // Both balances are put on the quest screen by the start itself, without opening that screen.
    menu.Start();
    EXPECT_EQ(menu.Text("QuestMedalText"), "12");
    EXPECT_EQ(menu.Text("QuestCashText"), "340");
}

}  // namespace
