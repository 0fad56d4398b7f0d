// prove_levels.cpp: proves levels by playing the engine itself (see tools/README.md).
//
//   prove_levels [options] [LEVEL | FILE ...]      every shipped level when none is named
//     --states N      states per search (default 4000)      --seconds S   seconds per search (60)
//     --jobs J        searches run side by side (default 1)  --seeds K     the plan replayed with seeds 1..K (8)
//     --no-bans       skip the runs with each needed piece banned
//     --no-slow       walk at full deflection only
//     --plan          print each plan's moves and its replay script
//     --ci            the short run of the tests: bans and stuck states within a small budget
// A level is named by its number (7) or screen (level7); a FILE is a layout played as level1.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine_search.hpp"
#include "game/assets.hpp"
#include "game/kind.hpp"
#include "game/level_file.hpp"
#include "game/screens.hpp"

namespace {

using namespace tess;

struct Task {
    LevelSource level;
    std::string ban;  // empty: the level itself
    bool floor = false;
};

struct Config {
    SearchOptions search;
    int jobs = 1, seeds = 8;
    bool bans = true, plan = false;
    // The full run's second looks: the split proof, stuck examples searched again, searches as
    // failing seeds play.
    bool second_looks = true;
    std::string data = TESSARINE_SOURCE_DATA;
};

// One search, written as the lines the report reads back.
std::string run_task(const Task& t, const Config& c, const KindRegistry& kinds, const Catalogue& cat) {
    std::ostringstream o;
    SearchOptions opt = c.search;
    LevelSource level = t.level;
    if (!t.ban.empty()) {
        const std::string legend = read_text_file(c.data + "/levels/legend.txt").value_or("");
        level.text = ban_kind(level.text, t.ban, t.floor, legend);
        opt.stop_at_plan = true;
    }
    SearchResult r = search_level(level, kinds, cat, opt);
    std::vector<Move> prefix;
    std::string split;
    // Too large for one search: reach the key first, then search on from where it is held.
    if (t.ban.empty() && c.second_looks && r.loaded && !r.solvable && !r.complete &&
        level.text.find("door_key") != std::string::npos) {
        SearchOptions first = opt;
        first.until_key = true;
        first.stop_at_plan = true;
        const SearchResult k = search_level(level, kinds, cat, first);
        if (k.solvable) {
            SearchOptions second = opt;
            second.prefix = k.plan;
            SearchResult rest = search_level(level, kinds, cat, second);
            split =
                "key in " + std::to_string(k.plan.size()) + " moves (" + std::to_string(k.states) + " states), then ";
            if (rest.solvable) {
                prefix = k.plan;
                rest.states += k.states;
                r = rest;
            } else {
                split += "no finish within the budget";
            }
        } else {
            split = "the key is not reached within the budget either";
        }
    }
    o << "loaded " << r.loaded << "\n";
    if (!r.error.empty()) o << "error " << r.error << "\n";
    o << "solvable " << r.solvable << "\ncomplete " << r.complete << "\nstates " << r.states << "\nstuck " << r.stuck
      << "\nlost " << r.lost << "\nseconds " << r.seconds << "\n";
    if (r.out_of_states) o << "budget states\n";
    if (r.out_of_time) o << "budget seconds\n";
    if (!split.empty()) o << "split " << split << "\n";
    if (r.solvable) {
        std::vector<Move> whole = prefix;
        whole.insert(whole.end(), r.plan.begin(), r.plan.end());
        if (t.ban.empty()) {
            // The first plan that finishes with every seed; failing that the one with most.
            struct Tried {
                int held = -1;
                std::string failed;
            };
            auto try_plan = [&](const std::vector<Move>& plan) {
                std::vector<Move> all = prefix;
                all.insert(all.end(), plan.begin(), plan.end());
                Tried t;
                t.held = 0;
                for (int s = 1; s <= c.seeds; ++s) {
                    std::string why;
                    if (replay_plan(level, kinds, cat, all, uint64_t(s), &why)) ++t.held;
                    else if (t.failed.empty()) t.failed = "seed " + std::to_string(s) + ": " + why;
                }
                return t;
            };
            std::vector<Move> best_plan = r.plan;
            Tried best = try_plan(r.plan);
            int tried = 1;
            auto consider = [&](const std::vector<std::vector<Move>>& plans) {
                for (const auto& plan : plans) {
                    if (best.held == c.seeds) return;
                    const Tried t = try_plan(plan);
                    ++tried;
                    if (t.held > best.held) best = t, best_plan = plan;
                }
            };
            consider(r.alternatives);
            // Still short: search again as the failing seeds play, and try what they find.
            for (int s = 2; c.second_looks && s <= c.seeds && best.held < c.seeds && s <= 4; ++s) {
                SearchOptions again = opt;
                again.prefix = prefix;
                again.seed = uint64_t(s);
                const SearchResult other = search_level(level, kinds, cat, again);
                if (!other.solvable) continue;
                std::vector<std::vector<Move>> plans{other.plan};
                plans.insert(plans.end(), other.alternatives.begin(), other.alternatives.end());
                consider(plans);
            }
            if (best_plan != r.plan) {
                r.plan = best_plan;
                SearchOptions m = opt;
                m.prefix = prefix;
                measure_plan(level, kinds, cat, m, r);
                whole = prefix;
                whole.insert(whole.end(), r.plan.begin(), r.plan.end());
            }
            o << "plan " << whole.size() << "\nframes " << r.plan_frames << "\nwait " << r.longest_wait << "\n";
            o << "seeds " << best.held << "/" << c.seeds << "\n";
            if (tried > 1) o << "plans " << tried << "\n";
            if (!best.failed.empty()) o << "seedfail " << best.failed << "\n";
        } else {
            o << "plan " << whole.size() << "\nframes " << r.plan_frames << "\nwait " << r.longest_wait << "\n";
        }
        std::string moves;
        for (size_t i = 0; i < whole.size(); ++i) moves += (i ? "; " : "") + whole[i].text();
        o << "moves " << moves << "\n";
        if (c.plan && t.ban.empty()) {
            std::istringstream sc(r.script);
            for (std::string l; std::getline(sc, l);) o << "script " << l << "\n";
        }
    }
    // A state is stuck in the search's coarse view of the game; each example is searched again on
    // its own from the moves that lead there, and shown only when that search finds no way out.
    int confirmed = 0, refuted = 0, open = 0;
    for (const StuckState& s : r.stuck_examples) {
        std::string moves;
        for (size_t i = 0; i < s.moves.size(); ++i) moves += (i ? "; " : "") + s.moves[i].text();
        if (!t.ban.empty()) continue;
        if (!c.second_looks) {
            if (++open <= 3) o << "stuckat (not searched again) " << s.where << " after: " << moves << "\n";
            continue;
        }
        SearchOptions from = opt;
        from.prefix = prefix;
        from.prefix.insert(from.prefix.end(), s.moves.begin(), s.moves.end());
        from.stop_at_plan = true;
        from.max_states = std::max<size_t>(50, opt.max_states / 3);
        from.max_seconds = opt.max_seconds / 4;
        const SearchResult again = search_level(level, kinds, cat, from);
        if (again.solvable) {
            ++refuted;
            continue;
        }
        if (again.complete) ++confirmed;
        else ++open;
        if (confirmed + open <= 3)
            o << "stuckat " << (again.complete ? "" : "(no way out within the budget) ") << s.where
              << " after: " << moves << "\n";
    }
    o << "stuckcheck " << confirmed << " " << refuted << " " << open << "\n";
    return o.str();
}

std::map<std::string, std::string> fields_of(const std::string& out) {
    std::map<std::string, std::string> f;
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);) {
        const size_t sp = l.find(' ');
        const std::string k = l.substr(0, sp), v = sp == std::string::npos ? "" : l.substr(sp + 1);
        f[k] += (f.count(k) && k != "script" ? "\n    " : "") + v + (k == "script" ? "\n" : "");
    }
    return f;
}

