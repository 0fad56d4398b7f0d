// kind.cpp: the kind registry and its family tables.
#include "game/kind.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace tess {

// Takes in one kind under the next free id, which is also its index in kinds_. A nameless or
// duplicate definition is dropped and noted in refused_, so the first kind of a name stands;
// finalize reports the notes.
void KindRegistry::add(KindDef def) {
    std::string name(def.name);
    if (name.empty() || by_name_.count(name)) {
        refused_.push_back(name.empty() ? std::string("(unnamed kind)") : "duplicate kind " + name);
        return;
    }
    Kind k;
    k.id = KindId(kinds_.size());
    k.name = name;
    k.def = std::move(def);
    by_name_.emplace(name, k.id);
    // emplace keeps the earlier entry, so after a hash clash a FieldKey lookup still finds the
    // first kind, while the second can be found by its text name only.
    if (!by_hash_.emplace(FieldKey(name).hash, k.id).second)
        refused_.push_back("kind " + name + " shares its name hash with another kind; rename it");
    kinds_.push_back(std::move(k));
}

// Resolves family names to ids, then builds lineages, membership tables and behaviour lists, each
// from the one before. It runs after the adds because a kind may name a family registered later
// than itself.
std::vector<std::string> KindRegistry::finalize() {
    std::vector<std::string> problems = refused_;
    // Every kind's direct families: the parent first, then the `also` families.
    std::vector<std::vector<KindId>> direct(kinds_.size());
    for (auto& k : kinds_) {
        k.parent = -1;
        auto add_family = [&](const std::string& name, const char* what) {
            const KindId f = id(name);
            // An unknown family is reported and left out of the lineage; the rest is still built,
            // so one call gathers the problems of every kind.
            if (f < 0) problems.push_back("kind " + k.name + ": unknown " + what + " " + name);
            else if (std::find(direct[k.id].begin(), direct[k.id].end(), f) == direct[k.id].end())
                direct[k.id].push_back(f);
        };
        if (!k.def.parent.empty()) {
            add_family(k.def.parent, "parent");
            k.parent = id(k.def.parent);
        }
        for (const auto& f : k.def.also) add_family(f, "family");
    }
    // Lineages in behaviour order, depth first; a family met twice keeps its first place.
    enum class Mark { none, busy, done };
    std::vector<Mark> mark(kinds_.size(), Mark::none);
    std::vector<std::string> loops;
    // Fills the lineage of k, ancestors first and k last. With parent B and also C, both children
    // of A, k gets A, B, C, k: the A that comes again through C is skipped. The lambda receives
    // itself as an argument so that it can recurse.
    auto build = [&](auto&& self, KindId k) -> void {
        if (mark[k] == Mark::done) return;
        if (mark[k] == Mark::busy) {
            loops.push_back("kind " + kinds_[k].name + ": its family loops");
            // Stopping here ends the recursion; the busy kind's lineage is still empty for the
            // caller that reads it.
            return;
        }
        mark[k] = Mark::busy;
        std::vector<KindId> lineage;
        for (KindId f : direct[k]) {
            self(self, f);
            for (KindId anc : kinds_[f].lineage)
                if (std::find(lineage.begin(), lineage.end(), anc) == lineage.end()) lineage.push_back(anc);
        }
        lineage.push_back(k);
        kinds_[k].lineage = std::move(lineage);
        mark[k] = Mark::done;
    };
    for (auto& k : kinds_) build(build, k.id);
    // A loop is reported once per kind on it.
    std::sort(loops.begin(), loops.end());
    loops.erase(std::unique(loops.begin(), loops.end()), loops.end());
    problems.insert(problems.end(), loops.begin(), loops.end());

    // One bit per kind, rounded up to whole words: 64 kinds take 1 word, 65 take 2.
    const size_t words = (kinds_.size() + 63) / 64;
    for (auto& k : kinds_) {
        k.members.clear();
        k.families.assign(words, 0);
    }
    // Needs a loop of its own, since a kind adds itself to the members of others, which must all
    // be cleared by then. Family 70 is bit 6 of word 1. A kind is in its own lineage, so it counts
    // as its own member.
    for (auto& k : kinds_)
        for (KindId anc : k.lineage) {
            kinds_[anc].members.push_back(k.id);
            k.families[size_t(anc) / 64] |= uint64_t(1) << (anc % 64);
        }
    for (auto& k : kinds_) {
        k.create.clear();
        k.step.clear();
        k.draw.clear();
        k.draw_overlay.clear();
        k.tap_begin.clear();
        k.tap_end.clear();
        k.destroy.clear();
        k.leave.clear();
        k.timer.clear();
        k.fields.clear();
        // Walking the lineage in order puts inherited behaviours before the kind's own.
        for (KindId anc : k.lineage) {
            const KindDef& d = kinds_[anc].def;
            if (d.create) k.create.push_back(d.create);
            if (d.step) k.step.push_back(d.step);
            if (d.draw) k.draw.push_back(d.draw);
            if (d.draw_overlay) k.draw_overlay.push_back(d.draw_overlay);
            if (d.tap_begin) k.tap_begin.push_back(d.tap_begin);
            if (d.tap_end) k.tap_end.push_back(d.tap_end);
            // on_tap_end passes down to descendants, kind_only holds just for the kind that states
            // it. The explainer follows the tap_end of the same definition.
            if (explainer_ && (d.explain == Explain::on_tap_end || (d.explain == Explain::kind_only && anc == k.id)))
                k.tap_end.push_back(explainer_);
            if (explainer_ && d.explain == Explain::on_tap_begin) k.tap_begin.push_back(explainer_);
            if (d.destroy) k.destroy.push_back(d.destroy);
            if (d.leave) k.leave.push_back(d.leave);
            if (d.timer) k.timer.push_back(d.timer);
            for (const auto& f : d.fields) k.fields.push_back(f);
        }
        k.declared.clear();
        for (const auto& f : k.fields) k.declared.push_back(f.key.hash);
        // Kind::declares searches by halves, which needs this order.
        std::sort(k.declared.begin(), k.declared.end());
        k.declared.erase(std::unique(k.declared.begin(), k.declared.end()), k.declared.end());
        // A member without a picture of its own takes the nearest family's.
        if (k.def.picture.empty())
            for (auto it = k.lineage.rbegin(); it != k.lineage.rend(); ++it)
                if (!kinds_[*it].def.picture.empty()) {
                    // The walk runs backwards from the kind itself, so an `also` family's picture
                    // comes before the parent's.
                    k.def.picture = kinds_[*it].def.picture;
                    break;
                }
    }
    return problems;
}

bool Kind::declares(FieldKey f) const { return std::binary_search(declared.begin(), declared.end(), f.hash); }

KindId KindRegistry::id(std::string_view name) const {
    auto it = by_name_.find(name);
    return it == by_name_.end() ? -1 : it->second;
}

// Looks up by hash alone; -1 means no such kind, as ids start at 0.
KindId KindRegistry::id(FieldKey name) const {
    auto it = by_hash_.find(name.hash);
    return it == by_hash_.end() ? -1 : it->second;
}

const Kind* KindRegistry::find(std::string_view name) const {
    KindId k = id(name);
    return k < 0 ? nullptr : &kinds_[k];
}

// Prints every problem before stopping, so a registry that is returned had none.
KindRegistry make_game_kinds() {
    KindRegistry reg;
    register_all_kinds(reg);
    auto problems = reg.finalize();
    if (!problems.empty()) {
        for (auto& p : problems) std::fprintf(stderr, "tessarine: %s\n", p.c_str());
        std::abort();
    }
    return reg;
}

}  // namespace tess
