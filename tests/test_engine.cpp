// test_engine.cpp: the frame loop, timers, families, kind fields, screens and the collision index.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/game.hpp"
#include "game/keys.hpp"
#include "game/screens.hpp"
#include "support.hpp"

namespace tess {
namespace {

using testing::Held;
using testing::hold;

// A log shared by the test kinds below; each game gets its own through a field.
struct Log {
    std::vector<std::string> lines;
};
Log* g_log = nullptr;  // only the test thread touches it

// Does nothing while no log is installed, so the kind functions below can run outside a test that
// reads them.
void note(const std::string& s) {
    if (g_log) g_log->lines.push_back(s);
}

void base_create(Game&, Piece&) { note("base create"); }
void member_create(Game&, Piece&) { note("member create"); }
void base_step(Game&, Piece&) { note("base step"); }
void member_step(Game&, Piece&) { note("member step"); }
// The frame count noted here is the one seen during the frame itself, so a timer firing in a new
// game's first frame notes frame 0.
void member_timer(Game& game, Piece&, int t) {
    note("timer " + std::to_string(t) + " at frame " + std::to_string(game.frame_count()));
}
void member_draw(Game&, Piece&) { note("draw"); }
void member_overlay(Game&, Piece&) { note("overlay"); }
void reader_step(Game& game, Piece&) {
    // Sees in the step phase what a timer wrote earlier in the same frame.
    if (Piece* m = game.first(KindName("member"))) note("reader sees " + std::to_string(int(m->get("signal"))));
}
// Writes to every piece of the member family, while reader_step reads only the first one.
void writer_timer(Game& game, Piece&, int) {
    for (Piece* m : game.all(KindName("member"))) (*m)["signal"] = 3;
}
void count_tap(Game&, Piece& p) { p["taps"] += 1; }
// The screen is noted after the request on purpose: on frame 2 the line must still name the old
// screen, because goto_screen only takes effect once the frame is over.
void go_step(Game& game, Piece&) {
    if (game.frame_count() == 2) game.goto_screen("level2");
    note("step on " + game.screen());
}

// The log the test kinds write into while it lives; a test left early by a failed
// assertion clears it too.
struct LogInUse {
    Log log;
    // g_log points into this object, so it has to outlive the game that logs through it. The tests
    // declare it first, and locals are destroyed in reverse order, so the log goes last.
    LogInUse() { g_log = &log; }
    ~LogInUse() { g_log = nullptr; }
};

// A game on no screen over a test's own kinds.
struct BareGame {
    // Members are initialised in the order they are declared: the platform is built from the
    // catalogue, and the game from both. Moving one of these lines would hand a constructor
    // something not yet built.
    Catalogue cat;
    HeadlessPlatform hp{cat, 320, 200};
    Game game;
    // The callers finalize the registry before they pass it in.
    explicit BareGame(const KindRegistry& kinds) : game(kinds, cat, hp.platform(), no_screen()) {}
    static GameOptions no_screen() {
        GameOptions o;
        o.start_screen = "";
        return o;
    }
};

// gtest builds a new fixture for each TEST_F, so pieces, log and frame count start afresh every
// time. The game is declared last and so destroyed first, before the platform, registry and
// catalogue it was made from.
struct Engine : ::testing::Test {
    Catalogue cat;
    KindRegistry kinds;
    Log log;
    std::unique_ptr<HeadlessPlatform> hp;
    std::unique_ptr<Game> game;
    void SetUp() override {
        g_log = &log;
        // The collision tests depend on these sizes. A box has its origin in the top-left corner,
        // so at x 64 it covers 64 to 96; a dot has its origin in the middle, so at x 0 it covers
        // -5 to 5.
        cat.add_picture({"box", 1, 32, 32, 0, 0, 0, 0, 32, 32});
        cat.add_picture({"dot", 1, 10, 10, 5, 5, 0, 0, 10, 10});
        kinds.add({.name = "base", .create = base_create, .step = base_step});
        kinds.add({.name = "member",
                   .parent = "base",
                   .picture = "box",
                   .fields = {{"signal"}, {"door_open"}, {"x_only"}, {"keep"}},
                   .create = member_create,
                   .step = member_step,
                   .timer = member_timer,
                   .draw = member_draw,
                   .draw_overlay = member_overlay});
        // Has no fields or functions of its own; what it can do comes from member and, through it,
        // from base.
        kinds.add({.name = "grandchild", .parent = "member"});
        // The field keep is declared here and in member, which lets a test follow its value across
        // a change of kind.
        kinds.add({.name = "other", .picture = "dot", .fields = {{"keep"}}});
        kinds.add({.name = "reader", .step = reader_step});
        kinds.add({.name = "writer", .timer = writer_timer});
        kinds.add({.name = "goer", .step = go_step});
        kinds.add({.name = "tappable", .picture = "box", .fields = {{"taps"}}, .tap_end = count_tap});
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on to use a
        // game that was never made.
        ASSERT_TRUE(kinds.finalize().empty());
        hp = std::make_unique<HeadlessPlatform>(cat, 640, 360);
        GameOptions o;
        o.start_screen = "";
        game = std::make_unique<Game>(kinds, cat, hp->platform(), o);
        // Stands in for level files: level1 and level2 hold a single goer each, and any other name
        // has no layout.
        game->set_layout_source([](const std::string& s) -> std::optional<std::string> {
            if (s == "level1" || s == "level2") return "tessarine-level 1\npiece goer 0 0\n";
            return std::nullopt;
        });
    }
    // The log is a member and dies with the fixture, so the global pointer must be cleared before
    // that.
    void TearDown() override { g_log = nullptr; }
};

TEST_F(Engine, MemberRunsFamilyBehaviourFirstAndFamilyTestsFindMembers) {
    Piece* p = game->create(KindName("member"), 0, 0);
    ASSERT_TRUE(p);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"base create", "member create"}));
    game->create(KindName("grandchild"), 64, 0);
    game->create(KindName("other"), 128, 0);
    // A count takes in descendants: the member and the grandchild make 2 for base, although no
    // piece is of kind base itself.
    EXPECT_EQ(game->count("base"), 2);
    EXPECT_EQ(game->count("member"), 2);
    EXPECT_EQ(game->count("grandchild"), 1);
    EXPECT_EQ(game->count("other"), 1);
    // Membership runs upwards only: a member is a base, but not one of its own descendants.
    EXPECT_TRUE(game->is_a(*p, "base"));
    EXPECT_FALSE(game->is_a(*p, "grandchild"));
}