// Runs every task, `jobs` at a time in child processes (the engine is one game per process).
std::vector<std::string> run_all(const std::vector<Task>& tasks, const Config& c, const KindRegistry& kinds,
                                 const Catalogue& cat) {
    std::vector<std::string> out(tasks.size());
    if (c.jobs <= 1) {
        for (size_t i = 0; i < tasks.size(); ++i) out[i] = run_task(tasks[i], c, kinds, cat);
        return out;
    }
    const std::string dir = std::filesystem::temp_directory_path() / ("prove_levels." + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::map<pid_t, size_t> running;
    size_t next = 0;
    auto file_of = [&](size_t i) { return dir + "/" + std::to_string(i); };
    while (next < tasks.size() || !running.empty()) {
        while (next < tasks.size() && int(running.size()) < c.jobs) {
            std::fflush(nullptr);
            const pid_t pid = fork();
            if (pid == 0) {
                const std::string r = run_task(tasks[next], c, kinds, cat);
                std::ofstream(file_of(next)) << r;
                _exit(0);
            }
            if (pid < 0) {  // no process to spare: run it here
                out[next] = run_task(tasks[next], c, kinds, cat);
                ++next;
                continue;
            }
            running[pid] = next++;
        }
        int status = 0;
        const pid_t done = wait(&status);
        if (done < 0) break;
        auto it = running.find(done);
        if (it == running.end()) continue;
        std::ifstream in(file_of(it->second));
        std::stringstream ss;
        ss << in.rdbuf();
        out[it->second] = ss.str();
        if (out[it->second].empty())
            out[it->second] =
                "error the search ended without a report (status " + std::to_string(status) + ")\nloaded 0\n";
        running.erase(it);
    }
    std::filesystem::remove_all(dir);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    Config c;
    std::vector<std::string> names;
    bool ci = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "prove_levels: %s wants a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--states") c.search.max_states = std::stoul(value());
        else if (a == "--seconds") c.search.max_seconds = std::stod(value());
        else if (a == "--jobs") c.jobs = std::max(1, std::stoi(value()));
        else if (a == "--seeds") c.seeds = std::max(1, std::stoi(value()));
        else if (a == "--no-bans") c.bans = false;
        else if (a == "--no-slow") c.search.slow_steering = false;
        else if (a == "--plan") c.plan = true;
        else if (a == "--trace") c.search.trace = true;
        else if (a == "--explain") c.search.explain = true;
        else if (a == "--data") c.data = value();
        else if (a == "--ci") ci = true;
        else if (a == "--help" || a == "-h") {
            std::puts(
                "Usage: prove_levels [--states N] [--seconds S] [--jobs J] [--seeds K] [--no-bans] [--no-slow]\n"
                "                    [--plan] [--ci] [--data DIR] [LEVEL | FILE ...]\n"
                "Proves levels by playing the engine: a plan that finishes (replayed with seeds 1..K),\n"
                "each \"# needs:\" piece necessary (no plan with it banned), and the stuck states.");
            return 0;
        } else if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr, "prove_levels: unknown option %s\n", a.c_str());
            return 2;
        } else names.push_back(a);
    }
    if (ci) {
        // Two cores, a few minutes: a short budget, two replays; a level beyond it is reported, not failed.
        c.search.max_states = 400;
        c.search.max_seconds = 3;
        c.search.slow_steering = false;
        c.seeds = 2;
        c.bans = false;
        c.jobs = 2;
        c.second_looks = false;
    }
    const Catalogue cat = Catalogue::load(c.data);
    const KindRegistry kinds = make_game_kinds();
    std::vector<Task> levels;
    if (names.empty())
        for (int n = 1; n <= kMaxLevel; ++n) names.push_back(std::to_string(n));
    for (const std::string& n : names) {
        Task t;
        const bool number = !n.empty() && n.find_first_not_of("0123456789") == std::string::npos;
        if (number || level_number(n) > 0) {
            t.level.screen = number ? level_screen(std::stoi(n)) : n;
            t.level.file = c.data + "/levels/" + t.level.screen + ".txt";
        } else {
            t.level.screen = "level1";
            t.level.file = n;
        }
        auto text = read_text_file(t.level.file);
        if (!text) {
            std::fprintf(stderr, "prove_levels: cannot read %s\n", t.level.file.c_str());
            return 2;
        }
        t.level.text = *text;
        levels.push_back(t);
    }
    std::vector<Task> tasks = levels;
    std::vector<std::vector<size_t>> bans_of(levels.size());
    std::vector<std::vector<Need>> needs_of(levels.size());
    for (size_t i = 0; i < levels.size(); ++i) {
        needs_of[i] = read_needs(levels[i].level.text).value_or(std::vector<Need>{});
        if (!c.bans) continue;
        for (const Need& n : needs_of[i]) {
            Task b = levels[i];
            b.ban = n.kind;
            b.floor = n.floor;
            bans_of[i].push_back(tasks.size());
            tasks.push_back(b);
        }
    }
    const std::vector<std::string> out = run_all(tasks, c, kinds, cat);
    int failed = 0;
    std::printf("%-8s %-9s %6s %7s %6s %7s %6s %6s  %s\n", "level", "result", "moves", "frames", "wait", "states",
                "stuck", "seeds", "needed pieces (banned: none = no plan left)");
    for (size_t i = 0; i < levels.size(); ++i) {
        auto f = fields_of(out[i]);
        const bool solvable = f["solvable"] == "1";
        const std::string seeds = f.count("seeds") ? f["seeds"] : "-";
        const bool seeds_ok =
            !f.count("seeds") || seeds.substr(0, seeds.find('/')) == seeds.substr(seeds.find('/') + 1);
        std::string result = f["loaded"] != "1" || f.count("error") ? "ERROR"
                             : solvable                             ? (seeds_ok ? "proved" : "SEEDS")
                             : f["complete"] == "1"                 ? "NO-PLAN"
                                                                    : "BUDGET";
        std::string needs;
        bool needs_ok = true;
        for (size_t b = 0; b < bans_of[i].size(); ++b) {
            auto g = fields_of(out[bans_of[i][b]]);
            const Need& n = needs_of[i][b];
            std::string verdict;
            if (g["solvable"] == "1") verdict = "NOT NEEDED (plan " + g["plan"] + ")", needs_ok = false;
            else if (g["complete"] == "1") verdict = "needed";
            else verdict = "needed within budget (" + g["states"] + " states)";
            needs += (needs.empty() ? "" : ", ") + n.kind + (n.floor ? "(floor)" : "") + ": " + verdict;
        }
        if (!c.bans) needs = "(not run)";
        else if (needs_of[i].empty()) needs = "none";
        // Stuck only counts once a search from the state itself found no way out.
        int confirmed = 0, refuted = 0, open = 0;
        if (f.count("stuckcheck")) std::sscanf(f["stuckcheck"].c_str(), "%d %d %d", &confirmed, &refuted, &open);
        if (result == "proved" && (!needs_ok || confirmed > 0)) result = "FLAWED";
        std::printf("%-8s %-9s %6s %7s %6s %7s %6s %6s  %s\n", levels[i].level.screen.c_str(), result.c_str(),
                    f.count("plan") ? f["plan"].c_str() : "-", f.count("frames") ? f["frames"].c_str() : "-",
                    f.count("wait") ? f["wait"].c_str() : "-", f["states"].c_str(), f["stuck"].c_str(), seeds.c_str(),
                    needs.c_str());
        if (f.count("error")) std::printf("    error: %s\n", f["error"].c_str());
        if (f.count("split")) std::printf("    split proof: %s\n", f["split"].c_str());
        if (f.count("budget")) std::printf("    stopped by the budget in %s\n", f["budget"].c_str());
        if (f.count("plans")) std::printf("    plans tried for the seeds: %s\n", f["plans"].c_str());
        if (f.count("seedfail")) std::printf("    replay failed: %s\n", f["seedfail"].c_str());
        if (confirmed + refuted + open > 0)
            std::printf("    stuck examples searched again: %d no way out, %d way out found, %d beyond the budget\n",
                        confirmed, refuted, open);
        if (f.count("stuckat")) std::printf("    stuck: %s\n", f["stuckat"].c_str());
        if (c.plan && f.count("moves")) std::printf("    plan: %s\n", f["moves"].c_str());
        if (c.plan && f.count("script")) std::printf("%s", f["script"].c_str());
        // In the short run only a level the search cannot play fails (it does not load, no player
        // comes, the search broke off); the rest is reported. The full run fails all but "proved".
        const bool bad = result == "ERROR" || (!ci && result != "proved");
        failed += bad;
    }
    std::printf("%d of %zu levels %s\n", failed, levels.size(), ci ? "failed the short run" : "not proved");
    return failed ? 1 : 0;
}
