// test_declared_fields.cpp: a piece reads and writes only the fields its lineage declares.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/game.hpp"
#include "game/kind.hpp"
#include "support.hpp"

namespace tess {
namespace {

#if TESSARINE_CHECK_FIELDS

// A door family, a member and an unrelated kind; the member's step reads what a test leaves it.
FieldKey g_step_reads = "door_open";
// Reads whichever key g_step_reads holds when the step runs, so a test can turn a valid read into
// a misspelt one between two frames with the same registry. The value is thrown away; the lookup
// itself is what gets checked.
void reader_step(Game&, Piece& self) { (void)self.get(g_step_reads); }

// gate_dot names gate as its parent, so door_open and _where count as its fields too, while
// door_type does not pass up to gate. An entry with no number, such as _where, is declared without
// a starting value. finalize() must return an empty result here. The check is an EXPECT because
// gtest's ASSERT macros cannot be used in a function that returns a value.
KindRegistry fixture_kinds() {
    KindRegistry r;
    r.add({.name = "gate", .fields = {{"door_open", 0}, {"_where"}}});
    r.add({.name = "gate_dot", .parent = "gate", .fields = {{"door_type", 1}}, .step = reader_step});
    r.add({.name = "lamp", .fields = {{"lit", 0}, {"caption"}}});
    EXPECT_TRUE(r.finalize().empty());
    return r;
}

// A running level that collects faults as "kind field" strings. The handler captures this, so a
// FieldRun must stay where it was built: a copy or a move would leave the handler writing into the
// old object.
struct FieldRun {
    testing::LevelRun run{fixture_kinds(), {{"level1", testing::floor_level(4, 4, "", false)}}, "level1"};
    std::vector<std::string> faults;
    FieldRun() {
        run.game->on_undeclared_field = [this](const Piece& p, const std::string& f) {
            faults.push_back(run.game->kind_name(p) + " " + f);
        };
    }
};

TEST(DeclaredFields, AMisspeltOrForeignFieldReadOrWrittenIsReportedWithItsName) {
    struct Case {
        const char* what;
        const char* kind;
        std::function<void(Piece&)> use;
        std::string fault;  // empty: allowed
    };
    const std::vector<Case> cases = {
        {"a family's field, read", "gate_dot", [](Piece& p) { (void)p.get("door_open"); }, ""},
        {"the kind's own, written", "gate_dot", [](Piece& p) { p["door_type"] = 2; }, ""},
        {"declared without a start, written", "gate_dot", [](Piece& p) { p["_where"] = 3; }, ""},
        {"a misspelt read", "gate_dot", [](Piece& p) { (void)p.get("door_opne"); }, "gate_dot door_opne"},
        {"a misspelt write", "gate_dot", [](Piece& p) { p["door_tpye"] = 2; }, "gate_dot door_tpye"},
        {"a misspelt flag", "gate_dot", [](Piece& p) { (void)p.flag("dooropen"); }, "gate_dot dooropen"},
        {"a misspelt test of presence", "gate_dot", [](Piece& p) { (void)p.has("_wehre"); }, "gate_dot _wehre"},
        {"a member's field on the family", "gate", [](Piece& p) { (void)p.get("door_type"); }, "gate door_type"},
        {"another kind's field", "gate_dot", [](Piece& p) { p["lit"] = 1; }, "gate_dot lit"},
        {"a declared text", "lamp", [](Piece& p) { p.set_text("caption", "on"); }, ""},
        {"a misspelt text", "lamp", [](Piece& p) { (void)p.text("captoin"); }, "lamp captoin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new run for each case, so a fault from one case cannot show up in the next.
        FieldRun r;
        Piece* p = r.run.game->create(KindName(c.kind), 0, 0);
        ASSERT_TRUE(p);
        c.use(*p);
        // The whole list is compared, so a misspelt use must give exactly one report and an
        // allowed use none.
        EXPECT_EQ(r.faults, c.fault.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.fault});
    }
}

TEST(DeclaredFields, AFieldDeclaredWithoutAStartIsAbsentUntilWrittenAndStartsHoldTheirValues) {
    FieldRun r;
    Piece* p = r.run.game->create(KindName("gate_dot"), 0, 0);
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->has("_where"));
    // The fallback -1 tells absent from zero: _where has no value and gives -1, while door_open
    // started at 0 and gives 0.
    EXPECT_EQ(p->get("_where", -1), -1);
    EXPECT_EQ(p->get("door_open", -1), 0);
    EXPECT_EQ(p->get("door_type"), 1);
    EXPECT_TRUE(r.faults.empty());
}

TEST(DeclaredFields, ABehaviourReadingAMisspeltFieldFailsInTheFrameThatReadsIt) {
    FieldRun r;
    ASSERT_TRUE(r.run.game->create(KindName("gate_dot"), 0, 0));
    g_step_reads = "door_open";
    r.run.frames(2);
    EXPECT_TRUE(r.faults.empty());
    g_step_reads = "door_opened";
    r.run.frames(1);
    // The key is a global that outlives this test, so it goes back to a declared name before the
    // check.
    g_step_reads = "door_open";
    EXPECT_EQ(r.faults, std::vector<std::string>{"gate_dot door_opened"});
}

TEST(DeclaredFieldsDeathTest, UnhandledTheProgramStopsNamingTheKindAndTheField) {
    // A plain LevelRun instead of FieldRun: with the collecting handler in place the fault would
    // be recorded and the program would not stop.
    testing::LevelRun run{fixture_kinds(), {{"level1", testing::floor_level(4, 4, "", false)}}, "level1"};
    Piece* p = run.game->create(KindName("gate_dot"), 0, 0);
    ASSERT_TRUE(p);
    EXPECT_DEATH((void)p->get("door_opne"), "kind gate_dot has no field 'door_opne'");
}

TEST(DeclaredFields, ALayoutMaySetAFieldDeclaredWithoutAStartButNotAMisspeltOne) {
    // A camera stop holds only when its line says so: `hold` has no starting value.
    const KindRegistry kinds = make_game_kinds();
    const auto layout = [&](const std::string& field) {
        return parse_layout(testing::map_level("", "..\n", "piece camera_dummy 0 0 " + field + "=1\n"), "t.txt", kinds,
                            nullptr, {});
    };
    const auto ok = layout("hold");
    EXPECT_TRUE(ok.layout) << ok.error;
    const auto bad = layout("hodl");
    EXPECT_FALSE(bad.layout);
    EXPECT_NE(bad.error.find("kind camera_dummy has no field 'hodl'"), std::string::npos) << bad.error;
}

#else

// Keeps the suite visible as skipped in a build without the checks.
TEST(DeclaredFields, CheckedOnlyInCheckingBuilds) { GTEST_SKIP() << "built without TESSARINE_CHECK_FIELDS"; }

#endif

}  // namespace
}  // namespace tess