TEST_F(Engine, RegistryRefusesDuplicatesAndUnknownParents) {
    KindRegistry r;
    r.add({.name = "a"});
    r.add({.name = "a"});
    r.add({.name = "b", .parent = "nowhere"});
    // Finalizing collects the problems and returns them in a list instead of stopping at the
    // first, so both mistakes show up in one call.
    auto problems = r.finalize();
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("duplicate kind a"), std::string::npos);
    EXPECT_NE(problems[1].find("unknown parent nowhere"), std::string::npos);
}

// Kinds in two families: the parent's lineage runs first, then the further family's, then the kind's own.
void side_create(Game&, Piece&) { note("side create"); }
void side_step(Game&, Piece&) { note("side step"); }
void dual_create(Game&, Piece&) { note("dual create"); }
void dual_step(Game&, Piece&) { note("dual step"); }
// Turns itself into `member` during its first behaviour: its second one must not run.
void turner_step(Game& game, Piece& p) {
    // Noted before the change of kind, so the log shows that this behaviour ran even though it
    // ends the piece's time as a turner.
    note("turner step");
    game.change_kind(p, KindName("member"), false);
}
void turner_late_step(Game&, Piece&) { note("turner late step"); }
// Both turner_family and turner use this function, so if the second behaviour ran after the
// change, the same line would appear twice.
void turner_timer(Game& game, Piece& p, int t) {
    note("turner timer " + std::to_string(t));
    game.change_kind(p, KindName("member"), false);
}

