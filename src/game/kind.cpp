// kind.cpp: the kind registry and its family tables.
#include "game/kind.hpp"

#include <cstdio>
#include <cstdlib>

namespace tess {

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
    if (!by_hash_.emplace(FieldKey(name).hash, k.id).second)
        refused_.push_back("kind " + name + " shares its name hash with another kind; rename it");
    kinds_.push_back(std::move(k));
}

std::vector<std::string> KindRegistry::finalize() {
    std::vector<std::string> problems = refused_;
    for (auto& k : kinds_) {
        k.parent = -1;
        if (!k.def.parent.empty()) {
            k.parent = id(k.def.parent);
            if (k.parent < 0) problems.push_back("kind " + k.name + ": unknown parent " + std::string(k.def.parent));
        }
    }
    for (auto& k : kinds_) {
        k.lineage.clear();
        KindId cur = k.id;
        while (cur >= 0) {
            if (k.lineage.size() > kinds_.size()) {
                problems.push_back("kind " + k.name + ": its family loops");
                break;
            }
            k.lineage.insert(k.lineage.begin(), cur);
            cur = kinds_[cur].parent;
        }
    }
    for (auto& k : kinds_) k.members.clear();
    for (auto& k : kinds_)
        for (KindId anc : k.lineage) kinds_[anc].members.push_back(k.id);
    for (auto& k : kinds_) {
        k.create.clear(); k.step.clear(); k.draw.clear(); k.draw_overlay.clear();
        k.tap_begin.clear(); k.tap_end.clear(); k.destroy.clear(); k.timer.clear(); k.fields.clear();
        for (KindId anc : k.lineage) {
            const KindDef& d = kinds_[anc].def;
            if (d.create) k.create.push_back(d.create);
            if (d.step) k.step.push_back(d.step);
            if (d.draw) k.draw.push_back(d.draw);
            if (d.draw_overlay) k.draw_overlay.push_back(d.draw_overlay);
            if (d.tap_begin) k.tap_begin.push_back(d.tap_begin);
            if (d.tap_end) k.tap_end.push_back(d.tap_end);
            if (d.destroy) k.destroy.push_back(d.destroy);
            if (d.timer) k.timer.push_back(d.timer);
            for (const auto& f : d.fields) k.fields.push_back(f);
        }
        // A member without a picture of its own takes the family's.
        if (k.def.picture.empty())
            for (auto it = k.lineage.rbegin(); it != k.lineage.rend(); ++it)
                if (!kinds_[*it].def.picture.empty()) {
                    k.def.picture = kinds_[*it].def.picture;
                    break;
                }
    }
    return problems;
}

KindId KindRegistry::id(std::string_view name) const {
    auto it = by_name_.find(name);
    return it == by_name_.end() ? -1 : it->second;
}

KindId KindRegistry::id(FieldKey name) const {
    auto it = by_hash_.find(name.hash);
    return it == by_hash_.end() ? -1 : it->second;
}

const Kind* KindRegistry::find(std::string_view name) const {
    KindId k = id(name);
    return k < 0 ? nullptr : &kinds_[k];
}

bool KindRegistry::is_a(KindId kind, KindId family) const {
    if (kind < 0 || family < 0 || kind >= KindId(kinds_.size())) return false;
    for (KindId anc : kinds_[kind].lineage)
        if (anc == family) return true;
    return false;
}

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