TEST(KindFamilies, AKindInTwoFamiliesIsFoundByBothAndRunsEachFamilyOnce) {
    LogInUse noting;
    Log& log = noting.log;
    KindRegistry r;
    // The defaults overlap on purpose. For a dual, a stays 1 from base, b goes from 1 to 2 through
    // side, and c goes from 2 in side to 3 in dual.
    r.add({.name = "base", .fields = {{"a", 1}, {"b", 1}}, .create = base_create, .step = base_step});
    r.add({.name = "side", .fields = {{"b", 2}, {"c", 2}}, .create = side_create, .step = side_step});
    r.add({.name = "side_child", .parent = "side"});
    // Named twice through two routes (side_child is in side): side still runs once.
    r.add({.name = "dual",
           .parent = "base",
           .also = {"side_child", "side"},
           .fields = {{"c", 3}},
           .create = dual_create,
           .step = dual_step});
    // The bad family is reported, yet the registry is used further down: one faulty kind must not
    // spoil the others.
    r.add({.name = "lonely", .also = {"nowhere"}});
    auto problems = r.finalize();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("lonely: unknown family nowhere"), std::string::npos);

    const KindId dual = r.id("dual");
    // The list includes dual itself, since a kind belongs to its own family. The -1 below is no
    // kind's id and must match nothing.
    for (const char* family : {"base", "side", "side_child", "dual"}) EXPECT_TRUE(r.is_a(dual, r.id(family))) << family;
    EXPECT_FALSE(r.is_a(r.id("side"), dual));
    EXPECT_FALSE(r.is_a(r.id("base"), r.id("side")));
    EXPECT_FALSE(r.is_a(dual, -1));

    BareGame bare(r);
    Game& game = bare.game;
    Piece* p = game.create(KindName("dual"), 0, 0);
    ASSERT_TRUE(p);
    // The id is kept so that the piece can be looked up again after the frame has run.
    const PieceId id = p->id;
    game.create(KindName("side"), 0, 0);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"base create", "side create", "dual create", "side create"}));
    // Later families override earlier defaults; the kind's own override all.
    EXPECT_EQ(p->get("a"), 1);
    EXPECT_EQ(p->get("b"), 2);
    EXPECT_EQ(p->get("c"), 3);
    // The dual and the plain side piece both count as side, which makes 2; only the dual is in
    // base and side_child.
    EXPECT_EQ(game.count(KindName("side")), 2);
    EXPECT_EQ(game.count(KindName("base")), 1);
    EXPECT_EQ(game.count(KindName("side_child")), 1);
    log.lines.clear();
    game.frame({});
    // Pieces step in order of creation, and each finishes its whole lineage before the next
    // begins: three lines for the dual, then one for the side piece.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"base step", "side step", "dual step", "side step"}));
    ASSERT_TRUE(game.find(id));
}

TEST(KindFamilies, AChangeOfKindEndsTheOldKindsBehavioursForThatPhase) {
    LogInUse noting;
    Log& log = noting.log;
    KindRegistry r;
    r.add({.name = "base", .step = base_step});
    r.add({.name = "member", .parent = "base", .step = member_step, .timer = member_timer});
    r.add({.name = "turner_family", .step = turner_step, .timer = turner_timer});
    r.add({.name = "turner", .parent = "turner_family", .step = turner_late_step, .timer = turner_timer});
    ASSERT_TRUE(r.finalize().empty());
    BareGame bare(r);
    Game& game = bare.game;

    // p is read again after several frames and so goes through Held; the plain pointer q below is
    // used only before the next frame runs.
    Held p = hold(game, game.create(KindName("turner"), 0, 0));
    game.frame({});
    // The family's step turned it; the kind's own step, and the new kind's, wait.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"turner step"}));
    log.lines.clear();
    game.frame({});
    EXPECT_EQ(log.lines, (std::vector<std::string>{"base step", "member step"}));

    // In the timer phase: the first timer turns it; the old kind's second timer behaviour does not
    // run, and its other timer is counted on from the next frame by the new kind.
    Piece* q = game.create(KindName("turner"), 0, 0);
    // Both timers run out in the same frame, so the change made by timer 0 comes while timer 1 is
    // still due.
    q->timer[0] = 1;
    q->timer[1] = 1;
    log.lines.clear();
    game.frame({});
    // Only the timer phase is cut short. The step phase of the same frame already runs the new
    // kind's steps, so p and q each give a base step and a member step.
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"turner timer 0", "base step", "member step", "base step", "member step"}));
    log.lines.clear();
    // Taken before the frame, because the timer notes the count as it stands while that frame
    // runs.
    const uint64_t next = game.frame_count();
    game.frame({});
    ASSERT_FALSE(log.lines.empty());
    // Timer 1 was left at 1 when the kind changed, so it reaches zero now and is answered by
    // member_timer. It is the first line because timers run before steps.
    EXPECT_EQ(log.lines[0], "timer 1 at frame " + std::to_string(next));
    EXPECT_EQ(p->kind, r.id("member"));
}

TEST_F(Engine, TimersFireOnceWhenReachingZeroAndZeroNeverFires) {
    Held a = hold(*game, game->create(KindName("member"), 0, 0));
    a->timer[0] = 3;  // fires in the third frame's timer phase
    a->timer[1] = 0;  // never fires
    a->timer[2] = -1;  // idle
    a->timer[3] = 1;  // fires in the very next frame
    log.lines.clear();
    for (int i = 0; i < 5; ++i) game->frame({});
    std::vector<std::string> fired;
    // Steps and draws land in the same log, so only lines that begin with "timer" are kept.
    for (auto& l : log.lines)
        if (l.rfind("timer", 0) == 0) fired.push_back(l);
    // Timer 0 goes 3, 2, 1, 0 over frames 0, 1 and 2 and fires on reaching zero; timer 3 goes from
    // 1 to 0 in frame 0.
    EXPECT_EQ(fired, (std::vector<std::string>{"timer 3 at frame 0", "timer 0 at frame 2"}));
    // A timer that has fired rests at -1, the idle value, which is why it does not fire again in
    // the two frames left. One set to 0 by hand is left at 0.
    EXPECT_EQ(a->timer[0], -1);
    EXPECT_EQ(a->timer[1], 0);
}

TEST_F(Engine, PhasesRunInOrderAndTimerWritesAreSeenInTheSameFrame) {
    game->create(KindName("member"), 0, 0);
    game->create(KindName("reader"), 0, 0);
    Piece* w = game->create(KindName("writer"), 0, 0);
    w->timer[0] = 1;
    log.lines.clear();
    game->frame({});
    // The writer was created last, yet the reader sees its 3: all timers run before any piece
    // steps. Draw and overlay follow once every step is done.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"base step", "member step", "reader sees 3", "draw", "overlay"}));
}

TEST_F(Engine, ScreenChangeTakesEffectAfterTheFrame) {
    game->start_screen("level1");
    game->frame({});
    game->frame({});
    game->frame({});  // asks for level2 in its step; the rest of the frame still runs on level1
    game->frame({});
    // The request is made in the third frame, when the count is 2, and that frame still notes
    // level1; the fourth is the first on level2.
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"step on level1", "step on level1", "step on level1", "step on level2"}));
    EXPECT_EQ(game->screen(), "level2");
}

TEST_F(Engine, KindFieldsWriteToAllAndReadFromTheFirst) {
    Piece* a = game->create(KindName("member"), 0, 0);
    Piece* b = game->create(KindName("grandchild"), 0, 0);
    // Setting through the family name reaches the grandchild as well as the member.
    game->set_kind_field("member", "door_open", 1);
    EXPECT_EQ(a->get("door_open"), 1);
    EXPECT_EQ(b->get("door_open"), 1);
    (*b)["x_only"] = 7;
    (*a)["x_only"] = 4;
    // The two pieces hold different values, so the 4 can only have come from a, the earlier one.
    EXPECT_EQ(game->kind_field("member", "x_only"), 4);
    // No frame runs between the removal and the next read: a removed piece must stop being the
    // first at once.
    game->remove(*a);
    EXPECT_EQ(game->kind_field("member", "x_only"), 7);
}

TEST_F(Engine, ChangeKindInPlaceKeepsIdentityAndRunsTheNewCreation) {
    Piece* p = game->create(KindName("other"), 10, 20);
    (*p)["keep"] = 5;
    const PieceId id = p->id;
    log.lines.clear();
    game->change_kind(*p, "member");
    // The old kind has no creation function, and the new kind's lineage runs from the family down,
    // just as for a newly created piece.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"base create", "member create"}));
    EXPECT_EQ(game->find(id), p);
    // The value survives because both kinds declare keep.
    EXPECT_EQ(p->get("keep"), 5);
    EXPECT_EQ(game->count("other"), 0);
    EXPECT_EQ(game->count("member"), 1);
}

TEST_F(Engine, FrozenPiecesSkipEverythingAndKeepTheirTimers) {
    Piece* keep = game->create(KindName("reader"), 0, 0);
    Held m = hold(*game, game->create(KindName("member"), 0, 0));
    m->timer[0] = 2;
    game->freeze_all_except(*keep);
    log.lines.clear();
    for (int i = 0; i < 5; ++i) game->frame({});
    EXPECT_EQ(m->timer[0], 2);
    // The line crosses the member's box, which covers 0 to 32 both ways, so a null result means
    // that frozen pieces are left out of collision queries too.
    EXPECT_EQ(game->collide_line(0, 0, 40, 40, KindName("member")), nullptr);
    for (auto& l : log.lines) EXPECT_EQ(l.find("member"), std::string::npos) << l;
    game->unfreeze_all();
    // One frame after the thaw the timer goes from 2 to 1: it picks up where it stopped, with
    // nothing made up for the five frozen frames.
    game->frame({});
    EXPECT_EQ(m->timer[0], 1);
}

TEST_F(Engine, CollisionQueriesFollowMovesAndRespectFamilies) {
    Piece* wall = game->create(KindName("member"), 64, 64);  // box [64,96) x [64,96)
    Piece* dot = game->create(KindName("other"), 0, 0);  // box [-5,5) x [-5,5)
    struct Case {
        double x, y;
        bool hits;
    } cases[] = {{59.1, 80, true}, {59, 80, false},  {100.9, 80, true},
                 {101, 80, false}, {80, 59.1, true}, {80, 101, false}};
    // The dot reaches 5 each way. At x 59.1 its right edge is 64.1, just inside the wall; at 59 it
    // is 64 and only touches. At 100.9 its left edge is 95.9 and still overlaps; at 101 it is 96
    // and does not.
    for (const Case& c : cases)
        EXPECT_EQ(game->collide_at(*dot, c.x, c.y, KindName("base")) == wall, c.hits) << c.x << "," << c.y;
    // Touching edges do not overlap: right and bottom are exclusive.
    EXPECT_EQ(game->piece_at_point(64, 64, "member"), wall);
    EXPECT_EQ(game->piece_at_point(96, 64, "member"), nullptr);  // right edge is outside
    // The left edge belongs to the box, so a line ending exactly at 64 hits it and one ending at
    // 63.9 falls short.
    EXPECT_EQ(game->collide_line(0, 80, 64, 80, KindName("member")), wall);
    EXPECT_EQ(game->collide_line(0, 80, 63.9, 80, KindName("member")), nullptr);
    // From x 60 a radius of 4.5 reaches 64.5, past the wall's edge at 64, while 3.5 stops at 63.5.
    EXPECT_EQ(game->collide_circle(60, 80, 4.5, "member").size(), 1u);
    EXPECT_EQ(game->collide_circle(60, 80, 3.5, "member").size(), 0u);
    wall->set_pos(1000, 1000);  // far away: the index must know
    EXPECT_EQ(game->collide_at(*dot, 59.1, 80, KindName("base")), nullptr);
    EXPECT_EQ(game->piece_at_point(1010, 1010, "member"), wall);
    // The rectangle ends at 1001 and the wall begins at 1000, so they share a single unit in each
    // direction.
    EXPECT_EQ(game->collide_rect({990, 990, 1001, 1001}, "base").size(), 1u);
    game->remove(*wall);
    EXPECT_EQ(game->piece_at_point(1010, 1010, "member"), nullptr);
}

TEST_F(Engine, SeveralPiecesOnOneSegmentGiveTheEarliestCreated) {
    Piece* first = game->create(KindName("member"), 96, 0);
    game->create(KindName("member"), 32, 0);
    // Coming from x 0, the line meets the box at 32 before the one at 96, but the answer goes by
    // order of creation, not by distance.
    EXPECT_EQ(game->collide_line(0, 16, 200, 16, KindName("member")), first);
}

TEST_F(Engine, ALiftIsATapOnlyWhenTheFingerStayedPut) {
    // The piece covers the top-left corner of the view, under display x 0..48 at this zoom.
    Held p = hold(*game, game->create(KindName("tappable"), 0, 0));
    // Builds a frame with one touch; passing held as false at the last position is how a lift is
    // reported.
    auto finger = [](bool held, double x, double y, int64_t id) {
        InputFrame f;
        f.touches.push_back({id, held, x, y});
        return f;
    };
    struct Case {
        double from_x, to_x;  // the finger comes down at from_x and lifts at to_x (both over the piece at y 16)
        int taps;
    } cases[] = {{16, 16, 1}, {10, 20, 1}, {100, 16, 0}};
    // Each case gets its own touch id, so no case can be taken for a continuation of the last
    // finger.
    int64_t id = 1;
    for (const Case& c : cases) {
        (*p)["taps"] = 0;
        game->frame(finger(true, c.from_x, 16, id));
        // A step halfway makes the move gradual. From 100 to 16 it passes 58, still off the piece,
        // so that finger slides on late and must not count; from 10 to 20 it stays over the piece
        // and the small shift is forgiven.
        game->frame(finger(true, (c.from_x + c.to_x) / 2, 16, id));
        game->frame(finger(true, c.to_x, 16, id));
        game->frame(finger(false, c.to_x, 16, id));
        EXPECT_EQ(p->get("taps"), c.taps) << c.from_x << " -> " << c.to_x;
        ++id;
    }
}

TEST(Screens, EveryScreenHasOneNameAndTheLevelsFollowTheHubsInOrder) {
    std::vector<std::string> seen;
    for (int i = 0; i < kScreenCount; ++i) {
        const std::string name = screen_name(i);
        ASSERT_FALSE(name.empty()) << i;
        EXPECT_EQ(screen_index(name), i) << name;
        // Checked before the name is added to the list, or every name would find itself.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), name), 0) << name << " named twice";
        seen.push_back(name);
    }
    EXPECT_EQ(screen_name(-1), "");
    EXPECT_EQ(screen_name(kScreenCount), "");
    // The hubs all come before the first level, so the levels form one unbroken run to the end of
    // the list.
    for (const HubScreen& h : kHubs) EXPECT_LT(screen_index(h.name), screen_index(level_screen(1))) << h.name;
    // Next from a level is the level after it, up to the last screen.
    for (int n = 1; n <= kMaxLevel; ++n) {
        EXPECT_EQ(level_number(level_screen(n)), n);
        // Levels sit side by side: level 3 is two places after level 1.
        EXPECT_EQ(screen_index(level_screen(n)), screen_index(level_screen(1)) + n - 1);
    }
    EXPECT_EQ(screen_index(level_screen(kMaxLevel)), kScreenCount - 1);
    // Names must match exactly: numbers outside the range, a leading zero, a capital letter and a
    // trailing space are all refused.
    for (const std::string& bad :
         {std::string("level0"), level_screen(kMaxLevel + 1), std::string("level"), std::string("level07"),
          std::string("levelx"), std::string("Level1"), std::string("mainmenu ")})
        EXPECT_EQ(screen_index(bad), -1) << bad;
    // Levels count from 1, which leaves 0 free to mean that a screen is not a level.
    EXPECT_EQ(level_number("settings"), 0);
}

TEST(Screens, BackLeavesTheMenusForTheMainMenuAndAsksFirstInALevelAndAtTheEnd) {
    struct Case {
        std::string screen;
        std::string after;  // the screen Back leads to
        bool asks;  // "Go to menu?" opens instead
    };
    const std::vector<Case> cases = {
        {"mainmenu", "mainmenu", false},          {"levels", "mainmenu", false},
        {"settings", "mainmenu", false},          {"gamefinished", "gamefinished", true},
        {level_screen(1), level_screen(1), true}, {level_screen(kMaxLevel), level_screen(kMaxLevel), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        testing::LevelRun r({}, c.screen);
        r.frames(3);
        InputFrame back;
        back.keys_held = {kKeyBack};
        // The key is held for a single frame, and the frames after it give the change of screen or
        // the dialog time to happen.
        r.frames(1, back);
        r.frames(3);
        EXPECT_EQ(r.game->screen(), c.after);
        // Checked in both directions, so a menu that opened the dialog would fail as surely as a
        // level that did not.
        EXPECT_EQ(r.game->exists("yes_no_dialog"), c.asks);
    }
}

TEST(Random, SameSeedSameNumbersAndRangesIncludeBothEnds) {
    Random a(42), b(42);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.next(), b.next());
    bool low = false, high = false;
    // With three possible values, 2000 draws are ample to meet both ends, and the fixed seed makes
    // the outcome the same on every run.
    for (int i = 0; i < 2000; ++i) {
        int v = a.irange(10, 12);
        ASSERT_GE(v, 10);
        ASSERT_LE(v, 12);
        low |= v == 10;
        high |= v == 12;
    }
    EXPECT_TRUE(low && high);
}

}  // namespace
}  // namespace tess

namespace tess {
namespace {

// Timer 0 arms the piece's own timers 5 (1 frame) and 2 (2 frames), as the OR gate's window does.
void chain_timer(Game& game, Piece& p, int t) {
    note("timer " + std::to_string(t) + " at frame " + std::to_string(game.frame_count()));
    // Only timer 0 arms the others, so the chain ends after timers 5 and 2 have fired.
    if (t == 0) {
        p.timer[5] = 1;
        p.timer[2] = 2;
    }
}

TEST(EngineTimers, ATimerSetByTheSamePiecesTimerCountsFromTheNextFrame) {
    LogInUse noting;
    Log& log = noting.log;
    KindRegistry r;
    r.add({.name = "chain", .timer = chain_timer});
    ASSERT_TRUE(r.finalize().empty());
    BareGame bare(r);
    Game& game = bare.game;
    game.create(KindName("chain"), 0, 0)->timer[0] = 1;
    // One frame more than the chain needs, so a timer that fired twice would show.
    for (int i = 0; i < 4; ++i) game.frame({});
    // Timer 5 is set to 1 in frame 0 and comes after timer 0 in number, yet it must not be counted
    // down in that same pass: it fires in frame 1. Timer 2 goes from 2 to 1 in frame 1 and fires
    // in frame 2.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"timer 0 at frame 0", "timer 5 at frame 1", "timer 2 at frame 2"}));
}

}  // namespace
}  // namespace tess
